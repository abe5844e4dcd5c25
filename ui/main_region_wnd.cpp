/*
 * Runs the region overlay. RunInPlaceOf creates it as a modal page; each time it is shown it sizes
 * itself to the desktop and captures the screen and a mask as background bitmaps. A left press
 * sets the anchor, and moves and the release reshape the selection through SelectionFromDrag. Key
 * and right-button releases end the run through Leave, which first calls the stored follow-up.
 * Every message is handled here first, then passed to the paint manager, then to the base window.
 * The window owns both bitmaps, deleting them on recapture and in the destructor.
 */
#include "ui/main_region_wnd.h"

#include "config/config_manager.h"
#include "ui/common_msgbox_wnd.h"
#include "ui/main_region_logic.h"
#include "ui/modal_page.h"
#include "ui/result_float_logic.h"
#include "ui/screen_freeze.h"
#include "ui/skin_attach.h"
#include "utils/sm_env.h"
#include "utils/sm_log.h"
#include "utils/sm_singleton.h"

namespace {

// Names the captured bitmaps are registered under; MaskImageText also refers to the mask by the
// name 'img_mask'.
const wchar_t kImageName[] = L"img_img";
const wchar_t kMaskName[] = L"img_mask";

}  // namespace

void MainRegionWnd::RunInPlaceOf(HWND owner, DuiLib::CWindowWnd* replaced, std::function<void()> showNext) {
    auto* region =
        CreateModalPage<MainRegionWnd>(owner, L"森湄翻译-区域", "create main region window failed, no enough memory");
    if (!region) return;
    region->SetShowNext(std::move(showNext));
    // Makes `replaced` cover no pixel while staying shown and active, so the overlay's capture
    // leaves it out.
    ShapedAway away(replaced ? replaced->GetHWND() : nullptr);
    RunModalWindow(*region, ModalIcon::kProgram, [&] {
        // The overlay is active now: the hide moves no activation.
        if (replaced) replaced->HideKeepingActivation();
        // Its shape is given back only after it is hidden, so it never shows again over the frozen
        // screen.
        away.Restore();
    });
}

MainRegionWnd::~MainRegionWnd() {
    // Frees whatever bitmaps Capture last kept.
    DeleteKeptBitmap(imageBitmap_, "image");
    DeleteKeptBitmap(maskBitmap_, "mask");
}

LRESULT MainRegionWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
        case WM_CREATE:
            return OnCreate();
        case WM_SHOWWINDOW:
            // Runs on every show (wParam true), so the capture is of the screen as it is at that
            // show.
            if (wParam) Clip();
            break;
        case WM_KEYUP:
            if (wParam == VK_RETURN || wParam == VK_SPACE) {
                OnConfirmKey();
            } else if (wParam == VK_ESCAPE) {
                // Escape drops the selection and leaves without reaching ClipConfirm, so nothing
                // is stored.
                ResetSelect();
                Leave();
            }
            break;
        case WM_MOUSEMOVE:
            // Moves reshape the selection only between a left press and its release.
            if (selecting_) UpdateSelect(MousePointFromLParam(lParam));
            break;
        case WM_LBUTTONDOWN:
            BeginSelect(MousePointFromLParam(lParam));
            break;
        case WM_LBUTTONUP:
            UpdateSelect(MousePointFromLParam(lParam));
            EndSelect();
            break;
        case WM_RBUTTONUP:
            ResetSelect();
            Leave();
            break;
        default:
            break;
    }
    LRESULT result = 0;
    // Every message also reaches the paint manager, so the skin's controls still paint and react.
    if (pm_.MessageHandler(uMsg, wParam, lParam, result)) return result;
    return DuiLib::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT MainRegionWnd::OnCreate() {
    // Controls are looked up only when the skin attaches; otherwise every pointer stays null, and
    // each later use checks for that.
    if (AttachSkin(pm_, m_hWnd, L"main/region.xml", "create main region window failed")) InitControls();
    return 0;
}

bool MainRegionWnd::InitControls() {
    image_ = pm_.FindControl(L"image");
    clip_ = pm_.FindControl(L"clip");
    mask_ = pm_.FindControl(L"mask");
    maskBorder_ = pm_.FindControl(L"mask_border");
    // dynamic_cast leaves tip_ null when "tip" is missing or is not a CTextUI.
    tip_ = dynamic_cast<DuiLib::CTextUI*>(pm_.FindControl(L"tip"));
    return true;
}

void MainRegionWnd::Clip() {
    RECT desktop{0, 0, 0, 0};
    ReadDesktopRect(desktop);
    if (tip_) tip_->SetFixedWidth(desktop.right - desktop.left);
    // Not activated here: the window is still hidden, and the show under way
    // activates it once it is on the screen.
    ::SetWindowPos(m_hWnd, nullptr, desktop.left, desktop.top, desktop.right - desktop.left,
                   desktop.bottom - desktop.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Capture reads the desktop rectangle again for its own use.
    if (!Capture()) SM_LOG_WARN("Capture failed");
}

bool MainRegionWnd::Capture() {
    // The previous bitmaps are freed first, so a repeated show does not hold two captures.
    DeleteKeptBitmap(imageBitmap_, "image");
    DeleteKeptBitmap(maskBitmap_, "mask");
    RECT desktop{0, 0, 0, 0};
    if (!ReadDesktopRect(desktop)) return false;
    // Refreshed on each capture; ClipConfirm uses this value to scale the selection to physical
    // pixels.
    dpi_ = static_cast<int>(sm::OSDpi());
    const SIZE size{desktop.right - desktop.left, desktop.bottom - desktop.top};
    HBITMAP image = CaptureScreen(desktop, dpi_, nullptr, nullptr);
    // The mask is made only after a successful capture. If either fails, both new bitmaps are
    // deleted and neither is kept.
    HBITMAP mask = image ? MakeMaskBitmap(m_hWnd, size, kRegionMaskColor) : nullptr;
    if (!image || !mask) {
        DeleteKeptBitmap(mask, "mask");
        DeleteKeptBitmap(image, "image");
        return false;
    }
    imageBitmap_ = image;
    maskBitmap_ = mask;
    ShowBitmapAsBackground(pm_, image_, kImageName, imageBitmap_, size, false);
    ShowBitmapAsBackground(pm_, mask_, kMaskName, maskBitmap_, size, true);
    return true;
}

void MainRegionWnd::BeginSelect(POINT p) {
    selecting_ = true;
    if (clip_) clip_->SetVisible(false);
    // A new press shows the whole mask with no hole, and hides the clip, until the first update.
    if (mask_) mask_->SetBkImage(kMaskName);
    anchor_ = p;
}

void MainRegionWnd::UpdateSelect(POINT p) {
    RECT client{0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &client);
    selection_ = SelectionFromDrag(anchor_, p, client);
    if (maskBorder_) {
        maskBorder_->SetVisible(false);
        maskBorder_->SetVisible(true);
    }
    // The mask hole is measured against the image control's size, or against the client area when
    // there is no image control.
    const int width = image_ ? image_->GetWidth() : client.right;
    const int height = image_ ? image_->GetHeight() : client.bottom;
    // For example, dragging from (300,200) to (100,50) gives (100,50,300,200), which then places
    // the clip, the mask hole and the border alike.
    if (clip_) clip_->SetPos(selection_, true);
    if (mask_) mask_->SetBkImage(MaskImageText(selection_, width, height).c_str());
    if (maskBorder_) maskBorder_->SetPos(selection_, true);
}

void MainRegionWnd::EndSelect() {
    selecting_ = false;
    if (maskBorder_) maskBorder_->SetVisible(false);
    // After the release the clip stays shown over the selection, and selection_ is kept for
    // confirmation.
    if (clip_) clip_->SetVisible(true);
}

void MainRegionWnd::ResetSelect() {
    selecting_ = false;
    if (maskBorder_) maskBorder_->SetVisible(false);
    // selection_ itself is left as it is; both callers leave straight afterwards.
    if (clip_) clip_->SetVisible(false);
}

bool MainRegionWnd::ClipConfirm() {
    RECT region{0, 0, 0, 0};
    // Fails for a selection under one pixel wide or high, which includes the case of no drag at
    // all, where selection_ is still all zero.
    if (!ConfirmedRegion(selection_, dpi_, region)) return false;
    ConfigManager* config = sm::Singleton<ConfigManager>::Instance();
    Region& stored = config->conf().region();
    stored.left(region.left);
    stored.top(region.top);
    stored.right(region.right);
    stored.bottom(region.bottom);
    // Written to the settings file at once, in physical pixels scaled by the dpi_ of the capture.
    config->Flush();
    return true;
}

void MainRegionWnd::OnConfirmKey() {
    const bool stored = ClipConfirm();
    // Nothing stored, nothing to confirm: only a stored region is reported.
    // The overlay stays shown under its box, with the selection: closing, the
    // box hands the activation back to it, and the overlay then to the window
    // that follows it (a window of the program holds the keyboard throughout).
    if (stored) CommonMsgBoxWnd::Show(m_hWnd, L"提示", L"设置翻译区域成功", L"", nullptr);
    Leave();
}

void MainRegionWnd::Leave() {
    if (showNext_) {
        // The follow-up is moved out and cleared before it runs, so a later Leave cannot call it a
        // second time.
        std::function<void()> next = std::move(showNext_);
        showNext_ = nullptr;
        next();
    }
    // Closing comes after the follow-up, so the next window is shown while the overlay still
    // exists.
    Close(1);
}
