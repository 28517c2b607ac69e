// The pool of attempt workers: many attempts per worker, each independent of
// the ones before it, faults reported per attempt.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>

#include "engine/assets/stroke_file.h"
#include "harness/attempt_pool.h"

namespace {

namespace fs = std::filesystem;

AttemptSetup levelWithSolution(int level) {
  AttemptSetup s;
  s.level = level;
  s.maxSeconds = 30;
  s.stroke = engine::loadStrokeFile(fs::path(DRAWGUARD_ASSET_DIR) / "solutions" / ("Level " + std::to_string(level) + ".json"));
  return s;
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

}  // namespace
