/*
 * Holds child controls in m_items; their order is the paint order, and reversed it is the order of
 * top-first searches. Adding a child gives it this container's manager and parent. Removing a
 * child deletes it only under auto-destroy. SetPos places the container, lets the virtual
 * ArrangeChildren place the visible non-floating children in the inner rectangle, then sets
 * floating children at their fixed offsets. FindControl and DoPaint recurse through the children.
 */
#include "duilib/ui_container.h"

#include <algorithm>

#include "duilib/ui_attr.h"
#include "duilib/ui_gdi.h"
#include "duilib/ui_manager.h"

namespace DuiLib {

CContainerUI::~CContainerUI() {
    std::vector<CControlUI*> items;
    // m_items is emptied before any child is deleted; without auto-destroy the children are only
    // forgotten.
    items.swap(m_items);
    if (m_bAutoDestroy) {
        for (CControlUI* item : items) delete item;
    }
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
    if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
    return m_items[static_cast<size_t>(iIndex)];
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
    auto it = std::find(m_items.begin(), m_items.end(), pControl);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
    // An index equal to the count appends, which is how Add works; null or any other out-of-range
    // index changes nothing.
    if (!pControl || iIndex < 0 || iIndex > GetCount()) return false;
    m_items.insert(m_items.begin() + iIndex, pControl);
    pControl->SetManager(m_pManager, this);
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    return RemoveAt(GetItemIndex(pControl), bDoNotDestroy);
}

bool CContainerUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    CControlUI* item = GetItemAt(iIndex);
    if (!item) return false;
    // The child repaints its old area while still placed.
    item->Invalidate();
    m_items.erase(m_items.begin() + iIndex);
    // Otherwise, when there is a manager, the child stays alive and goes to the manager's
    // ReapObjects.
    if (m_bAutoDestroy && !bDoNotDestroy) {
        delete item;
    } else if (m_pManager) {
        m_pManager->ReapObjects(item);
    }
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll() {
    Invalidate();
    std::vector<CControlUI*> items;
    items.swap(m_items);
    for (CControlUI* item : items) {
        if (m_bAutoDestroy) {
            delete item;
        } else if (m_pManager) {
            m_pManager->ReapObjects(item);
        }
    }
    NeedUpdate();
}

void CContainerUI::SetInset(RECT rcInset) {
    m_rcInset = rcInset;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int iPadding) {
    m_iChildPadding = iPadding;
    NeedUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
    for (CControlUI* item : m_items) item->SetManager(pManager, this);
    CControlUI::SetManager(pManager, pParent);
}

RECT CContainerUI::InnerRect() const {
    // Example: item (0,0,100,50) with inset (1,1,1,1) gives (1,1,99,49).
    return RECT{m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
                m_rcItem.bottom - m_rcInset.bottom};
}

StackItem CContainerUI::ItemOf(CControlUI* pControl, SIZE available) {
    StackItem item;
    item.size = pControl->EstimateSize(available);
    item.min = SIZE{pControl->GetMinWidth(), pControl->GetMinHeight()};
    item.max = SIZE{pControl->GetMaxWidth(), pControl->GetMaxHeight()};
    item.padding = pControl->GetPadding();
    return item;
}

std::vector<CControlUI*> CContainerUI::FlowChildren() const {
    std::vector<CControlUI*> out;
    for (CControlUI* item : m_items) {
        if (item->IsVisible() && !item->IsFloat()) out.push_back(item);
    }
    return out;
}

void CContainerUI::SetFloatPos(CControlUI* pControl, bool bNeedInvalidate) {
    SIZE xy = pControl->GetFixedXY();
    SIZE size = pControl->EstimateSize(SIZE{GetWidth(), GetHeight()});
    // Floating children are offset from the container's own top-left, ignoring the inset: offset
    // (10,5) with size 40 by 20, in a container at left 100 and top 200, gives (110,205,150,225).
    RECT rc = {m_rcItem.left + xy.cx, m_rcItem.top + xy.cy, m_rcItem.left + xy.cx + size.cx,
               m_rcItem.top + xy.cy + size.cy};
    pControl->SetPos(rc, bNeedInvalidate);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    RECT inner = InnerRect();
    ArrangeChildren(inner, bNeedInvalidate);
    for (CControlUI* item : m_items) {
        if (item->IsVisible() && item->IsFloat()) SetFloatPos(item, bNeedInvalidate);
    }
}

void CContainerUI::ArrangeChildren(const RECT& inner, bool bNeedInvalidate) {
    SIZE available = {inner.right - inner.left, inner.bottom - inner.top};
    // Each child is fitted to the whole inner rectangle on its own, so children overlap.
    for (CControlUI* item : FlowChildren()) item->SetPos(ArrangeFill(inner, ItemOf(item, available)), bNeedInvalidate);
}

void CContainerUI::ArrangeStacked(const RECT& inner, bool bNeedInvalidate, bool bVertical) {
    std::vector<CControlUI*> children = FlowChildren();
    SIZE available = {inner.right - inner.left, inner.bottom - inner.top};
    std::vector<StackItem> items;
    items.reserve(children.size());
    for (CControlUI* child : children) items.push_back(ItemOf(child, available));
    // ArrangeStack returns one rectangle per item, in the same order as children.
    std::vector<RECT> rects = ArrangeStack(inner, items, m_iChildPadding, bVertical);
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetPos(rects[i], bNeedInvalidate);
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if ((uFlags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
    if ((uFlags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
    // With UIFIND_HITTEST, pData points at a POINT; a point outside the container rules out all of
    // its children.
    if ((uFlags & UIFIND_HITTEST) && !::PtInRect(&m_rcItem, *static_cast<POINT*>(pData))) return nullptr;
    // The container is tested before its children, and it is not tested again after them.
    if (uFlags & UIFIND_ME_FIRST) {
        CControlUI* found = CControlUI::FindControl(Proc, pData, uFlags);
        if (found) return found;
    }
    // Hit tests skip the children when mouse children are disabled; other searches always reach
    // them.
    if (!(uFlags & UIFIND_HITTEST) || m_bMouseChildEnabled) {
        if (uFlags & UIFIND_TOP_FIRST) {
            // Starts at the last child, which DoPaint draws last and so on top.
            for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
                CControlUI* found = (*it)->FindControl(Proc, pData, uFlags);
                if (found) return found;
            }
        } else {
            for (CControlUI* item : m_items) {
                CControlUI* found = item->FindControl(Proc, pData, uFlags);
                if (found) return found;
            }
        }
    }
    if (uFlags & UIFIND_ME_FIRST) return nullptr;
    return CControlUI::FindControl(Proc, pData, uFlags);
}

void CContainerUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    if (wcscmp(pstrName, L"inset") == 0) {
        SetInset(ParseRect(pstrValue));
    } else if (wcscmp(pstrName, L"childpadding") == 0) {
        SetChildPadding(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"mousechild") == 0) {
        SetMouseChildEnabled(ParseBool(pstrValue));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT rcTemp;
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem)) return;
    SavedDc saved(hDC);
    ::IntersectClipRect(hDC, rcTemp.left, rcTemp.top, rcTemp.right, rcTemp.bottom);
    CControlUI::DoPaint(hDC, rcPaint);
    for (CControlUI* item : m_items) {
        if (!item->IsVisible()) continue;
        RECT rcChild;
        // Children outside the repainted area are skipped, and each gets the clipped rectangle.
        if (::IntersectRect(&rcChild, &rcTemp, &item->GetPos())) item->DoPaint(hDC, rcTemp);
    }
}

}  // namespace DuiLib
