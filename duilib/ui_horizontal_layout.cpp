/*
 * Lays out the children left to right through the container's shared stacking code.
 */
#include "duilib/ui_horizontal_layout.h"

namespace DuiLib {

void CHorizontalLayoutUI::ArrangeChildren(const RECT& inner, bool bNeedInvalidate) {
    ArrangeStacked(inner, bNeedInvalidate, false);
}

}  // namespace DuiLib
