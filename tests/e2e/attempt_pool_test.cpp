// The pool of attempt workers: many attempts per worker, each independent of
// the ones before it, faults reported per attempt.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/assets/stroke_file.h"
#include "harness/attempt_pool.h"
#include "harness/run_state.h"
#include "core/object_pooling.h"
#include "sdk/ads/my_ads_helper_bridge.h"
#include "sdk/services/sdk_manager.h"
#include "support/temp_dir.h"
#include "ui/main_ui.h"
#include "ui/tutorial_ui.h"

namespace {

namespace fs = std::filesystem;

AttemptSetup levelWithSolution(int level) {
  AttemptSetup s;
  s.level = level;
  s.maxSeconds = 30;
  s.stroke = engine::loadStrokeFile(fs::path(DRAWGUARD_ASSET_DIR) / "solutions" / ("Level " + std::to_string(level) + ".json"));
  return s;
}

AttemptSetup levelWithFarStroke(int level) {
  AttemptSetup s = levelWithSolution(level);
  s.stroke = farStroke();
  return s;
}

int shippedLevelCount() {
  int n = 0;
  while (fs::exists(fs::path(DRAWGUARD_ASSET_DIR) / "Level" / ("Level " + std::to_string(n + 1) + ".json"))) ++n;
  return n;
}

// Every report of a pool, by attempt id.
std::map<int, PoolResult> drain(AttemptPool& pool) {
  std::map<int, PoolResult> results;
  while (auto r = pool.next()) results[r->id] = *r;
  return results;
}

TEST(AttemptPool, ManyAttemptsInOneWorkerGiveTheReportsOfFreshRuns) {
  // One worker runs everything in turn: level 2 must come out the same after
  // level 1 and a faulty attempt as it does first, and as runAttempt gives it.
  AttemptPool pool(1);
  const int first = pool.submit(levelWithSolution(2));
  pool.submit(levelWithSolution(1));
  AttemptSetup missing;
  missing.level = 999;
  const int faulty = pool.submit(missing);
  const int again = pool.submit(levelWithSolution(2));
  std::map<int, PoolResult> results;
  int progressCalls = 0;
  pool.onProgress([&](const PoolResult&, int done, int total) {
    ++progressCalls;
    EXPECT_EQ(total, 4);
    EXPECT_EQ(done, progressCalls);
  });
  while (auto r = pool.next()) results[r->id] = *r;
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(progressCalls, 4);
  EXPECT_EQ(pool.interruptedBy(), 0);

  EXPECT_TRUE(results[faulty].fault.empty());
  EXPECT_FALSE(results[faulty].report.ok()) << "a level that does not exist is an asset fault";

  AttemptSetup fresh = levelWithSolution(2);
  fresh.dataDir = fs::temp_directory_path() / ("drawguard-pool-test-" + std::to_string(getpid()));
  fs::create_directories(fresh.dataDir);
  const AttemptReport direct = runAttempt(fresh);
  fs::remove_all(fresh.dataDir);
  for (int id : {first, again}) {
    const AttemptReport& r = results[id].report;
    ASSERT_TRUE(r.ok()) << r.assetErrors.front();
    EXPECT_EQ(r.line(2), direct.line(2)) << "attempt " << id;
    EXPECT_EQ(r.simulatedSeconds, direct.simulatedSeconds) << "attempt " << id;
  }
}

TEST(AttemptPool, EveryShippedLevelGivesAfterOtherLevelsWhatItGivesInAFreshWorker) {
  // One worker plays every level, the last first, with its solution and with
  // a stroke that misses; then each level again in a worker that ran nothing
  // before. What the busy worker kept from earlier attempts must not show.
  const int levels = shippedLevelCount();
  ASSERT_GT(levels, 1);
  AttemptPool busy(1);
  std::map<int, std::pair<int, int>> ids;  // level: (with solution, with the far stroke)
  for (int level = levels; level >= 1; --level)
    ids[level] = {busy.submit(levelWithSolution(level)), busy.submit(levelWithFarStroke(level))};
  std::map<int, PoolResult> afterOthers = drain(busy);
  for (int level = 1; level <= levels; ++level) {
    AttemptPool fresh(1);
    fresh.submit(levelWithSolution(level));
    fresh.submit(levelWithFarStroke(level));
    std::map<int, PoolResult> first = drain(fresh);
    ASSERT_EQ(first.size(), 2u);
    const int busyIds[] = {ids[level].first, ids[level].second};
    for (int i = 0; i < 2; ++i) {
      const AttemptReport& a = afterOthers[busyIds[i]].report;
      const AttemptReport& b = first[i].report;
      ASSERT_TRUE(a.ok() && b.ok()) << "level " << level;
      EXPECT_EQ(a.line(level), b.line(level)) << (i == 0 ? "with its solution" : "with a far stroke");
      EXPECT_EQ(a.simulatedSeconds, b.simulatedSeconds) << "level " << level;
    }
  }
}

TEST(AttemptPool, AnAttemptStartsFromTheGameStateOfAFreshProcess) {
  // A first attempt uses up the once-per-process steps (the tutorial hand,
  // the menu's first start, the first opening ad); the next attempt in the
  // same process starts with them as a fresh process would.
  testing_support::TempDir dir;
  AttemptSetup setup = levelWithSolution(1);
  setup.dataDir = dir.path();
  ASSERT_TRUE(runAttempt(setup).ok());
  EXPECT_FALSE(TutorialUI::isShow) << "the attempt showed the hand";
  MainUI::isStart = false;
  MyAdsHelperBridge::isFirst = false;
  vexra::sdk::SDKManager::globalCountPlay = 7;
  resetRunState();
  EXPECT_TRUE(TutorialUI::isShow);
  EXPECT_TRUE(MainUI::isStart);
  EXPECT_TRUE(MyAdsHelperBridge::isFirst);
  EXPECT_EQ(vexra::sdk::SDKManager::globalCountPlay, 0);
  EXPECT_TRUE(ObjectPooling::dic_PoolingObject.empty());
}

TEST(AttemptPool, ASignalEndsEveryWorkerAndTheRun) {
  // Two endless attempts in two workers; SIGTERM arrives while both run.
  AttemptPool pool(2);
  for (int i = 0; i < 3; ++i) {
    AttemptSetup endless = levelWithFarStroke(1);
    endless.maxSeconds = endless.lingerSeconds = 1e6;
    pool.submit(endless);
  }
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(getpid(), SIGTERM);
  });
  const auto result = pool.next();
  sender.join();
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(pool.interruptedBy(), SIGTERM);
  EXPECT_FALSE(pool.next().has_value()) << "the rest of the queue is dropped";
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker is left";
  EXPECT_EQ(errno, ECHILD);
  // The process's own handling of SIGTERM is back once the pool is done.
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

std::atomic<pid_t> g_lastWorker{0};

pid_t recordingFork() {
  const pid_t pid = fork();
  if (pid > 0) g_lastWorker = pid;
  return pid;
}

TEST(AttemptPool, AWorkerThatDiesCostsOnlyTheAttemptItWasRunning) {
  // One worker: while it runs the endless attempt, the next one already waits
  // in its socket. Killing the worker faults the first; the second runs in a
  // new worker as if nothing had happened.
  AttemptPool pool(1);
  pool.useFork(recordingFork);
  AttemptSetup endless = levelWithFarStroke(1);
  endless.maxSeconds = endless.lingerSeconds = 1e6;
  const int killed = pool.submit(endless);
  const int after = pool.submit(levelWithSolution(1));
  std::thread killer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(g_lastWorker.load(), SIGKILL);
  });
  std::map<int, PoolResult> results = drain(pool);
  killer.join();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[killed].fault, "crashed (signal 9)");
  EXPECT_EQ(results[after].fault, "");
  EXPECT_EQ(results[after].report.result, AttemptResult::Win);
}

TEST(AttemptPool, TwoReportsReadAtOnceAreBothTaken) {
  // While the parent hands out the first result slowly, the second worker
  // ends both of its attempts (the one it ran and the one waiting behind
  // it), so their reports reach the parent in one read. A report left unread
  // in the buffer would leave the pool waiting for ever: the alarm ends that.
  alarm(60);
  AttemptPool pool(2);
  bool first = true;
  pool.onProgress([&](const PoolResult&, int, int) {
    if (first) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    first = false;
  });
  for (double seconds : {0.02, 0.5, 3.0, 0.5}) {
    AttemptSetup s = levelWithFarStroke(1);
    s.maxSeconds = seconds;
    pool.submit(s);
  }
  std::map<int, PoolResult> results = drain(pool);
  alarm(0);
  ASSERT_EQ(results.size(), 4u);
  for (const auto& [id, r] : results) EXPECT_EQ(r.fault, "") << "attempt " << id;
}

pid_t failingFork() {
  errno = EAGAIN;
  return -1;
}

TEST(AttemptPool, AWorkerThatCannotStartIsAFaultOfEachAttempt) {
  AttemptPool pool(2);
  pool.useFork(failingFork);
  pool.submit(levelWithSolution(1));
  pool.submit(levelWithSolution(2));
  std::map<int, PoolResult> results = drain(pool);
  ASSERT_EQ(results.size(), 2u);
  for (const auto& [id, r] : results)
    EXPECT_EQ(r.fault, std::string("cannot start a worker process: ") + std::strerror(EAGAIN)) << "attempt " << id;
  EXPECT_EQ(pool.interruptedBy(), 0);
}

}  // namespace
