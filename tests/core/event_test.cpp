// Event<Args...>: subscription by token, atomic replacement of the handler list.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sdk/base/event.h"

namespace {

// Exercises an event whose handlers are added for a token and removed by it, in a single thread,
// from inside a running call, and from several threads at once. Token 0 belongs to the built-in
// do-nothing handler, which can't be removed and isn't counted as a subscriber.
TEST(EventTest, RaisesEverySubscriberUntilRemoved) {
  Event<int> event;
  event.invoke(1);  // holds a do-nothing handler: raising an unsubscribed event is fine
  std::vector<int> a, b;
  auto ta = event.add([&](int v) { a.push_back(v); });
  auto tb = event.add([&](int v) { b.push_back(v); });
  EXPECT_NE(ta, tb);
  event.invoke(2);
  EXPECT_TRUE(event.remove(ta));
  EXPECT_FALSE(event.remove(ta)) << "a token is removed once";
  EXPECT_FALSE(event.remove(0)) << "the do-nothing handler stays";
  event.invoke(3);
  EXPECT_EQ(a, (std::vector<int>{2}));
  EXPECT_EQ(b, (std::vector<int>{2, 3}));
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(EventTest, HandlerThatUnsubscribesDuringInvokeLeavesTheRunningListIntact) {
  Event<> event;
  int later = 0;
  // Declared before the add and captured by reference, because the token exists only once add has
  // returned.
  Event<>::Token self = 0;
  self = event.add([&] { event.remove(self); });
  event.add([&] { ++later; });
  event.invoke();
  event.invoke();
  // The first invoke still reaches this handler although the one before it has just removed
  // itself, so two invokes give 2.
  EXPECT_EQ(later, 2);
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(EventTest, ConcurrentSubscriptionsAreNeverLost) {
  Event<> event;
  constexpr int kThreads = 8, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        event.remove(event.add([] {}));  // churn alongside the others
        event.add([] {});
      }
    });
  // All threads must finish before counting. Each leaves 200 handlers behind, so 8 threads leave
  // 1600.
  for (auto& t : threads) t.join();
  EXPECT_EQ(event.subscriberCount(), static_cast<size_t>(kThreads * kEach));
}

}  // namespace
