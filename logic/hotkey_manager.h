#pragma once
// The hot-key text of the settings file ("ctrl+alt+t") and the pair the
// Windows hot-key functions take (modifier flags MOD_ALT 1, MOD_CONTROL 2,
// MOD_SHIFT 4 and a virtual-key code), a probe for combinations another
// program holds, and RegisterHotKey/UnregisterHotKey with logging.
//
// Read form: any case, "ctrl", "alt", "shift" in any order and one letter or
// digit (the last one counts), joined by "+"; blanks belong to their token.
// Written form: upper case, "CTRL+", "ALT+", "SHIFT+" in that order, then the
// key. Only the keys 'A'-'Z' and '0'-'9' are hot keys.

#include <windows.h>

#include <cstdint>
#include <string>

#include "utils/sm_singleton.h"

// Names of the global atoms used as hot-key ids.
inline constexpr const wchar_t* kTranslateHotKeyAtom = L"SunMere Lexoria Hot Key For Translate";
inline constexpr const wchar_t* kRegionHotKeyAtom = L"SunMere Lexoria Hot Key For Region";

class HotkeyManager : public sm::Singleton<HotkeyManager> {
  public:
    virtual ~HotkeyManager() = default;

    // Both outputs start at 0 and keep what was collected. True when the text
    // names at least one modifier and a key.
    bool from(const std::string& text, uint32_t& modifiers, uint32_t& key);
    // Writes the written form. False (text untouched) for zero modifiers or
    // key; false with only the prefixes written for a key that is no letter
    // or digit.
    bool to(std::string& text, uint32_t modifiers, uint32_t key);
    // Whether any program holds the combination (this one included); true
    // also when it cannot be probed. Leaves no registration and no atom
    // reference behind.
    bool has(uint32_t modifiers, uint32_t key);
    // RegisterHotKey for `wnd` (null: the calling thread) under `id` (>= 1).
    bool reg(HWND wnd, int id, uint32_t modifiers, uint32_t key);
    void unreg(HWND wnd, int id);
};
