/*
 * Converts between hot-key text such as "ctrl+alt+a" and a pair of Win32 modifier flags and key
 * code, and registers, unregisters and probes system-wide hot keys. from reads the text form
 * case-insensitively, and to writes it back in upper case. has checks whether a combination is
 * free by registering it under a global atom's id and releasing it at once. reg and unreg call
 * RegisterHotKey and UnregisterHotKey after rejecting ids below 1 and empty combinations.
 */
#include "logic/hotkey_manager.h"

#include <vector>

#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

constexpr uint32_t kModAlt = MOD_ALT;
constexpr uint32_t kModControl = MOD_CONTROL;
constexpr uint32_t kModShift = MOD_SHIFT;

// Virtual-key codes of letters and digits equal their upper-case ASCII codes, so only these keys
// have a text form.
bool IsHotKeyCharacter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One reference to a global atom, released when it goes out of scope.
class GlobalAtomRef {
  public:
    // GlobalAddAtomW returns the existing atom for a known name and counts one more reference; it
    // returns 0 on failure.
    explicit GlobalAtomRef(const wchar_t* name) : atom_(GlobalAddAtomW(name)) {}
    ~GlobalAtomRef() {
        if (atom_ != 0) GlobalDeleteAtom(atom_);
    }
    GlobalAtomRef(const GlobalAtomRef&) = delete;
    GlobalAtomRef& operator=(const GlobalAtomRef&) = delete;
    ATOM Get() const { return atom_; }

  private:
    ATOM atom_;
};

// Applies one token of the read form to the collected pair.
void ReadToken(const std::string& token, uint32_t& modifiers, uint32_t& key) {
    // Tokens are already lower case here. A later key token replaces an earlier one, so "ctrl+a+b"
    // ends with 'B'. Unknown or multi-character tokens are only logged.
    if (token == "ctrl") {
        modifiers |= kModControl;
    } else if (token == "alt") {
        modifiers |= kModAlt;
    } else if (token == "shift") {
        modifiers |= kModShift;
    } else if (token.size() == 1) {
        const char c = token[0];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            // A letter maps to its upper-case code, which is also its virtual-key code; e.g. "q"
            // gives 0x51.
            key = static_cast<uint32_t>(c >= 'a' ? c - 'a' + 'A' : c);
        } else {
            SM_LOG_WARN("alpha {} is not supported", c);
        }
    } else {
        SM_LOG_WARN("alpha {} is too long, expected length is 1", token);
    }
}

}  // namespace

bool HotkeyManager::from(const std::string& text, uint32_t& modifiers, uint32_t& key) {
    modifiers = 0;
    key = 0;
    if (text.empty()) {
        SM_LOG_INFO("short cut is not set");
        return false;
    }
    std::vector<std::string> tokens;
    // The text is split on '+', and the result is true only when at least one modifier and one key
    // were read. E.g. "x" alone, or "ctrl+" with no key, returns false.
    sm::Split(sm::ToLower(text), "+", tokens);
    for (const std::string& token : tokens) ReadToken(token, modifiers, key);
    return modifiers != 0 && key != 0;
}

bool HotkeyManager::to(std::string& text, uint32_t modifiers, uint32_t key) {
    if (modifiers == 0 || key == 0) {
        SM_LOG_WARN("param is invalid");
        return false;
    }
    // The prefix is always written in the order CTRL, ALT, SHIFT. It comes before the key check,
    // so on failure text holds a partial string such as "CTRL+".
    text.clear();
    if (modifiers & kModControl) text += "CTRL+";
    if (modifiers & kModAlt) text += "ALT+";
    if (modifiers & kModShift) text += "SHIFT+";
    if (!IsHotKeyCharacter(key)) {
        SM_LOG_WARN("vk has no alpha");
        return false;
    }
    text.push_back(static_cast<char>(key));
    return true;
}

bool HotkeyManager::has(uint32_t modifiers, uint32_t key) {
    if (modifiers == 0 || key == 0) {
        SM_LOG_WARN("param is invalid");
        return false;
    }
    // The hot-key id comes from the named global atom, and the reference is released when has
    // returns.
    const GlobalAtomRef atom(kTranslateHotKeyAtom);
    if (atom.Get() == 0) {
        SM_LOG_ERROR("GlobalAddAtom failed with {}", GetLastError());
        // true means "taken", so any failure here reports the combination as unusable.
        return true;
    }
    // A failed registration counts as the combination being in use. A successful one is undone at
    // once, and the combination is reported free.
    if (!reg(nullptr, atom.Get(), modifiers, key)) return true;
    unreg(nullptr, atom.Get());
    return false;
}

bool HotkeyManager::reg(HWND wnd, int id, uint32_t modifiers, uint32_t key) {
    if (id < 1 || modifiers == 0 || key == 0) {
        SM_LOG_WARN("param is invalid");
        return false;
    }
    // With a null wnd, WM_HOTKEY goes to the calling thread's message queue.
    if (!RegisterHotKey(wnd, id, modifiers, key)) {
        SM_LOG_ERROR("RegisterHotKey for id {:x} failed, last error {}", id, GetLastError());
        return false;
    }
    return true;
}

void HotkeyManager::unreg(HWND wnd, int id) {
    // The id and window must match those given to reg; a failure to unregister is only logged.
    if (id < 1) {
        SM_LOG_WARN("param is invalid");
        return;
    }
    if (!UnregisterHotKey(wnd, id)) SM_LOG_ERROR("UnregisterHotKey failed, last error {}", GetLastError());
}
