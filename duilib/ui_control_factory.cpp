// The controls the skin mark-up knows, by class name.

#include <cwchar>
#include <new>

#include "duilib/ui_button.h"
#include "duilib/ui_child_layout.h"
#include "duilib/ui_combo.h"
#include "duilib/ui_container.h"
#include "duilib/ui_dlgbuilder.h"
#include "duilib/ui_horizontal_layout.h"
#include "duilib/ui_edit.h"
#include "duilib/ui_label.h"
#include "duilib/ui_list_label_element.h"
#include "duilib/ui_option.h"
#include "duilib/ui_text.h"
#include "duilib/ui_vertical_layout.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace DuiLib {

namespace {

// Builds one control of type T; nothrow new gives null when memory runs out, which is logged with
// the class name and returned.
template <class T>
CControlUI* Make(LPCWSTR pstrClass) {
    CControlUI* control = new (std::nothrow) T();
    if (!control) SM_LOG_ERROR("create {} failed, no enough memory", sm::ToUtf8(std::wstring(pstrClass)));
    return control;
}

struct Factory {
    const wchar_t* name;
    CControlUI* (*make)(LPCWSTR);
};

// The skin mark-up's tag names, searched in order and matched exactly.
const Factory kFactories[] = {
    {L"Control", Make<CControlUI>},
    {L"Container", Make<CContainerUI>},
    {L"VerticalLayout", Make<CVerticalLayoutUI>},
    {L"HorizontalLayout", Make<CHorizontalLayoutUI>},
    {L"Label", Make<CLabelUI>},
    {L"Text", Make<CTextUI>},
    {L"Button", Make<CButtonUI>},
    {L"Option", Make<COptionUI>},
    {L"Edit", Make<CEditUI>},
    {L"Combo", Make<CComboUI>},
    {L"ListLabelElement", Make<CListLabelElementUI>},
    {L"ChildLayout", Make<CChildLayoutUI>},
};

}  // namespace

// Returns null for a null or unknown class name; the dialog builder then asks its callback.
CControlUI* CreateControlByClass(LPCWSTR pstrClass) {
    if (!pstrClass) return nullptr;
    for (const Factory& factory : kFactories) {
        if (wcscmp(factory.name, pstrClass) == 0) return factory.make(pstrClass);
    }
    return nullptr;
}

}  // namespace DuiLib
