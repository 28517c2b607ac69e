// The process's one task thread: order, owners that wait, an owner ended by
// its own task, and a child forked while the thread is busy.
#include "engine/thread/background_tasks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using engine::BackgroundTasks;

TEST(BackgroundTasksTest, TasksRunOffTheCallerInOrderAndTheOwnerWaitsForThemAll) {
  std::mutex m;
  std::vector<int> order;
  std::thread::id ranOn;
  {
    BackgroundTasks tasks;
    // The first is slow: a destructor that did not wait would end before it.
    tasks.post([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::lock_guard lock(m);
      order.push_back(1);
      ranOn = std::this_thread::get_id();
    });
    for (int i = 2; i <= 5; ++i) tasks.post([&, i] {
      std::lock_guard lock(m);
      order.push_back(i);
    });
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_NE(ranOn, std::this_thread::get_id());

  // Two owners share the one thread: a second owner's wait covers its own tasks.
  std::thread::id second;
  BackgroundTasks other;
  other.post([&] { second = std::this_thread::get_id(); });
  other.wait();
  EXPECT_EQ(second, ranOn);
}

TEST(BackgroundTasksTest, ATaskThatEndsItsOwnerRunsTheOwnersQueuedTasksFirstInsteadOfHanging) {
  std::atomic<bool> release{false};
  std::atomic<int> ranAfter{0};
  auto owner = std::make_shared<std::unique_ptr<BackgroundTasks>>(std::make_unique<BackgroundTasks>());
  BackgroundTasks* tasks = owner->get();
  tasks->post([owner, &release] {
    while (!release) std::this_thread::yield();
    owner->reset();  // the owner goes on its own task thread
  });
  tasks->post([&ranAfter] { ++ranAfter; });
  owner.reset();
  release = true;
  BackgroundTasks probe;  // queued behind both: once it has run, so have they
  probe.post([] {});
  probe.wait();
  EXPECT_EQ(ranAfter, 1);
}

TEST(BackgroundTasksTest, AChildForkedWhileTheThreadIsBusyRunsItsOwnTasksWithoutWaitingForTheParents) {
  std::atomic<bool> busy{false}, release{false};
  BackgroundTasks parent;
  parent.post([&busy, &release] {
    busy = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // Forked once the thread is in the task: not while it starts, when it may
  // hold the allocator's lock under a sanitizer.
  while (!busy) std::this_thread::yield();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(20);  // a child waiting on the parent's thread dies here instead of hanging
    parent.wait();  // the parent's task is the parent's to run
    std::thread::id ranOn;
    {
      BackgroundTasks child;
      child.post([&] { ranOn = std::this_thread::get_id(); });
    }
    _exit(ranOn != std::thread::id() && ranOn != std::this_thread::get_id() ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  release = true;
  parent.wait();
  ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
