// Every hazard prefab in the real game: a small trial level per hazard kind
// (tests/fixtures/levels/) is played as level 1 of a copy of the shipped
// assets. Without a stroke the attempt never starts, so nothing can happen;
// with a short stroke far away in the top right corner the hazard is let
// loose and must kill the character before the level's time is up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/attempt_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Trial {
  const char* level;  // file under tests/fixtures/levels/
  const char* cause;  // how the character dies
};

class TrialLevelTest : public ::testing::TestWithParam<Trial> {
 protected:
  TrialLevelTest() {
    fs::copy(DRAWGUARD_ASSET_DIR, assets.path(), fs::copy_options::recursive);
    fs::copy_file(fs::path(DRAWGUARD_FIXTURE_DIR) / "levels" / GetParam().level,
                  assets.path() / "Level" / "Level 1.json", fs::copy_options::overwrite_existing);
  }

  AttemptReport play(bool withStroke) {
    AttemptSetup setup;
    setup.level = 1;
    setup.dataDir = data.path();
    setup.assetRoot = assets.path();
    setup.maxSeconds = 8;
    if (withStroke) {
      engine::StrokeFile corner;
      corner.interval = 0.05;
      corner.version = engine::StrokeFile::kDesignPixels;
      corner.points = {{630, 200}, {645, 200}, {660, 200}, {675, 200}};
      setup.stroke = corner;
    }
    return runAttempt(setup);
  }

  testing_support::TempDir assets, data;
};

TEST_P(TrialLevelTest, NothingHappensWithoutAStroke) {
  const AttemptReport r = play(false);
  ASSERT_TRUE(r.ok()) << r.assetErrors.front();
  EXPECT_EQ(r.result, AttemptResult::None) << r.line(1);
}

TEST_P(TrialLevelTest, TheHazardKillsOnceTheStrokeIsReleased) {
  const AttemptReport r = play(true);
  ASSERT_TRUE(r.ok()) << r.assetErrors.front();
  EXPECT_EQ(r.result, AttemptResult::Lose) << r.line(1);
  EXPECT_EQ(r.cause, GetParam().cause) << r.line(1);
}

INSTANTIATE_TEST_SUITE_P(Hazards, TrialLevelTest,
                         ::testing::Values(Trial{"bee.json", "attack"}, Trial{"knife.json", "attack"},
                                           Trial{"lion.json", "attack"}, Trial{"shooter.json", "trigger"},
                                           Trial{"canon.json", "trigger"}, Trial{"bomb.json", "trigger"},
                                           Trial{"cloud.json", "trigger"}, Trial{"pond.json", "trigger"},
                                           Trial{"wind.json", "trigger"}, Trial{"helix.json", "trigger"},
                                           Trial{"hinged_bar.json", "trigger"}, Trial{"spinner.json", "trigger"},
                                           Trial{"vanishing_support.json", "fall"}),
                         [](const auto& info) {
                           const std::string file = info.param.level;
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
