/*
 * Hands actions from posting threads to the draining one by swapping the queue out under the lock;
 * actions run unlocked, so they may post.
 */
#include "engine/time/dispatcher.h"

namespace engine {

void Dispatcher::post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void Dispatcher::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& action : batch) action();
}

bool Dispatcher::empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace engine
