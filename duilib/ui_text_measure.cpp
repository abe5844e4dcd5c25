/*
 * Measures text with DrawTextW and DT_CALCRECT on the manager's measure DC, keeping only the wrap
 * and single-line bits of the style.
 */
#include "duilib/ui_text_measure.h"

#include "duilib/ui_gdi.h"
#include "duilib/ui_manager.h"

namespace DuiLib {

SIZE GdiTextMeasure::Measure(LPCWSTR text, int font, UINT style, int maxWidth) const {
    HDC dc = manager_->GetMeasureDC();
    if (!dc || !text || !*text) return SIZE{0, 0};
    SelectInDc select(dc, manager_->GetFont(font));
    // A maxWidth of 0 or less gives 9999 pixels to wrap in.
    RECT rc = {0, 0, maxWidth > 0 ? maxWidth : 9999, 9999};
    UINT flags = DT_CALCRECT | DT_NOPREFIX | (style & (DT_WORDBREAK | DT_SINGLELINE));
    ::DrawTextW(dc, text, -1, &rc, flags);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

}  // namespace DuiLib
