// Every shipped level is won with its stored solution and not without it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/stroke_file.h"
#include "harness/attempt_runner.h"
#include "net/http_test_server.h"
#include "sdk/services/api_manager.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int shippedLevelCount() {
  int n = 0;
  while (fs::exists(fs::path(DRAWGUARD_ASSET_DIR) / "Level" / ("Level " + std::to_string(n + 1) + ".json"))) ++n;
  return n;
}

// Without the solution, the attempt is still started, by a stroke that
// protects nothing: with no stroke at all the level never starts, and so
// could never be won whatever its hazards do.
AttemptReport play(int level, bool withSolution) {
  testing_support::TempDir dir;
  AttemptSetup setup;
  setup.level = level;
  setup.dataDir = dir.path();
  setup.maxSeconds = 40;
  setup.stroke = withSolution ? engine::loadStrokeFile(fs::path(DRAWGUARD_ASSET_DIR) / "solutions" /
                                                       ("Level " + std::to_string(level) + ".json"))
                              : farStroke();
  return runAttempt(setup);
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, WinsWithItsSolution) {
  AttemptReport r = play(GetParam(), true);
  ASSERT_TRUE(r.ok()) << r.assetErrors.front();
  EXPECT_EQ(r.result, AttemptResult::Win) << r.line(GetParam());
}

TEST_P(ShippedLevel, DoesNotWinWithoutProtection) {
  AttemptReport r = play(GetParam(), false);
  ASSERT_TRUE(r.ok()) << r.assetErrors.front();
  EXPECT_EQ(r.result, AttemptResult::Lose) << r.line(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, shippedLevelCount() + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(Attempt, SameInputsGiveTheSameResultLine) {
  const std::string first = play(1, true).line(1);
  EXPECT_EQ(play(1, true).line(1), first);
}

// An attempt in a throw-away folder is nobody's play: with a log server up,
// a won attempt (its login, its level events) still sends it nothing, and
// its event queue and analytics stay in memory, to go with the folder.
TEST(Attempt, InAThrowAwayFolderSendsNothingAndWritesNoEventFiles) {
  net_test::HttpTestServer server;
  Myapi::ApiManager::setServerUrl(server.url("/"));
  testing_support::TempDir dir;
  AttemptSetup setup;
  setup.dataDir = dir.path();
  setup.scratchDataDir = true;
  setup.stroke = engine::loadStrokeFile(fs::path(DRAWGUARD_ASSET_DIR) / "solutions" / "Level 1.json");
  const AttemptReport r = runAttempt(setup);
  Myapi::ApiManager::setServerUrl("");
  EXPECT_EQ(r.result, AttemptResult::Win) << r.line(1);
  EXPECT_TRUE(server.seen().empty()) << server.seen().front().path;
  EXPECT_FALSE(fs::exists(dir.path() / "log.dat"));
  EXPECT_FALSE(fs::exists(dir.path() / "analytics.jsonl"));
}

}  // namespace
