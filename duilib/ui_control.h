#pragma once
// CControlUI: the base of every control of a skin. It holds the common
// attributes (name, text, user data, colours, background image, border,
// position and size rules, visibility and state), takes its events from the
// paint manager and paints itself in five steps that derived controls refine.

#include <windows.h>

#include "duilib/ui_defs.h"
#include "duilib/ui_string.h"

namespace DuiLib {

class CPaintManagerUI;

class CControlUI {
  public:
    CControlUI() = default;
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // The class name as the skin mark-up spells it ("Control", "Label", "Button", ...).
    virtual LPCWSTR GetClass() const { return L"Control"; }

    const CDuiString& GetName() const { return m_sName; }
    void SetName(LPCWSTR pstrName) { m_sName = pstrName; }
    CPaintManagerUI* GetManager() const { return m_pManager; }
    CControlUI* GetParent() const { return m_pParent; }
    // Attaches the control (and a container's children) to a manager and parent.
    virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent);

    virtual CDuiString GetText() const { return m_sText; }
    virtual void SetText(LPCWSTR pstrText);
    const CDuiString& GetUserData() const { return m_sUserData; }
    void SetUserData(LPCWSTR pstrText) { m_sUserData = pstrText; }
    UINT_PTR GetTag() const { return m_pTag; }
    void SetTag(UINT_PTR pTag) { m_pTag = pTag; }

    // Colours are ARGB; 0 means none.
    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD dwBackColor);
    LPCWSTR GetBkImage() const { return m_sBkImage.GetData(); }
    void SetBkImage(LPCWSTR pStrImage);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD dwBorderColor);
    DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
    void SetFocusBorderColor(DWORD dwBorderColor);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int nSize);
    // Corner radius of the background and border; 0 = square corners.
    int GetBorderRound() const { return m_nBorderRound; }
    void SetBorderRound(int radius);

    // Position: the rectangle in client coordinates of the window.
    const RECT& GetPos() const { return m_rcItem; }
    // Places the control; a floating control also keeps the place as its fixed
    // offset and size, so later layout passes leave it there.
    virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
    int GetWidth() const { return m_rcItem.right - m_rcItem.left; }
    int GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
    int GetX() const { return m_rcItem.left; }
    int GetY() const { return m_rcItem.top; }
    // Outer margin kept free around the control by its container.
    RECT GetPadding() const { return m_rcPadding; }
    void SetPadding(RECT rcPadding);
    // Offset of a floating control from its parent's top-left corner.
    SIZE GetFixedXY() const { return m_cXY; }
    void SetFixedXY(SIZE szXY);
    // 0 = take what the container gives.
    int GetFixedWidth() const { return m_cxyFixed.cx; }
    void SetFixedWidth(int cx);
    int GetFixedHeight() const { return m_cxyFixed.cy; }
    void SetFixedHeight(int cy);
    int GetMinWidth() const { return m_cxyMin.cx; }
    void SetMinWidth(int cx);
    int GetMaxWidth() const { return m_cxyMax.cx; }
    void SetMaxWidth(int cx);
    int GetMinHeight() const { return m_cxyMin.cy; }
    void SetMinHeight(int cy);
    int GetMaxHeight() const { return m_cxyMax.cy; }
    void SetMaxHeight(int cy);
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool bFloat = true);
    // Wanted size within `szAvailable`; a 0 dimension means "stretch".
    virtual SIZE EstimateSize(SIZE szAvailable);

    virtual bool IsVisible() const { return m_bVisible; }
    virtual void SetVisible(bool bVisible = true);
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnable = true);
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    void SetMouseEnabled(bool bEnable = true) { m_bMouseEnabled = bEnable; }
    // Whether a press or Tab gives it the focus (buttons, options, edits, combos).
    bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
    void SetKeyboardEnabled(bool bEnable = true) { m_bKeyboardEnabled = bEnable; }
    bool IsFocused() const { return m_bFocused; }
    virtual void SetFocus();
    // A native child window that takes the keyboard for this control while it
    // has the focus (the edit box), else null.
    virtual HWND GetNativeWindow() const { return nullptr; }

    // A timer of this control: each tick arrives as UIEVENT_TIMER with the id in
    // wParam and is passed on as the notification "timer".
    bool SetTimer(UINT nTimerID, UINT uElapse);
    bool KillTimer(UINT nTimerID);

    // Walks this control (and a container's children) in paint order, or the
    // reverse with UIFIND_TOP_FIRST; returns the first control Proc accepts.
    virtual CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags);

    void Invalidate();
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void NeedUpdate();
    void NeedParentUpdate();

    // The control's action (a button's click); false when it cannot act.
    virtual bool Activate();
    // Entry of the paint manager's events.
    virtual void Event(TEventUI& event) { DoEvent(event); }
    virtual void DoEvent(TEventUI& event);

    // One skin attribute; unknown names are ignored.
    virtual void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue);
    // Several attributes at once: name="value" pairs separated by spaces.
    void ApplyAttributeList(LPCWSTR pstrList);

    virtual void DoPaint(HDC hDC, const RECT& rcPaint);
    virtual void PaintBkColor(HDC hDC);
    virtual void PaintBkImage(HDC hDC);
    virtual void PaintStatusImage(HDC hDC);
    virtual void PaintText(HDC hDC);
    virtual void PaintBorder(HDC hDC);

  protected:
    friend class CPaintManagerUI;

    // Fills the background in a colour, with the control's rounded corners.
    void PaintFill(HDC hDC, DWORD color);
    // Draws an image description over the control's rectangle; false when the
    // image cannot be drawn.
    bool DrawImage(HDC hDC, LPCWSTR pStrImage);
    // Receives focus changes from the paint manager.
    void SetFocusedState(bool bFocused) { m_bFocused = bFocused; }
    // The measure of the manager, or a measure that gives 0 without one.
    const ITextMeasure& Measure() const;

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    CDuiString m_sName;
    CDuiString m_sText;
    CDuiString m_sUserData;
    UINT_PTR m_pTag = 0;
    RECT m_rcItem = {0, 0, 0, 0};
    RECT m_rcPadding = {0, 0, 0, 0};
    RECT m_rcPaint = {0, 0, 0, 0};
    SIZE m_cXY = {0, 0};
    SIZE m_cxyFixed = {0, 0};
    SIZE m_cxyMin = {0, 0};
    SIZE m_cxyMax = {9999, 9999};
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = false;
    bool m_bFocused = false;
    bool m_bFloat = false;
    bool m_bUpdateNeeded = true;
    DWORD m_dwBackColor = 0;
    DWORD m_dwBorderColor = 0;
    DWORD m_dwFocusBorderColor = 0;
    int m_nBorderSize = 0;
    int m_nBorderRound = 0;
    CDuiString m_sBkImage;
};

}  // namespace DuiLib
