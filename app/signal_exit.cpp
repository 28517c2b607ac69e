/*
 * Ends the process on SIGINT or SIGTERM from a detached thread that waits for them. That thread
 * takes the wholeWork lock first and keeps it, then runs the registered cleanups in the order of
 * their registration and exits.
 */
#include "signal_exit.h"

#include <signal.h>
#include <unistd.h>

#include <map>
#include <thread>

namespace signal_exit {

namespace {

std::mutex& cleanupsLock() {
  static std::mutex m;
  return m;
}

std::map<int, std::function<void()>>& cleanups() {
  static std::map<int, std::function<void()>> all;
  return all;
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

std::mutex& wholeWork() {
  static std::mutex m;
  return m;
}

void install() {
  const sigset_t set = endingSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) return;
    // Whatever must be whole finishes first; nothing starts after this.
    wholeWork().lock();
    {
      std::lock_guard<std::mutex> lock(cleanupsLock());
      // A cleanup must not create or destroy a Cleanup: cleanupsLock is held here and is not
      // recursive.
      for (auto& [id, cleanup] : cleanups()) cleanup();
    }
    _exit(128 + sig);
  }).detach();
}

Cleanup::Cleanup(std::function<void()> cleanup) {
  static int next = 0;
  std::lock_guard<std::mutex> lock(cleanupsLock());
  id_ = ++next;
  cleanups()[id_] = std::move(cleanup);
}

Cleanup::~Cleanup() {
  // Waits while the signal thread runs the cleanups, so none is erased in mid-call.
  std::lock_guard<std::mutex> lock(cleanupsLock());
  cleanups().erase(id_);
}

}  // namespace signal_exit
