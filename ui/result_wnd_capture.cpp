// ResultWnd: one capture and its hand-off to the engine, and the engine's
// answer on its way back to the UI thread.

#include <memory>

#include "config/config_manager.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/result_answer.h"
#include "ui/result_clip_confirm.h"
#include "ui/result_float_wnd.h"
#include "ui/result_geometry.h"
#include "ui/result_messages.h"
#include "ui/result_wnd.h"
#include "ui/screen_freeze.h"
#include "utils/sm_env.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

const wchar_t kImageName[] = L"img_img";
const wchar_t kMaskName[] = L"img_mask";
const DWORD kResultMaskColor = 0;  // ARGB: the frozen screen shows as it is

RECT ConfiguredRegion() {
    const ::Region& r = sm::Singleton<ConfigManager>::Instance()->conf().region();
    return RECT{r.left(), r.top(), r.right(), r.bottom()};
}

}  // namespace

void ResultWnd::Translate() {
    HideResult();
    const RECT region = ConfiguredRegion();
    if (!RegionIsSet(region)) {
        CommonMsgBoxWnd::Show(m_hWnd, L"提示", L"设置翻译区域后方可进行翻译操作", L"立即设置", [this] { Region(); });
        return;
    }
    if (!Capture()) {
        SM_LOG_WARN("Capture failed");
        CommonMsgBoxWnd::Show(m_hWnd, L"提示", L"获取原文失败", L"", nullptr);
        return;
    }
    // The frozen screen shows with the activation before the ball goes.
    CoverDesktop();
    hideFloat();
    origin_ = RectToLogical(region, dpi_);
    ClipConfirmWithRect(region);
}

bool ResultWnd::Capture() {
    shotPixels_.clear();
    DeleteKeptBitmap(imageBitmap_, "image");
    DeleteKeptBitmap(maskBitmap_, "mask");
    RECT desktop{0, 0, 0, 0};
    if (!ReadDesktopRect(desktop)) return false;
    dpi_ = static_cast<int>(sm::OSDpi());
    SM_LOG_INFO("current dpi is {}, screen rect is {{{}, {}, {}, {}}}", dpi_, desktop.left, desktop.top, desktop.right,
                desktop.bottom);
    const SIZE size{desktop.right - desktop.left, desktop.bottom - desktop.top};
    HBITMAP image = CaptureScreen(desktop, dpi_, &shotPixels_, &shotRect_);
    // A fully transparent mask changes no pixel but costs a full-screen blend
    // at every paint: it is made and shown only when it has a colour.
    const bool maskShown = (kResultMaskColor >> 24) != 0;
    HBITMAP mask = image && maskShown ? MakeMaskBitmap(m_hWnd, size, kResultMaskColor) : nullptr;
    if (!image || (maskShown && !mask)) {
        DeleteKeptBitmap(mask, "mask");
        DeleteKeptBitmap(image, "image");
        shotPixels_.clear();
        return false;
    }
    imageBitmap_ = image;
    maskBitmap_ = mask;
    ShowBitmapAsBackground(pm_, resultImage_, kImageName, imageBitmap_, size, false);
    if (maskBitmap_) {
        ShowBitmapAsBackground(pm_, resultMask_, kMaskName, maskBitmap_, size, true);
    } else if (resultMask_) {
        resultMask_->SetVisible(false);
    }
    return true;
}

void ResultWnd::ClipConfirmWithRect(const RECT& region) {
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    const int src = sm::LangCodeToIndex(config->conf().lang().src());
    const int dst = sm::LangCodeToIndex(config->conf().lang().dst());
    ClipConfirm(shotPixels_, shotRect_, region, captureId_,
                [&](int id, const std::string& jpeg) { return lexoria_.AddTask(id, src, dst, jpeg, region); });
}

void ResultWnd::OnLexoriaResult(int id, bool ok, LexoriaSource& task, std::vector<LexoriaResult>& lines) {
    const AnswerDisposition disposition = DecideAnswer(id, captureId_.load(), ok);
    // An older capture's answer would hide the newer capture: drop it here.
    if (disposition == AnswerDisposition::Drop || stopping_.load()) return;
    std::unique_ptr<LexoriaSource> taskCopy(new (std::nothrow) LexoriaSource());
    if (!taskCopy) {
        SM_LOG_ERROR("create LexoriaSource failed, no enough memory");
        return;
    }
    std::unique_ptr<std::vector<LexoriaResult>> linesCopy(new (std::nothrow) std::vector<LexoriaResult>());
    if (!linesCopy) {
        SM_LOG_ERROR("create std::vector<LexoriaResult> failed, no enough memory");
        return;
    }
    *taskCopy = task;
    *linesCopy = lines;
    // The copies stay ours: the handler reads them during the send, and they
    // are freed here once it returns, also when the window is already gone.
    const UINT message = disposition == AnswerDisposition::Draw ? WM_TRANSLATE_OK : WM_TRANSLATE_FAILED;
    SendMessage(message, reinterpret_cast<WPARAM>(taskCopy.get()), reinterpret_cast<LPARAM>(linesCopy.get()));
}
