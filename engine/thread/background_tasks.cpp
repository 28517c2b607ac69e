#include "engine/thread/background_tasks.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct BackgroundTasks::Group {
  const pid_t process = getpid();
  std::mutex mutex;
  std::condition_variable allDone;
  size_t pending = 0;  // posted and not yet run to the end
};

namespace {

using Group = BackgroundTasks::Group;

struct Task {
  std::shared_ptr<Group> group;
  std::function<void()> work;
};

void finish(Group& group) {
  std::lock_guard lock(group.mutex);
  if (--group.pending == 0) group.allDone.notify_all();
}

// Runs `task` and tells its owner; the task's captures go before the owner
// hears of it, so that none of them outlives the owner.
void runTask(Task& task) {
  task.work();
  task.work = nullptr;
  finish(*task.group);
}

#ifndef __EMSCRIPTEN__

struct Worker {
  const pid_t process = getpid();
  Worker* inherited = nullptr;  // a forked parent's, kept reachable and never touched
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Task> queue;
  bool started = false;
};

std::atomic<Worker*> g_worker{nullptr};  // never freed: the thread may run until exit
thread_local bool t_onWorkerThread = false;

// The worker of this process, made on first use (again in a forked child).
Worker& worker() {
  Worker* current = g_worker.load();
  while (!current || current->process != getpid()) {
    auto* made = new Worker;
    made->inherited = current;
    if (g_worker.compare_exchange_strong(current, made)) return *made;
    delete made;  // another thread made it first; `current` is now that one
  }
  return *current;
}

[[noreturn]] void workLoop(Worker* w) {
  t_onWorkerThread = true;
  std::unique_lock lock(w->mutex);
  for (;;) {
    w->wake.wait(lock, [w] { return !w->queue.empty(); });
    Task task = std::move(w->queue.front());
    w->queue.pop_front();
    lock.unlock();
    runTask(task);
    task = {};
    lock.lock();
  }
}

#endif

}  // namespace

BackgroundTasks::BackgroundTasks() : group_(std::make_shared<Group>()) {}

BackgroundTasks::~BackgroundTasks() { wait(); }

void BackgroundTasks::post(std::function<void()> task) {
  // Inherited through fork: the parent's tasks are not in this process.
  if (group_->process != getpid()) group_ = std::make_shared<Group>();
  {
    std::lock_guard lock(group_->mutex);
    ++group_->pending;
  }
  Task queued{group_, std::move(task)};
#ifndef __EMSCRIPTEN__
  Worker& w = worker();
  bool handedOver = false;
  {
    std::lock_guard lock(w.mutex);
    try {
      if (!w.started) {
        std::thread(workLoop, &w).detach();
        w.started = true;
      }
      w.queue.push_back(std::move(queued));
      handedOver = true;
    } catch (const std::system_error&) {
      // No thread to be had: run here, below.
    }
  }
  if (handedOver) {
    w.wake.notify_one();
    return;
  }
#endif
  runTask(queued);
}

void BackgroundTasks::wait() {
  if (group_->process != getpid()) return;  // nothing of this process was posted
#ifndef __EMSCRIPTEN__
  if (t_onWorkerThread) {
    std::vector<Task> mine;
    Worker& w = worker();
    {
      std::lock_guard lock(w.mutex);
      for (auto it = w.queue.begin(); it != w.queue.end();) {
        if (it->group == group_) {
          mine.push_back(std::move(*it));
          it = w.queue.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (Task& task : mine) runTask(task);
    return;
  }
#endif
  std::unique_lock lock(group_->mutex);
  group_->allDone.wait(lock, [this] { return group_->pending == 0; });
}

}  // namespace engine
