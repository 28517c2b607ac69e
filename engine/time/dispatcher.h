#pragma once
// Runs actions on the main thread. post() is safe from any thread; the frame
// loop drains the queue at the start of the next frame, in arrival order.
// Actions posted while draining wait for the frame after.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
 public:
  void post(std::function<void()> action);
  void drain();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
