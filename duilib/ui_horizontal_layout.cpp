#include "duilib/ui_horizontal_layout.h"

namespace DuiLib {

void CHorizontalLayoutUI::ArrangeChildren(const RECT& inner, bool bNeedInvalidate) {
    std::vector<CControlUI*> children = FlowChildren();
    SIZE available = {inner.right - inner.left, inner.bottom - inner.top};
    std::vector<StackItem> items;
    items.reserve(children.size());
    for (CControlUI* child : children) items.push_back(ItemOf(child, available));
    std::vector<RECT> rects = ArrangeStack(inner, items, m_iChildPadding, false);
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetPos(rects[i], bNeedInvalidate);
}

}  // namespace DuiLib
