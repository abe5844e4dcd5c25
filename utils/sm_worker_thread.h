#pragma once
// A worker thread whose join keeps serving the joining thread's windows.
//
// Workers send messages synchronously (SendMessageW) to windows of the UI
// thread: the account threads their listener messages, the engine its results,
// the HTTP client its "signed in elsewhere" notice. The UI thread is also the
// one that stops them, and a plain join would hang for ever while the worker
// waits inside such a send. Join waits for the end of the thread and meanwhile
// handles the messages that other threads send to the joining thread.

#include <windows.h>

#include <functional>
#include <thread>

namespace sm {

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
    // Returns once the thread has ended; nothing happens when none runs, or
    // when the thread would join itself (logged).
    void Join();

  private:
    std::thread thread_;
    HANDLE finished_ = nullptr;  // manual-reset event, set when the body has returned
};

}  // namespace sm
