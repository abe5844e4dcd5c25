// ReplyTarget on a real window: a payload posted while the window is there
// arrives once; one posted after the window was detached is freed by the
// poster; one still queued when the window is destroyed is freed by the
// drain. Every payload is freed exactly once, and a pending quit survives the
// drain.

#include "ui/reply_target.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

constexpr UINT kReply = WM_USER + 300;

struct Payload {
    static int live;
    static int made;
    Payload() {
        ++live;
        ++made;
    }
    ~Payload() { --live; }
};
int Payload::live = 0;
int Payload::made = 0;

class Receiver {
  public:
    Receiver() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Receiver::WndProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"sunmere_reply_target_test";
        ::RegisterClassW(&wc);
        hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
        target_ = std::make_shared<ReplyTarget<Payload>>(hwnd_);
    }
    ~Receiver() {
        if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    }
    HWND hwnd() const { return hwnd_; }
    std::shared_ptr<ReplyTarget<Payload>> target() const { return target_; }
    int received = 0;
    int drained = 0;

  private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Receiver*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        } else if (msg == kReply && self) {
            delete reinterpret_cast<Payload*>(lParam);
            ++self->received;
            return 0;
        } else if (msg == WM_DESTROY && self) {
            self->drained = self->target_->DetachAndDrain(kReply);
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    HWND hwnd_ = nullptr;
    std::shared_ptr<ReplyTarget<Payload>> target_;
};

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

// Posts one payload from another thread, as the HTTP client's response thread does.
bool PostFromThread(const std::shared_ptr<ReplyTarget<Payload>>& target) {
    bool posted = false;
    std::thread worker([&] { posted = target->Post(kReply, 1, std::make_unique<Payload>()); });
    worker.join();
    return posted;
}

TEST(ReplyTarget, EveryPayloadIsFreedExactlyOnce) {
    const int madeBefore = Payload::made;
    {
        Receiver live;
        ASSERT_NE(live.hwnd(), nullptr);
        EXPECT_TRUE(PostFromThread(live.target()));
        Pump();
        EXPECT_EQ(live.received, 1);

        // Queued, never dispatched: the window's destruction drains them.
        EXPECT_TRUE(PostFromThread(live.target()));
        EXPECT_TRUE(PostFromThread(live.target()));
        auto target = live.target();
        ::DestroyWindow(live.hwnd());
        EXPECT_EQ(live.drained, 2);
        EXPECT_EQ(live.received, 1);

        // After the window: the poster frees it.
        EXPECT_FALSE(PostFromThread(target));
        Pump();
        EXPECT_EQ(live.received, 1);
    }
    EXPECT_EQ(Payload::made - madeBefore, 4);
    EXPECT_EQ(Payload::live, 0);
}

// The program is ending while the window goes (the tray's exit with a page
// open): the drain frees the replies and leaves the quit to the message loop.
TEST(ReplyTarget, DrainLeavesAPendingQuitToTheMessageLoop) {
    const int madeBefore = Payload::made;
    {
        Receiver live;
        ASSERT_NE(live.hwnd(), nullptr);
        EXPECT_TRUE(PostFromThread(live.target()));
        ::PostQuitMessage(7);
        ::DestroyWindow(live.hwnd());
        EXPECT_EQ(live.drained, 1);
    }
    EXPECT_EQ(Payload::made - madeBefore, 1);
    EXPECT_EQ(Payload::live, 0);
    MSG msg{};
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
