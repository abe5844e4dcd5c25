#pragma once
// The recognition and translation engine: one worker thread takes capture
// tasks in order and runs each through OCR, optional paragraph merging and
// translation, then hands it back through ILexoriaCallback on that thread.

#include <windows.h>

#include <json/value.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "logic/lexoria_types.h"
#include "utils/sm_worker_thread.h"

// The parts of a VolcEngine request signature, made from one moment in time.
struct VolcEngineSignature {
    std::string xDate;  // 20240105T093005Z
    std::string canonicalRequest;
    std::string stringToSign;
    std::string authorization;
};

class Lexoria {
  public:
    Lexoria() = default;
    ~Lexoria();
    Lexoria(const Lexoria&) = delete;
    Lexoria& operator=(const Lexoria&) = delete;

    // Stores the callback and starts the worker; a second call only logs. Always true.
    bool Init(ILexoriaCallback* callback);
    // Queues a copy of one capture task; it waits for Init when the engine is
    // not running yet. Always true.
    bool AddTask(int id, int srcLang, int dstLang, const std::string& image, const RECT& region);
    // Finishes the task in progress (its callback included) and stops the
    // worker; queued tasks are dropped without a callback.
    void Uninit();

    // Index of a Youdao language code; 0 when the code is not listed.
    static int LangIndexOf(const std::string& code);

    // The steps of one task, each usable on its own.
    static bool OCR(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static bool OCRBaidu(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static bool OCRYoudao(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static bool OCRVolcEngine(bool paragraph, LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static void ParagraphParse(std::vector<LexoriaResult>& lines);
    static bool Translate(LexoriaSource& task, std::vector<LexoriaResult>& lines);

    // Reading the services' replies.
    static bool ReadBaiduReply(const Json::Value& reply, LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static bool ParseOCROnceBaidu(const Json::Value& element, LexoriaResult& result);
    static bool ReadYoudaoOcrReply(const std::string& body, LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static bool ParseOCROnceYoudao(const nlohmann::json& line, LexoriaResult& result);
    static bool ReadVolcEngineReply(const std::string& body, LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static bool ParseOCROnceVolcEngine(const nlohmann::json& text, const nlohmann::json& rect,
                                       const nlohmann::json& polygon, LexoriaResult& result);
    static bool ReadTranslateReply(const std::string& body, std::string& answer);

    // Request signatures.
    static std::string MakeYoudaoSign(const std::string& appKey, const std::string& appSecret, const std::string& input,
                                      const std::string& salt, const std::string& curtime);
    static std::string YoudaoOcrSignInput(const std::string& img);
    static std::string YoudaoTextSignInput(const std::string& q);
    static VolcEngineSignature SignVolcEngine(const std::string& host, int64_t seconds, const std::string& body,
                                              const std::string& accessKeyId, const std::string& secretAccessKey);

    // Paragraph merging.
    static void MergeParagraph(std::vector<LexoriaResult>& lines);
    static bool CompareLeft(const LexoriaResult& a, const LexoriaResult& b);
    static bool CompareTop(const LexoriaResult& a, const LexoriaResult& b);

    // Translation.
    static bool TranslateYoudao(LexoriaSource& task, std::vector<LexoriaResult>& lines);
    static bool TranslateOnceYoudao(int from, const std::string& q, int to, std::string& answer, std::string& logId,
                                    std::string& errInfo);
    static size_t WriteCallback(void* data, size_t size, size_t count, std::string* target);

  private:
    void TaskTh();
    void RunTask(bool paragraph, LexoriaSource& task);

    bool stop_ = false;
    ILexoriaCallback* callback_ = nullptr;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::list<LexoriaSource> tasks_;
    sm::WorkerThread thread_;  // its join serves messages sent to the stopping thread
};
