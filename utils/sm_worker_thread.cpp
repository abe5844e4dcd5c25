/*
 * Pairs a std::thread with a manual-reset event that the thread's wrapper sets once the body
 * returns. Join can then wait on that event with MsgWaitForMultipleObjects, letting sent messages
 * be handled, before it calls join. Start resets the event for each run, and the destructor joins
 * before closing the handle.
 */
#include "utils/sm_worker_thread.h"

#include <system_error>
#include <utility>

#include "utils/sm_log.h"

namespace sm {

WorkerThread::WorkerThread() {
    finished_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!finished_) SM_LOG_ERROR("CreateEventW failed, last error {}", GetLastError());
}

WorkerThread::~WorkerThread() {
    Join();
    if (finished_) CloseHandle(finished_);
}

bool WorkerThread::Start(std::function<void()> body) {
    if (thread_.joinable()) {
        SM_LOG_ERROR("the previous thread has not been joined");
        return false;
    }
    // The event is cleared so that Join does not take the previous run's signal as this run's end.
    if (finished_) ResetEvent(finished_);
    try {
        thread_ = std::thread([this, body = std::move(body)] {
            body();
            if (finished_) SetEvent(finished_);
        });
    } catch (const std::system_error& e) {
        SM_LOG_ERROR("create thread failed, {}", e.what());
        return false;
    }
    return true;
}

void WorkerThread::Join() {
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) {
        SM_LOG_ERROR("a thread cannot join itself");
        return;
    }
    // Without an event, when creation failed, this falls straight through to a plain join.
    while (finished_) {
        // Serve what is already waiting first: the wait below wakes only for
        // messages sent after the last look at the queue.
        MSG msg;
        // Peeking with PM_QS_SENDMESSAGE delivers the already pending sent messages as a side
        // effect.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const DWORD r = MsgWaitForMultipleObjects(1, &finished_, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) break;
        // WAIT_OBJECT_0 + 1 means a sent message arrived. The loop goes round to deliver it and
        // wait again.
        if (r != WAIT_OBJECT_0 + 1) {
            SM_LOG_ERROR("MsgWaitForMultipleObjects failed with {}, last error {}", r, GetLastError());
            break;
        }
    }
    thread_.join();
}

}  // namespace sm
