#pragma once
// Work taken off the caller's thread by one long-lived thread of the process,
// instead of a thread made and joined for each piece of work (a thread costs
// far more than the small answers and file writes that use this).
//
//   engine::BackgroundTasks tasks_;            // the owner's last member
//   tasks_.post([callback] { callback->call("onDone", {}); });
//
// Tasks of the whole process run one at a time, in the order posted. An
// owner's destructor waits until each task it posted has run, so nothing of
// it runs after the owner is gone; declare it after what the tasks use. A
// task must not wait for another posted task (there is one thread).
//
// The thread starts with the first task and is never stopped: idle, it only
// waits. A child forked while it runs has no such thread: there the state
// inherited from the parent is left behind untouched (its lock may be held),
// the parent's tasks count as done (they are the parent's to run), and a new
// thread starts with the child's first task. Without threads (the browser
// build, or none to be had) a task runs at once on the caller's thread.
#include <functional>
#include <memory>

namespace engine {

class BackgroundTasks {
 public:
  BackgroundTasks();
  // Waits for the tasks posted through this owner (see wait()).
  ~BackgroundTasks();
  BackgroundTasks(const BackgroundTasks&) = delete;
  BackgroundTasks& operator=(const BackgroundTasks&) = delete;

  void post(std::function<void()> task);
  // Returns once every task posted through this owner has run. On the
  // process's task thread itself (a task that ends its owner) the owner's
  // tasks still queued run here first, and the one running is not waited for.
  void wait();

  struct Group;

 private:
  std::shared_ptr<Group> group_;
};

}  // namespace engine
