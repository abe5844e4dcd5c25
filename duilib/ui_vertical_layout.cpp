/*
 * Hands the arrangement to the container's ArrangeStacked.
 */
#include "duilib/ui_vertical_layout.h"

namespace DuiLib {

void CVerticalLayoutUI::ArrangeChildren(const RECT& inner, bool bNeedInvalidate) {
    ArrangeStacked(inner, bNeedInvalidate, true);
}

}  // namespace DuiLib
