/*
 * Tests UserManager's list of listener windows and how it delivers messages to them. Each
 * UiThreadWindow runs on its own thread and records what it receives, so a test can check the
 * thread and whether SendMessage delivered it. Adding a duplicate, removing an absent window and
 * passing a null handle are each logged and leave the list unchanged. NotifyListeners goes through
 * the windows without holding the list during each send, logs a failed delivery and goes on to the
 * next window. Between Open and Close, an HTTP reply with a scripted code reaches listeners as
 * WM_USER_NEED_LOGIN.
 */
#include "logic/user_manager.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/log_capture.h"
#include "tests/support/standin.h"
#include "tests/support/ui_thread_window.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"

namespace {

using sm_test::LogCapture;
using sm_test::UiThreadWindow;

// Formats a handle the way the manager's log lines print it, so the expected texts match.
std::string HandleText(HWND wnd) { return fmt::format("{}", static_cast<void*>(wnd)); }

TEST(UserManager, MessageReachesEveryListenerOnceThroughSendMessage) {
    UserManager manager;
    UiThreadWindow first;
    UiThreadWindow second;
    LogCapture log;
    manager.AddListener(first.Hwnd());
    manager.AddListener(second.Hwnd());
    // The duplicate add is only logged; the single received message per window below shows the
    // window was not added twice.
    manager.AddListener(first.Hwnd());
    EXPECT_EQ(log.Count("wnd " + HandleText(first.Hwnd()) + " is already a listener"), 1);

    int payload = 7;
    manager.NotifyListeners(WM_USER_LOGOUT, 0, reinterpret_cast<LPARAM>(&payload));
    // The send is synchronous: both windows have handled the message now.
    for (const UiThreadWindow* wnd : {&first, &second}) {
        const auto received = wnd->Received();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].message, WM_USER_LOGOUT);
        EXPECT_EQ(received[0].wParam, 0u);
        EXPECT_EQ(received[0].lParam, reinterpret_cast<LPARAM>(&payload));
        // The message is handled on the window's own thread, not the thread that called
        // NotifyListeners.
        EXPECT_EQ(received[0].thread, wnd->ThreadId());
        EXPECT_TRUE(received[0].fromSend);
    }
}

TEST(UserManager, RemoveAndClearStopDelivery) {
    UserManager manager;
    UiThreadWindow first;
    UiThreadWindow second;
    LogCapture log;
    manager.AddListener(first.Hwnd());
    manager.AddListener(second.Hwnd());
    manager.RemoveListener(first.Hwnd());
    // Removing an already removed window logs once and changes nothing.
    manager.RemoveListener(first.Hwnd());
    EXPECT_EQ(log.Count("wnd " + HandleText(first.Hwnd()) + " is not a listener"), 1);
    manager.NotifyListeners(WM_USER_NEED_LOGIN, 0, 0);
    EXPECT_EQ(first.Count(WM_USER_NEED_LOGIN), 0);
    EXPECT_EQ(second.Count(WM_USER_NEED_LOGIN), 1);

    manager.ClearListeners();
    manager.NotifyListeners(WM_USER_NEED_LOGIN, 0, 0);
    // The count stays at 1 because ClearListeners left no window to send to.
    EXPECT_EQ(second.Count(WM_USER_NEED_LOGIN), 1);
}

TEST(UserManager, NullHandleIsRefused) {
    UserManager manager;
    LogCapture log;
    manager.AddListener(nullptr);
    manager.RemoveListener(nullptr);
    EXPECT_EQ(log.Count("wnd is invalid"), 2);
    manager.NotifyListeners(WM_USER_NEED_LOGIN, 0, 0);
    // Only the two refusal lines are logged, so the notify found no null handle to send to.
    EXPECT_EQ(log.Lines().size(), 2u) << "a null handle must not have been added and sent to";
}

TEST(UserManager, ListenerMayChangeTheListWhileHandlingAMessage) {
    // A listener that unregisters itself from its handler: this only returns
    // when the list is not locked during the send.
    UserManager manager;
    // The handler captures self by reference and is constructed before the window exists, so self
    // is filled in right after.
    UiThreadWindow* self = nullptr;
    UiThreadWindow other;
    auto wnd = std::make_unique<UiThreadWindow>([&](const sm_test::ReceivedMessage&) {
        manager.RemoveListener(self->Hwnd());
        manager.AddListener(other.Hwnd());
    });
    self = wnd.get();
    manager.AddListener(wnd->Hwnd());
    manager.NotifyListeners(WM_USER_NEED_LOGIN, 0, 0);
    EXPECT_EQ(wnd->Count(WM_USER_NEED_LOGIN), 1);
    EXPECT_EQ(other.Count(WM_USER_NEED_LOGIN), 0) << "a listener added during a send gets the next message only";
    manager.NotifyListeners(WM_USER_NEED_LOGIN, 0, 0);
    // The window removed itself during the first send, so only the window it added receives the
    // second.
    EXPECT_EQ(wnd->Count(WM_USER_NEED_LOGIN), 1);
    EXPECT_EQ(other.Count(WM_USER_NEED_LOGIN), 1);
}

TEST(UserManager, FailedDeliveryIsLoggedAndLaterListenersAreServed) {
    UserManager manager;
    UiThreadWindow live;
    HWND gone = nullptr;
    {
        // The window is destroyed when this scope ends, leaving a stale handle in gone.
        UiThreadWindow closed;
        gone = closed.Hwnd();
    }
    ASSERT_FALSE(IsWindow(gone));
    manager.AddListener(gone);
    manager.AddListener(live.Hwnd());
    LogCapture log;
    manager.NotifyListeners(WM_USER_NEED_LOGIN, 0, 0);
    // The failure is logged with the Win32 error for an invalid handle, and the next listener is
    // still served.
    EXPECT_EQ(log.Count(fmt::format("PostMessage failed, last error {}", ERROR_INVALID_WINDOW_HANDLE)), 1);
    EXPECT_EQ(live.Count(WM_USER_NEED_LOGIN), 1);
}

TEST(UserManager, OpenManagerHearsOfASignInElsewhereBeforeTheRequestReturns) {
    // As at start-up: libcurl initialised, the HTTP client used from any thread.
    curl_global_init(CURL_GLOBAL_ALL);
    ASSERT_TRUE(sm_test::StandInReset());
    // Every /api request returns code 10505 in an otherwise successful reply.
    ASSERT_TRUE(sm_test::StandInScript({{"path", "/api"}, {"json", {{"code", 10505}, {"msg", "elsewhere"}}}}));
    auto checkedGet = [] {
        std::string error;
        int status = 0;
        std::string response;
        return sm::Singleton<sm::Http>::Instance()->GetSync(error, status, response, sm_test::StandInUrl() + "/api", {},
                                                            -1, true);
    };
    UserManager manager;
    UiThreadWindow listener;
    manager.AddListener(listener.Hwnd());
    // The request itself succeeds either way; only the listener's count shows whether a handler
    // reacted.
    EXPECT_TRUE(checkedGet());
    EXPECT_EQ(listener.Count(WM_USER_NEED_LOGIN), 0) << "a manager that is not open installs nothing";

    ASSERT_TRUE(manager.Open());
    EXPECT_TRUE(checkedGet());
    const auto received = listener.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_USER_NEED_LOGIN);
    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].lParam, 0);
    // The notice arrives through SendMessage, so it has been handled before GetSync returns.
    EXPECT_TRUE(received[0].fromSend);

    manager.Close();
    // The listener is added again after Close, so a missing message can only mean the handler is
    // gone.
    manager.AddListener(listener.Hwnd());
    EXPECT_TRUE(checkedGet());
    EXPECT_EQ(listener.Count(WM_USER_NEED_LOGIN), 1) << "Close removes the handler";
    // Pairs with curl_global_init at the start of this test.
    curl_global_cleanup();
}

}  // namespace
