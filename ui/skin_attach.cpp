/*
 * Sets a paint manager on a window, builds the skin and attaches it, ending the message loop when
 * the skin cannot be built.
 */
#include "ui/skin_attach.h"

#include "utils/sm_log.h"

bool AttachSkin(DuiLib::CPaintManagerUI& pm, HWND wnd, LPCWSTR skin, const char* failure) {
    pm.Init(wnd);
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root = builder.Create(skin, nullptr, nullptr, &pm);
    if (!root) {
        SM_LOG_WARN("{}", failure);
        ::PostQuitMessage(0);
        return false;
    }
    pm.AttachDialog(root);
    return true;
}
