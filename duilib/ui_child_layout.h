#pragma once
// CChildLayoutUI: a container whose content may come from a skin file of its
// own ("xmlfile", relative to the resource folder); code may also add controls
// to it at run time.

#include "duilib/ui_container.h"

namespace DuiLib {

class CChildLayoutUI : public CContainerUI {
  public:
    LPCWSTR GetClass() const override { return L"ChildLayout"; }

    // Builds the file and adds its root; false (logged) when it cannot be built.
    bool SetChildLayoutXML(LPCWSTR pStrXml);
    LPCWSTR GetChildLayoutXML() const { return m_sXmlFile.GetData(); }
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

  private:
    CDuiString m_sXmlFile;
};

}  // namespace DuiLib
