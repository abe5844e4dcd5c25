#include "utils/blocking_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "utils/sm_singleton.h"

namespace {

TEST(BlockingQueue, FreshQueueIsEmpty) {
    BlockingQueue<int> q;
    EXPECT_EQ(q.Size(), 0);
    EXPECT_TRUE(q.Empty());
    q.Push(1);
    EXPECT_EQ(q.Size(), 1);
    EXPECT_FALSE(q.Empty());
}

// Pushes one element after a pause, from another thread.
class LatePusher {
  public:
    LatePusher(BlockingQueue<int>& q, int value, int after_ms)
        : thread_([&q, value, after_ms] {
              std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
              q.Push(value);
          }) {}
    ~LatePusher() { thread_.join(); }

  private:
    std::thread thread_;
};

TEST(BlockingQueue, ZeroAndNegativeWaitsDoNotSleep) {
    // A negative wait must not turn into an endless one: had Pop slept, the
    // late push would have woken it with an element.
    for (int wait : {0, -1, -1000}) {
        BlockingQueue<int> q;
        LatePusher pusher(q, 1, 300);
        int out = 7;
        EXPECT_FALSE(q.Pop(out, wait)) << "wait " << wait;
        EXPECT_EQ(out, 7) << "a failed pop must leave the output alone";
    }
    BlockingQueue<int> q;
    q.Push(3);
    int out = 0;
    EXPECT_TRUE(q.Pop(out, 0));
    EXPECT_EQ(out, 3);
}

TEST(BlockingQueue, EmptyPopSleepsOnlyOnce) {
    // The wait ends long before the push: one sleep, then false; the element
    // is there for the next pop.
    BlockingQueue<int> q;
    int out = 0;
    {
        LatePusher pusher(q, 5, 1000);
        EXPECT_FALSE(q.Pop(out, 20));
    }
    EXPECT_TRUE(q.Pop(out, 0));
    EXPECT_EQ(out, 5);
}

TEST(BlockingQueue, PopIsWokenByPush) {
    BlockingQueue<int> q;
    std::thread producer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        q.Push(42);
    });
    int out = 0;
    // A generous wait: returning true proves the push ended the sleep.
    EXPECT_TRUE(q.Pop(out, 30000));
    EXPECT_EQ(out, 42);
    producer.join();
}

TEST(BlockingQueue, OrderIsKeptPerProducerAcrossThreads) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 2000;
    BlockingQueue<int> q;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&q, p] {
            for (int i = 0; i < kPerProducer; ++i) q.Push(p * kPerProducer + i);
        });
    }
    std::vector<int> next(kProducers, 0);
    int received = 0;
    while (received < kProducers * kPerProducer) {
        int v = 0;
        if (!q.Pop(v, 1000)) continue;
        const int p = v / kPerProducer;
        ASSERT_EQ(v % kPerProducer, next[p]) << "producer " << p << " out of order";
        ++next[p];
        ++received;
    }
    for (auto& t : producers) t.join();
    EXPECT_TRUE(q.Empty());
}

TEST(BlockingQueue, SingleProducerOrderIsFifo) {
    BlockingQueue<std::string> q;
    for (const char* s : {"a", "b", "c"}) q.Push(s);
    std::string out;
    for (const char* s : {"a", "b", "c"}) {
        ASSERT_TRUE(q.Pop(out, 0));
        EXPECT_EQ(out, s);
    }
}

TEST(BlockingQueue, WaitPopSleepsUntilAPushHowEverLate) {
    // No time limit: the element pushed after a pause is what ends the wait.
    BlockingQueue<int> q;
    int out = 0;
    {
        LatePusher pusher(q, 9, 200);
        EXPECT_TRUE(q.WaitPop(out));
    }
    EXPECT_EQ(out, 9);
    EXPECT_TRUE(q.Empty());
}

TEST(BlockingQueue, CloseWakesEveryWaiterAndKeepsWhatWasQueued) {
    BlockingQueue<int> q;
    std::atomic<int> ended{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            int out = 0;
            if (!q.WaitPop(out)) ++ended;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let them sleep
    q.Close();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(ended.load(), 3);
    // Queued before or after the close, elements are still handed out; then false.
    q.Push(1);
    q.Push(2);
    int out = 0;
    EXPECT_TRUE(q.WaitPop(out));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(q.WaitPop(out));
    EXPECT_EQ(out, 2);
    EXPECT_FALSE(q.WaitPop(out));
    EXPECT_EQ(out, 2) << "a failed pop must leave the output alone";
    // Reopened, an empty queue makes WaitPop sleep again until a push.
    q.Reopen();
    LatePusher pusher(q, 3, 100);
    EXPECT_TRUE(q.WaitPop(out));
    EXPECT_EQ(out, 3);
}

struct Counted : sm::Singleton<Counted> {
    Counted() {
        ++constructions;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // widen the race
    }
    static std::atomic<int> constructions;
};
std::atomic<int> Counted::constructions{0};

TEST(Singleton, ConcurrentFirstUseBuildsOnce) {
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = sm::Singleton<Counted>::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::constructions.load(), 1);
    for (Counted* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

}  // namespace
