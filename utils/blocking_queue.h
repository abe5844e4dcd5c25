#pragma once
// First-in first-out hand-off between threads. Any number of producers and
// consumers; a pop waits at most once, so a consumer that wants to keep waiting
// (and test its stop flag between waits) calls Pop again.

#include <windows.h>

#include <deque>

template <typename T>
class BlockingQueue {
  public:
    BlockingQueue() {
        InitializeCriticalSection(&lock_);
        InitializeConditionVariable(&ready_);
    }
    ~BlockingQueue() { DeleteCriticalSection(&lock_); }
    BlockingQueue(const BlockingQueue&) = delete;
    BlockingQueue& operator=(const BlockingQueue&) = delete;

    void Push(const T& item) {
        EnterCriticalSection(&lock_);
        // The woken consumer resumes only after we leave, and then finds the item.
        WakeConditionVariable(&ready_);
        items_.push_back(item);
        LeaveCriticalSection(&lock_);
    }

    // Removes the oldest element into `out`; false when none arrives within
    // `wait_ms` (below 1: no wait at all). Sleeps at most once.
    bool Pop(T& out, int wait_ms) {
        EnterCriticalSection(&lock_);
        if (items_.empty()) {
            if (wait_ms < 1) {
                LeaveCriticalSection(&lock_);
                return false;
            }
            SleepConditionVariableCS(&ready_, &lock_, static_cast<DWORD>(wait_ms));
            if (items_.empty()) {
                LeaveCriticalSection(&lock_);
                return false;
            }
        }
        out = items_.front();
        items_.pop_front();
        LeaveCriticalSection(&lock_);
        return true;
    }

    int Size() {
        EnterCriticalSection(&lock_);
        const int n = static_cast<int>(items_.size());
        LeaveCriticalSection(&lock_);
        return n;
    }

    bool Empty() { return Size() <= 0; }

  private:
    std::deque<T> items_;
    CRITICAL_SECTION lock_;
    CONDITION_VARIABLE ready_;
};
