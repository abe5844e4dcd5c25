#pragma once
// Shared records of the library: the notification a window receives, the
// events a control receives, the search flags of the control tree and the
// text measurement that layout uses.

#include <windows.h>

#include "duilib/ui_string.h"

namespace DuiLib {

class CControlUI;

// Notification types sent to INotifyUI::Notify.
#define DUI_MSGTYPE_CLICK L"click"
#define DUI_MSGTYPE_SETFOCUS L"setfocus"
#define DUI_MSGTYPE_KILLFOCUS L"killfocus"
#define DUI_MSGTYPE_ITEMSELECT L"itemselect"
#define DUI_MSGTYPE_SELECTCHANGED L"selectchanged"
#define DUI_MSGTYPE_LINK L"link"
#define DUI_MSGTYPE_TIMER L"timer"
#define DUI_MSGTYPE_TEXTCHANGED L"textchanged"
#define DUI_MSGTYPE_RETURN L"return"
#define DUI_MSGTYPE_DROPDOWN L"dropdown"

struct TNotifyUI {
    CDuiString sType;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse = {0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI {
  public:
    virtual void Notify(TNotifyUI& msg) = 0;

  protected:
    ~INotifyUI() = default;
};

// Events the paint manager delivers to controls (CControlUI::DoEvent).
enum UIEventType {
    UIEVENT_MOUSEMOVE = 1,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_RBUTTONUP,
    UIEVENT_CAPTURELOST,  // the press ended without a release on the window
    UIEVENT_KEYDOWN,
    UIEVENT_KEYUP,
    UIEVENT_CHAR,
    UIEVENT_SETFOCUS,
    UIEVENT_KILLFOCUS,
    UIEVENT_TIMER,
    UIEVENT_SETCURSOR,
};

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse = {0, 0};
    wchar_t chKey = 0;
    WORD wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Window property of a native child window that names its control.
#define kControlProperty L"DuiLib.Control"

// Flags of CControlUI::FindControl.
enum : UINT {
    UIFIND_ALL = 0x00000000,
    UIFIND_VISIBLE = 0x00000001,
    UIFIND_ENABLED = 0x00000002,
    UIFIND_HITTEST = 0x00000004,  // data is a POINT*; only controls that take the mouse
    UIFIND_TOP_FIRST = 0x00000008,
    UIFIND_ME_FIRST = 0x80000000,
};

// Returns the control itself to stop the search there, or null to go on.
using FINDCONTROLPROC = CControlUI*(CALLBACK*)(CControlUI*, LPVOID);

// Text measurement for layout, so that a control tree can be arranged without
// a window (tests give a fixed-width measure).
class ITextMeasure {
  public:
    // Size of text in the paint manager's font `font` (-1 = default); with
    // DT_WORDBREAK in `style` the text wraps at `maxWidth`.
    virtual SIZE Measure(LPCWSTR text, int font, UINT style, int maxWidth) const = 0;

  protected:
    ~ITextMeasure() = default;
};

}  // namespace DuiLib
