#pragma once
// Owns a kernel handle (file, snapshot, event) and closes it once. Both null
// and INVALID_HANDLE_VALUE mean "none", as the creating calls report failure
// with either.

#include <windows.h>

namespace sm {

class ScopedHandle {
  public:
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() {
        if (valid()) CloseHandle(handle_);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

}  // namespace sm
