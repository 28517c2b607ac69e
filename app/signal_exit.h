#pragma once
// Ctrl-C and SIGTERM end a long command at once, with status 128 + the
// signal (130, 143), instead of waiting for a frame loop to notice.
//
// install() blocks both signals in the calling thread, and so in every thread
// started after it, and waits for them on a thread of its own. On a signal it
// runs the cleanups registered at that moment (a scratch folder, a half
// written file) and ends the process. Call it before anything starts a thread.
#include <functional>
#include <mutex>

namespace signal_exit {

void install();

// Runs `cleanup` before a signal's exit while the guard lives.
class Cleanup {
 public:
  explicit Cleanup(std::function<void()> cleanup);
  ~Cleanup();
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;

 private:
  int id_;
};

// Held around work that must be finished or not started when the process
// ends (writing and renaming an output file): a signal waits for it.
std::mutex& wholeWork();

}  // namespace signal_exit
