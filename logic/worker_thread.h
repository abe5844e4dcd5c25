#pragma once
// A worker thread whose join keeps serving the joining thread's windows.
//
// The account threads send listener messages synchronously (SendMessageW) to
// windows of the UI thread, and the UI thread is the one that stops them. A
// plain join would hang for ever while the worker waits inside such a send;
// Join waits for the end of the thread and meanwhile handles the messages that
// other threads send to the joining thread.

#include <windows.h>

#include <functional>
#include <thread>

class WorkerThread {
  public:
    WorkerThread();
    ~WorkerThread();  // joins a thread still running
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `body` on a new thread; an earlier thread must have been joined.
    // False (logged) when the thread cannot be created.
    bool Start(std::function<void()> body);
    bool Joinable() const { return thread_.joinable(); }
    void Join();

  private:
    std::thread thread_;
    HANDLE finished_ = nullptr;  // manual-reset event, set when the body has returned
};
