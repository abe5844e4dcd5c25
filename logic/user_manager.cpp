#include "logic/user_manager.h"

#include <algorithm>

#include "utils/sm_log.h"

void UserManager::AddListener(HWND wnd) {
    if (wnd == nullptr) {
        SM_LOG_WARN("wnd is invalid");
        return;
    }
    std::lock_guard<std::mutex> lock(listenerLock_);
    if (std::find(listeners_.begin(), listeners_.end(), wnd) != listeners_.end()) {
        SM_LOG_WARN("wnd {} is already a listener", static_cast<void*>(wnd));
        return;
    }
    listeners_.push_back(wnd);
}

void UserManager::RemoveListener(HWND wnd) {
    if (wnd == nullptr) {
        SM_LOG_WARN("wnd is invalid");
        return;
    }
    std::lock_guard<std::mutex> lock(listenerLock_);
    const auto it = std::find(listeners_.begin(), listeners_.end(), wnd);
    if (it == listeners_.end()) {
        SM_LOG_WARN("wnd {} is not a listener", static_cast<void*>(wnd));
        return;
    }
    listeners_.erase(it);
}

void UserManager::ClearListeners() {
    std::lock_guard<std::mutex> lock(listenerLock_);
    listeners_.clear();
}

void UserManager::NotifyListeners(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageToListeners(message, wParam, lParam);
}

void UserManager::PostMessageToListeners(UINT message, WPARAM wParam, LPARAM lParam) {
    std::vector<HWND> listeners;
    {
        std::lock_guard<std::mutex> lock(listenerLock_);
        listeners = listeners_;
    }
    for (HWND wnd : listeners) {
        // The receivers answer 0, so a failed delivery shows only in the last error.
        SetLastError(ERROR_SUCCESS);
        const LRESULT result = SendMessageW(wnd, message, wParam, lParam);
        const DWORD error = GetLastError();
        if (result != 0 || error == ERROR_SUCCESS) continue;
        if (error == ERROR_NOT_ENOUGH_QUOTA) {
            SM_LOG_ERROR("PostMessage failed, no enough quota");
        } else {
            SM_LOG_ERROR("PostMessage failed, last error {}", error);
        }
    }
}
