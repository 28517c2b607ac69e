// A stroke recorded on one screen replays on any other with the same result:
// stroke files keep the points on the drawing plane, not on the screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/stroke_file.h"
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/platform/screen.h"
#include "engine/platform/window/stroke_recorder.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "harness/attempt_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Plays `stroke` into the Game scene on a screen of this size the way a
// player's finger would, with the recorder watching, and saves what it saw.
fs::path recordOn(int width, int height, int level, const engine::StrokeFile& stroke, const fs::path& folder) {
  testing_support::TempDir data;
  engine::World world({.dataDir = data.path(), .seed = 1});
  world.service<engine::Screen>().setSize(width, height);
  world.service<engine::Settings>().setInt("game_res_level", level);
  world.service<engine::Settings>().setInt("LevelTextUi", level);
  EXPECT_TRUE(world.loadSceneNow("Game"));
  engine::StrokeRecorder recorder;
  recorder.update(world);
  world.service<engine::Input>().addSource(engine::strokeReplayInput(stroke, world));
  const double end = stroke.samples().back().time + 0.1;
  while (world.clock().time < end) {
    world.frame(1.0f / 60.0f);
    recorder.update(world);
  }
  std::string error;
  auto file = recorder.save(folder, error);
  EXPECT_TRUE(file) << error;
  return file.value_or(fs::path());
}

AttemptReport replayOn(int width, int height, int level, const fs::path& strokeFile) {
  testing_support::TempDir data;
  AttemptSetup setup;
  setup.level = level;
  setup.dataDir = data.path();
  setup.stroke = engine::loadStrokeFile(strokeFile);
  setup.screenWidth = width;
  setup.screenHeight = height;
  setup.maxSeconds = 30;
  return runAttempt(setup);
}

TEST(StrokeScreens, AStrokeRecordedOnATallPhoneWinsOnThePortraitPhoneAndTheTablet) {
  testing_support::TempDir dir;
  for (int level : {7, 49}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const engine::StrokeFile solution = engine::loadStrokeFile(fs::path(DRAWGUARD_ASSET_DIR) / "solutions" /
                                                               ("Level " + std::to_string(level) + ".json"));
    const fs::path recorded = recordOn(1080, 2340, level, solution, dir.path() / std::to_string(level));
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(engine::loadStrokeFile(recorded).version, engine::StrokeFile::kWorldUnits);
    const AttemptReport there = replayOn(1080, 2340, level, recorded);
    EXPECT_EQ(there.result, AttemptResult::Win) << there.line(level);
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1440, 1920}}) {
      const AttemptReport here = replayOn(w, h, level, recorded);
      EXPECT_EQ(here.result, there.result) << w << "x" << h << ": " << here.line(level);
      EXPECT_EQ(here.cause, there.cause) << w << "x" << h;
    }
  }
}

}  // namespace
