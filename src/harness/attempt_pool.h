#pragma once
// Runs attempts in worker processes: the parent parses the asset files once,
// then forks up to `jobs` workers that each run many attempts, every one in a
// fresh world with fresh settings and a fresh data folder of its own (made
// with mkdtemp and removed afterwards), so that results stay independent and
// the same setup always gives the same report. A worker that crashes costs
// only the attempt it was running (reported as a fault); the rest go on in a
// new worker. SIGINT or SIGTERM while the pool runs ends every worker at once
// and next() returns nothing, with interruptedBy() telling the signal.
//
//   AttemptPool pool(4);
//   int id = pool.submit(setup);
//   while (auto done = pool.next()) use(done->id, done->report);
#include <sys/types.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/attempt_runner.h"

struct PoolResult {
  int id = 0;
  AttemptReport report;
  std::string fault;  // non-empty: the attempt could not be run (a crashed or unstartable worker)
};

class AttemptPool {
 public:
  // `jobs` workers at most (at least one). `assetRoot` (empty: the built-in
  // folder) is parsed before the first worker starts, so every worker shares it.
  explicit AttemptPool(int jobs, std::filesystem::path assetRoot = {});
  ~AttemptPool();
  AttemptPool(const AttemptPool&) = delete;
  AttemptPool& operator=(const AttemptPool&) = delete;

  int jobs() const { return jobs_; }
  // Queues an attempt and returns its id (0, 1, 2, ... in submission order).
  // The setup's data folder and log sink are not used: each attempt gets a
  // fresh folder, and logs stay in the worker.
  int submit(const AttemptSetup& setup);
  // Called as each attempt ends, with the count ended and the count submitted.
  void onProgress(std::function<void(const PoolResult&, int done, int total)> progress) {
    progress_ = std::move(progress);
  }
  // The next attempt to end, in whatever order they end; nothing once every
  // submitted attempt has been returned, or when a signal ended the run.
  std::optional<PoolResult> next();
  // 0, or the signal (SIGINT, SIGTERM) that ended the run.
  int interruptedBy() const { return interrupted_; }
  // How workers are started (fork by default); lets a test make it fail.
  void useFork(pid_t (*forkProcess)()) { fork_ = forkProcess; }

 private:
  struct Sent {
    int id;
    std::filesystem::path dataDir;
  };
  struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    std::string received;
    // The attempt it runs first, then at most one more that waits in its
    // socket, so that it goes on without waiting for the parent between
    // attempts. Empty while idle.
    std::deque<Sent> sent;
  };
  bool startWorker();
  void dispatch(Worker& w);
  PoolResult finish(Worker& w, std::string line);
  void endWorker(Worker& w, bool kill);
  void endAll();

  int jobs_;
  std::filesystem::path assetRoot_;
  std::filesystem::path scratchRoot_;  // where the attempts' data folders are made
  bool preloaded_ = false;
  std::vector<std::string> requests_;  // by id
  std::deque<int> queue_;
  std::vector<Worker> workers_;
  std::deque<PoolResult> ready_;
  int done_ = 0;
  int interrupted_ = 0;
  pid_t (*fork_)() = nullptr;
  std::function<void(const PoolResult&, int, int)> progress_;
};
