#include "logic/lexoria.h"

#include "config/config_manager.h"

#include "utils/sm_log.h"
#include "utils/sm_time.h"

namespace {

const char kEmptyResultNote[] = "ocr result is empty, maybe no char has to be translated ?";

}  // namespace

// A worker still running here would end the process when its thread object
// is destroyed, so an owner that forgot Uninit gets it done.
Lexoria::~Lexoria() { Uninit(); }

// A worker started without a callback counts as running too: it drops its
// tasks, and a second thread must never replace it unjoined.
bool Lexoria::Init(ILexoriaCallback* callback) {
    if (callback_ || thread_.Joinable()) {
        SM_LOG_INFO("lexoria is already inited");
        return true;
    }
    callback_ = callback;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = false;  // an engine stopped before may run again
    }
    if (!thread_.Start([this] { TaskTh(); })) callback_ = nullptr;
    return true;
}

bool Lexoria::AddTask(int id, int srcLang, int dstLang, const std::string& image, const RECT& region) {
    LexoriaSource task;
    task.id = id;
    task.srcLang = srcLang;
    task.dstLang = dstLang;
    task.image = image;
    task.region = region;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(task);
    }
    cond_.notify_one();
    return true;
}

void Lexoria::Uninit() {
    if (!thread_.Joinable()) return;
    {
        // Set and signalled under the lock: the worker tests the flag under the
        // same lock before it waits, so the wake-up cannot be missed.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        cond_.notify_one();
    }
    // The callback may be sending to a window of this thread (the result
    // window stops the engine from its own thread): the join serves it.
    thread_.Join();
    callback_ = nullptr;
}

void Lexoria::TaskTh() {
    SM_LOG_INFO("task thread in");
    const bool paragraph = sm::Singleton<ConfigManager>::Instance()->IsParagraphParse();
    for (;;) {
        LexoriaSource task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cond_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            if (stop_) break;
            task = tasks_.front();
            tasks_.pop_front();
        }
        if (!callback_) {
            SM_LOG_WARN("no callback");
            continue;
        }
        RunTask(paragraph, task);
    }
    SM_LOG_INFO("task thread out");
}

void Lexoria::RunTask(bool paragraph, LexoriaSource& task) {
    std::vector<LexoriaResult> lines;
    int64_t t0 = sm::NowMilliseconds();
    const bool ocrOk = OCR(paragraph, task, lines);
    task.ocrTime = sm::NowMilliseconds() - t0;
    task.totalLines = static_cast<int32_t>(lines.size());

    bool ok = false;
    if (!ocrOk) {
        SM_LOG_WARN("OCR failed for task id {}", task.id);
    } else if (lines.empty()) {
        SM_LOG_INFO("{}", kEmptyResultNote);
        task.ocrErrInfo = kEmptyResultNote;
        ok = true;
    } else {
        if (paragraph) ParagraphParse(lines);
        t0 = sm::NowMilliseconds();
        ok = Translate(task, lines);
        task.transTime = sm::NowMilliseconds() - t0;
        if (!ok) SM_LOG_WARN("Translate failed");
    }
    callback_->OnLexoriaResult(task.id, ok, task, lines);
}
