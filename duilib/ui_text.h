#pragma once
// CTextUI: a multi-line label whose mark-up may hold links ({a URL}...{/a}).
// A press and release on the same link sends "link" with the link's index in
// wParam; GetLinkContent gives its target.

#include <vector>

#include "duilib/ui_label.h"
#include "duilib/ui_render.h"

namespace DuiLib {

class CTextUI : public CLabelUI {
  public:
    CTextUI();
    LPCWSTR GetClass() const override { return L"Text"; }

    // Target of link `iIndex` of the current text; empty beyond the last link.
    CDuiString GetLinkContent(int iIndex) const;
    int GetLinkCount() const;
    // Link index at a client point, -1 for none.
    int LinkAt(POINT pt) const;

    void SetText(LPCWSTR pstrText) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;

  protected:
    void PaintPlainText(HDC hDC, RECT rc, DWORD color) override;
    void UpdateLinks();

    std::vector<HtmlLinkRect> m_links;
    int m_iHoverLink = -1;
    int m_iPressedLink = -1;
};

}  // namespace DuiLib
