// The shipped level set as a whole: every solution keeps winning when the
// player's hand is a few pixels off (so a small physics change that breaks a
// level shows here, not in a player's hands), and `drawguard verify` checks
// every level even when some of the assets are broken.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/stroke_file.h"
#include "harness/attempt_runner.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int levelCount() {
  int n = 0;
  while (fs::exists(fs::path(DRAWGUARD_ASSET_DIR) / "Level" / ("Level " + std::to_string(n + 1) + ".json"))) ++n;
  return n;
}

// ---------------------------------------------------------------- margin

struct Shift {
  const char* name;
  float dx, dy;  // design pixels
};

constexpr Shift kShifts[] = {{"Right", 6, 0},       {"Left", -6, 0},        {"Down", 0, 6},
                             {"Up", 0, -6},         {"DownRight", 6, 6},    {"UpLeft", -6, -6},
                             {"UpRight", 6, -6},    {"DownLeft", -6, 6}};

class LevelMargin : public ::testing::TestWithParam<std::tuple<int, Shift>> {};

TEST_P(LevelMargin, SolutionStillWinsWhenDrawnAFewPixelsOff) {
  const auto [level, shift] = GetParam();
  engine::StrokeFile stroke = engine::loadStrokeFile(fs::path(DRAWGUARD_ASSET_DIR) / "solutions" /
                                                     ("Level " + std::to_string(level) + ".json"));
  // Solutions keep world units on the drawing plane (y up); the Game scene's
  // camera shows 1280 design pixels across 2 tan(35 deg) x 11 units there.
  const float unitsPerPixel = 2 * std::tan(35 * engine::kDeg2Rad) * 11 / 1280;
  for (auto& p : stroke.points) p += engine::Vec2(shift.dx, -shift.dy) * unitsPerPixel;
  testing_support::TempDir data;
  AttemptSetup setup;
  setup.level = level;
  setup.dataDir = data.path();
  setup.maxSeconds = 30;
  setup.stroke = stroke;
  const AttemptReport r = runAttempt(setup);
  ASSERT_TRUE(r.ok()) << r.assetErrors.front();
  EXPECT_EQ(r.result, AttemptResult::Win) << r.line(level) << " (stroke shifted " << shift.name << ")";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelMargin,
                         ::testing::Combine(::testing::Range(1, levelCount() + 1), ::testing::ValuesIn(kShifts)),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------- verify

using Outcome = testing_support::ShellRun;

Outcome runTool(const std::string& args) { return testing_support::runGame(args); }

// The table line of one level, e.g. "7       win (survived)   lose (trigger) ...".
std::string tableLine(const std::string& out, int level) {
  const std::string head = "\n" + std::to_string(level) + " ";
  const size_t at = out.find(head);
  if (at == std::string::npos) return {};
  return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(VerifyCommand, ReportsBrokenAssetsByPathAndStillChecksTheOtherLevels) {
  testing_support::TempDir assets;
  fs::copy(DRAWGUARD_ASSET_DIR, assets.path(), fs::copy_options::recursive);
  const int levels = levelCount();
  ASSERT_GE(levels, 5);
  // Level 2 cannot be parsed, level 3 has lost its solution, level 4 is gone
  // altogether (the levels after the gap must still be checked).
  assets.write("Level/Level 2.json", "{\"name\": \"Level 2\", \"children\": [");
  fs::remove(assets.path() / "solutions" / "Level 3.json");
  fs::remove(assets.path() / "Level" / "Level 4.json");

  const Outcome o = runTool("verify --jobs 2 --assets '" + assets.path().string() + "'");
  EXPECT_EQ(o.status, 1) << o.out;
  EXPECT_NE(o.out.find("Level 2.json"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find((fs::path("solutions") / "Level 3.json").string()), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("Level 4"), std::string::npos) << o.out;
  for (int broken : {2, 3, 4}) EXPECT_NE(tableLine(o.out, broken).find("FAIL"), std::string::npos) << o.out;
  for (int good : {1, 5, levels}) {
    const std::string line = tableLine(o.out, good);
    EXPECT_NE(line.find("win (survived)"), std::string::npos) << o.out;
    EXPECT_EQ(line.find("FAIL"), std::string::npos) << o.out;
  }
  EXPECT_NE(o.out.find(std::to_string(levels - 3) + " passed, 3 failed"), std::string::npos) << o.out;
}

TEST(VerifyCommand, AFolderWithoutLevelsIsAUsageFault) {
  testing_support::TempDir empty;
  const Outcome o = runTool("verify --assets '" + empty.path().string() + "'");
  EXPECT_EQ(o.status, 2) << o.out;
  EXPECT_NE(o.out.find("no levels found"), std::string::npos) << o.out;
}

}  // namespace
