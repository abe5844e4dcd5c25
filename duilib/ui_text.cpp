/*
 * Implements CTextUI's links. m_links holds the link rectangles that DrawHtmlText lays out: it is
 * rebuilt on the measure DC when the text or position changes, and again on each paint. Mouse
 * events hit-test these rectangles to track the hovered link, underlined on repaint, and the
 * pressed one, and send a link notification when a release falls on the pressed link. Link targets
 * come from parsing the text afresh on each query.
 */
#include "duilib/ui_text.h"

#include "duilib/ui_manager.h"
#include "duilib/ui_markup.h"

namespace DuiLib {

CTextUI::CTextUI() { m_uTextStyle = DT_WORDBREAK; }

CDuiString CTextUI::GetLinkContent(int iIndex) const {
    if (!m_bShowHtml || iIndex < 0) return CDuiString();
    Markup markup = ParseMarkup(m_sText.GetData());
    if (iIndex >= static_cast<int>(markup.links.size())) return CDuiString();
    return CDuiString(markup.links[static_cast<size_t>(iIndex)]);
}

int CTextUI::GetLinkCount() const {
    return m_bShowHtml ? static_cast<int>(ParseMarkup(m_sText.GetData()).links.size()) : 0;
}

int CTextUI::LinkAt(POINT pt) const {
    for (const HtmlLinkRect& link : m_links) {
        if (::PtInRect(&link.rc, pt)) return link.link;
    }
    return -1;
}

void CTextUI::SetText(LPCWSTR pstrText) {
    CLabelUI::SetText(pstrText);
    // A new text may have fewer links, so the hover and press state is cleared before the
    // rectangles are rebuilt.
    m_iHoverLink = m_iPressedLink = -1;
    UpdateLinks();
}

void CTextUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CLabelUI::SetPos(rc, bNeedInvalidate);
    UpdateLinks();
}

void CTextUI::UpdateLinks() {
    m_links.clear();
    // Without mark-up, a manager or a measure DC, m_links stays empty, so LinkAt finds no link.
    if (!m_bShowHtml || !m_pManager || !m_pManager->GetMeasureDC()) return;
    // Lays the text out on the measuring DC to know where the links are
    // before the first paint.
    RECT rc = TextRect();
    CRenderEngine::DrawHtmlText(m_pManager->GetMeasureDC(), m_pManager, rc, m_sText.GetData(), 0, &m_links, m_iFont,
                                m_uTextStyle, m_iHoverLink);
}

void CTextUI::PaintPlainText(HDC hDC, RECT rc, DWORD color) {
    if (!m_bShowHtml) {
        CLabelUI::PaintPlainText(hDC, rc, color);
        return;
    }
    CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText.GetData(), color, &m_links, m_iFont, m_uTextStyle,
                                m_iHoverLink);
}

void CTextUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // A press off any link, or on a disabled control, stores -1, so the release sends
            // nothing.
            m_iPressedLink = IsEnabled() ? LinkAt(event.ptMouse) : -1;
            return;
        case UIEVENT_BUTTONUP: {
            int pressed = m_iPressedLink;
            m_iPressedLink = -1;
            // The notification is sent only when the release lands on the link that was pressed,
            // so dragging off it cancels.
            if (pressed >= 0 && IsEnabled() && LinkAt(event.ptMouse) == pressed && m_pManager) {
                m_pManager->SendNotify(this, DUI_MSGTYPE_LINK, static_cast<WPARAM>(pressed));
            }
            return;
        }
        case UIEVENT_CAPTURELOST:
            m_iPressedLink = -1;
            return;
        case UIEVENT_MOUSEMOVE: {
            int hover = LinkAt(event.ptMouse);
            if (hover != m_iHoverLink) {
                m_iHoverLink = hover;
                // A repaint is needed because the hovered link's font and colour change.
                Invalidate();
            }
            return;
        }
        case UIEVENT_MOUSELEAVE:
            if (m_iHoverLink != -1) {
                m_iHoverLink = -1;
                Invalidate();
            }
            return;
        case UIEVENT_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, LinkAt(event.ptMouse) >= 0 ? IDC_HAND : IDC_ARROW));
            return;
        default:
            CLabelUI::DoEvent(event);
    }
}

}  // namespace DuiLib
