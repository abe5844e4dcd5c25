#pragma once
// CDialogBuilder: builds a control tree from a skin file (XML, read with
// Xerces-C). A "Window" root element carries the window's attributes, fonts
// and per-class defaults, and holds the root control; any other root element
// is itself the root control (a fragment). See duilib/README.md for the mark-up.

#include <map>
#include <string>

#include "duilib/ui_control.h"

namespace DuiLib {

class CPaintManagerUI;

class IDialogBuilderCallback {
  public:
    // A control for a class name the library does not know; null to skip it.
    virtual CControlUI* CreateControl(LPCWSTR pstrClass) = 0;

  protected:
    ~IDialogBuilderCallback() = default;
};

class CDialogBuilder {
  public:
    // Builds the skin file `xml` (relative to the resource folder unless
    // absolute). Window attributes and fonts go to pManager when given; the root
    // is added to pParent when that is a container. Null (and a log line) when
    // the file is missing, not well-formed or holds no control.
    CControlUI* Create(LPCWSTR xml, LPCWSTR type = nullptr, IDialogBuilderCallback* pCallback = nullptr,
                       CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
    // The same from UTF-8 text in memory; `name` is used in log lines.
    CControlUI* CreateFromText(const std::string& utf8, LPCWSTR name, IDialogBuilderCallback* pCallback = nullptr,
                               CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);

  private:
    std::map<std::wstring, std::wstring> m_defaults;  // class name -> attribute list
};

// A control of a class the library knows, by its mark-up name; null otherwise.
CControlUI* CreateControlByClass(LPCWSTR pstrClass);

}  // namespace DuiLib
