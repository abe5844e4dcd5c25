/*
 * Lets a container take its content from a separate skin file named by the "xmlfile" attribute:
 * CDialogBuilder builds it and the built root becomes a child, with the file name kept even when
 * building fails.
 */
#include "duilib/ui_child_layout.h"

#include <cwchar>

#include "duilib/ui_dlgbuilder.h"

namespace DuiLib {

bool CChildLayoutUI::SetChildLayoutXML(LPCWSTR pStrXml) {
    m_sXmlFile = pStrXml;
    CDialogBuilder builder;
    CControlUI* child = builder.Create(pStrXml);
    if (!child) return false;
    return Add(child);
}

void CChildLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) {
    if (wcscmp(pstrName, L"xmlfile") == 0) {
        SetChildLayoutXML(pstrValue);
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

}  // namespace DuiLib
