#pragma once
// CPaintManagerUI: one per window. It owns the window's control tree, fonts and
// images, turns window messages into control events and notifications, keeps
// focus, hover, capture and timers, lays the tree out and paints it
// double-buffered. The static part holds the process's instance and resource
// folder and runs the message loop.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duilib/ui_defs.h"
#include "duilib/ui_gdi.h"
#include "duilib/ui_image.h"
#include "duilib/ui_string.h"
#include "duilib/ui_text_measure.h"

namespace DuiLib {

class CControlUI;

struct TFontInfo {
    HFONT hFont = nullptr;
    CDuiString sFontName;
    int iSize = 0;  // pixels
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
    TEXTMETRICW tm = {};
};

class CPaintManagerUI {
  public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide.
    static void SetInstance(HINSTANCE hInst);
    static HINSTANCE GetInstance();
    // Folder of the instance's module, ending in a backslash.
    static CDuiString GetInstancePath();
    // Folder the skin and image names are relative to (a backslash is added).
    static void SetResourcePath(LPCWSTR pStrPath);
    static CDuiString GetResourcePath();
    // Runs the calling thread's message loop until WM_QUIT.
    static void MessageLoop();

    // Per window.
    void Init(HWND hWnd);
    HWND GetPaintWindow() const { return m_hWndPaint; }
    // Takes ownership of the tree (the previous one is deleted) and lays it out.
    bool AttachDialog(CControlUI* pControl);
    CControlUI* GetRoot() const { return m_pRoot; }

    bool AddNotifier(INotifyUI* pControl);
    bool RemoveNotifier(INotifyUI* pControl);
    void SendNotify(CControlUI* pControl, LPCWSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0);

    // By name: null when absent. By point: the topmost visible control that
    // takes the mouse there.
    CControlUI* FindControl(LPCWSTR pstrName) const;
    CControlUI* FindControl(POINT pt) const;
    CControlUI* FindSubControlByName(CControlUI* pParent, LPCWSTR pstrName) const;

    // true when the message was handled, with its result in lRes.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // Window attributes from the skin.
    SIZE GetInitSize() const { return m_szInitWindowSize; }
    void SetInitSize(int cx, int cy);
    const RECT& GetSizeBox() const { return m_rcSizeBox; }
    void SetSizeBox(const RECT& rcSizeBox) { m_rcSizeBox = rcSizeBox; }
    const RECT& GetCaptionRect() const { return m_rcCaption; }
    void SetCaptionRect(const RECT& rcCaption) { m_rcCaption = rcCaption; }
    SIZE GetMinInfo() const { return m_szMinWindow; }
    void SetMinInfo(int cx, int cy) { m_szMinWindow = SIZE{cx, cy}; }
    SIZE GetMaxInfo() const { return m_szMaxWindow; }
    void SetMaxInfo(int cx, int cy) { m_szMaxWindow = SIZE{cx, cy}; }

    // Fonts by id. Sizes are pixels. A missing id (or -1) gives the default font.
    HFONT AddFont(int id, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                  bool bShared = false);
    HFONT GetFont(int id);
    TFontInfo* GetFontInfo(int id);
    // A font made as AddFont makes its fonts, owned by the caller: for
    // measuring text in a size the manager does not keep. Null (logged) when
    // it cannot be made.
    static GdiFont MakeFontHandle(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    // A font by face and size, made once and kept (mark-up fonts).
    HFONT GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    void SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    TFontInfo* GetDefaultFontInfo();

    DWORD GetDefaultFontColor() const { return m_dwDefaultFontColor; }
    void SetDefaultFontColor(DWORD dwColor) { m_dwDefaultFontColor = dwColor; }
    DWORD GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
    void SetDefaultDisabledColor(DWORD dwColor) { m_dwDefaultDisabledColor = dwColor; }
    DWORD GetDefaultLinkFontColor() const { return m_dwDefaultLinkFontColor; }
    void SetDefaultLinkFontColor(DWORD dwColor) { m_dwDefaultLinkFontColor = dwColor; }
    DWORD GetDefaultLinkHoverFontColor() const { return m_dwDefaultLinkHoverFontColor; }
    void SetDefaultLinkHoverFontColor(DWORD dwColor) { m_dwDefaultLinkHoverFontColor = dwColor; }

    // Images. AddImage copies the bitmap's pixels: the caller keeps its bitmap.
    // bAlpha: the pixels carry premultiplied alpha; otherwise they are opaque.
    const TImageInfo* AddImage(LPCWSTR pStrImage, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha);
    bool RemoveImage(LPCWSTR pStrImage);
    const TImageInfo* GetImage(LPCWSTR pStrImage) const;
    // GetImage, else a file below the resource folder, loaded once.
    const TImageInfo* GetImageEx(LPCWSTR pStrImage);

    bool SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse);
    bool KillTimer(CControlUI* pControl, UINT nTimerID);
    void KillTimer(CControlUI* pControl);

    CControlUI* GetFocus() const { return m_pFocus; }
    // Moves the focus, sending "killfocus" and "setfocus".
    void SetFocus(CControlUI* pControl);
    // Moves the focus to the next (or previous) control that takes the keyboard.
    bool SetNextTabControl(bool bForward = true);

    // Options whose "group" attribute is the same name.
    void AddOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl);
    const std::vector<CControlUI*>* GetOptionGroup(LPCWSTR pStrGroupName) const;
    void RemoveOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl);

    // Layout: NeedUpdate asks for a layout pass before the next paint (posted,
    // so several changes give one pass); UpdateLayout runs it now.
    void NeedUpdate();
    void UpdateLayout();
    void Invalidate(const RECT& rcItem);
    void SetTextMeasure(const ITextMeasure* pMeasure) { m_pMeasure = pMeasure; }
    const ITextMeasure& GetTextMeasure() const { return m_pMeasure ? *m_pMeasure : m_gdiMeasure; }
    // A memory DC for measuring text (no window needed).
    HDC GetMeasureDC() const { return m_measureDc.get(); }

    // Called by a control that is being destroyed.
    void ReapObjects(CControlUI* pControl);
    // Releases the mouse capture a control holds.
    void ReleaseCapture();
    CControlUI* GetEventClick() const { return m_pEventClick; }

  private:
    struct Timer {
        CControlUI* control;
        UINT localId;
        UINT_PTR winId;
    };
    struct FontKey {
        std::wstring face;
        int size;
        int flags;
        bool operator<(const FontKey& o) const;
    };
    struct OwnedFont {
        GdiFont font;
        TFontInfo info;
    };

    static UINT LayoutMessage();
    std::unique_ptr<OwnedFont> MakeFont(LPCWSTR face, int size, bool bold, bool underline, bool italic);
    void OnPaint();
    void OnSize();
    void OnMouseMove(POINT pt, WPARAM wParam);
    void OnMouseLeave();
    bool OnButtonDown(UINT uMsg, POINT pt, WPARAM wParam);
    bool OnButtonUp(UINT uMsg, POINT pt, WPARAM wParam);
    bool OnKey(UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool OnSetCursor(LPARAM lParam);
    bool OnTimer(WPARAM wParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void SetHot(CControlUI* pControl, POINT pt);
    void SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam = 0, LPARAM lParam = 0);
    void LayoutNow();

    HWND m_hWndPaint = nullptr;
    CControlUI* m_pRoot = nullptr;
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pEventHover = nullptr;
    CControlUI* m_pEventClick = nullptr;  // pressed, holds the mouse capture
    bool m_bMouseTracking = false;
    bool m_bUpdateNeeded = false;
    bool m_bLayoutPosted = false;
    std::vector<INotifyUI*> m_notifiers;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextTimerId = 0x1000;
    std::map<std::wstring, std::vector<CControlUI*>> m_optionGroups;

    SIZE m_szInitWindowSize = {0, 0};
    SIZE m_szMinWindow = {0, 0};
    SIZE m_szMaxWindow = {0, 0};
    RECT m_rcSizeBox = {0, 0, 0, 0};
    RECT m_rcCaption = {0, 0, 0, 0};

    std::map<int, std::unique_ptr<OwnedFont>> m_fonts;
    std::map<FontKey, std::unique_ptr<OwnedFont>> m_namedFonts;
    std::unique_ptr<OwnedFont> m_defaultFont;
    DWORD m_dwDefaultFontColor = 0xFF1F2329;
    DWORD m_dwDefaultDisabledColor = 0xFFC9CDD4;
    DWORD m_dwDefaultLinkFontColor = 0xFF2F6BFF;
    DWORD m_dwDefaultLinkHoverFontColor = 0xFF1F5AE6;

    ImageStore m_images;
    MemoryDc m_measureDc;
    GdiTextMeasure m_gdiMeasure;
    const ITextMeasure* m_pMeasure = nullptr;
    Dib32 m_backBuffer;
};

}  // namespace DuiLib
