#pragma once
// The process-wide account manager (sm::Singleton<UserManager>::Instance()).
// Results reach the windows as messages (logic/user_messages.h) sent
// synchronously to every registered listener window.

#include <windows.h>

#include <mutex>
#include <vector>

#include "logic/user_messages.h"

class UserManager {
public:
    UserManager() = default;
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    // Listener windows, in the order of registration, without duplicates.
    void AddListener(HWND wnd);
    void RemoveListener(HWND wnd);
    void ClearListeners();

    // Entry for other parts of the program (the HTTP client's "signed in
    // elsewhere" report); sends from the calling thread.
    void NotifyListeners(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Sends `message` to every listener with SendMessageW; the list lock is not
    // held while sending, so a listener may (un)register from its handler.
    void PostMessageToListeners(UINT message, WPARAM wParam, LPARAM lParam);

    std::mutex listenerLock_;
    std::vector<HWND> listeners_;  // guarded by listenerLock_
};
