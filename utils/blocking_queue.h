#pragma once
// First-in first-out hand-off between threads. Any number of producers and
// consumers; a pop waits at most once, so a consumer that wants to keep waiting
// (and test its stop flag between waits) calls Pop again. A consumer that
// should sleep until there is work uses WaitPop, and its owner ends the wait
// with Close.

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

    // Removes the oldest element into `out`, sleeping for as long as the
    // queue is empty and open; false once it is closed and empty (elements
    // pushed before the close are still handed out).
    bool WaitPop(T& out) {
        EnterCriticalSection(&lock_);
        while (items_.empty() && !closed_) SleepConditionVariableCS(&ready_, &lock_, INFINITE);
        const bool got = !items_.empty();
        if (got) {
            out = items_.front();
            items_.pop_front();
        }
        LeaveCriticalSection(&lock_);
        return got;
    }

    // Wakes every WaitPop; those that find the queue empty return false.
    void Close() {
        EnterCriticalSection(&lock_);
        closed_ = true;
        WakeAllConditionVariable(&ready_);
        LeaveCriticalSection(&lock_);
    }

    // Makes WaitPop sleep on an empty queue again.
    void Reopen() {
        EnterCriticalSection(&lock_);
        closed_ = false;
        LeaveCriticalSection(&lock_);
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
    bool closed_ = false;
    CRITICAL_SECTION lock_;
    CONDITION_VARIABLE ready_;
};
