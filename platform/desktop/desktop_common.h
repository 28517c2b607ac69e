#pragma once
// Small pieces the desktop plugin's classes share.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/native_bridge.h"

namespace desktop {

// Writes "desktop: " + line ("web: " in the browser build) to the log of the running world (main thread only;
// on a thread without a world the line is dropped).
void log(const std::string& line);

// Threads on which an object answers its callbacks, joined when it is destroyed.
// Declare it as the object's last member so it ends before what the threads use.
// The browser build has no threads: there the answer is given at once, and
// the proxy still hands it to the main-thread dispatcher, as from a thread.
class AnswerThreads {
 public:
#ifdef __EMSCRIPTEN__
  void start(std::function<void()> work) { work(); }
#else
  AnswerThreads() = default;
  AnswerThreads(const AnswerThreads&) = delete;
  AnswerThreads& operator=(const AnswerThreads&) = delete;
  ~AnswerThreads() {
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }
  void start(std::function<void()> work) { threads_.emplace_back(std::move(work)); }

 private:
  std::vector<std::thread> threads_;
#endif
};

// The data folder of an activity argument; empty when it is not an activity.
std::filesystem::path activityDataDir(const engine::NativeObjectRef& activity);

}  // namespace desktop
