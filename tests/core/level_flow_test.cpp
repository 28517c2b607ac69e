// The level flow: which level an attempt loads, when it is won, the review
// request, the loss streak and the camera placed by the screen's aspect.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/game_master.h"
#include "core/stage_controller.h"
#include "core/utils.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "sdk/base/game_res.h"
#include "tests/core/core_test_world.h"

namespace {

using vexra::sdk::GameRes;

// Runs the level flow on small generated content instead of real levels. A case writes the level
// and scene files, stores the level and the shown number, then loads the scene so that the
// controllers pick a level from those inputs. The order matters, since files and stored numbers
// must be in place before the load. Results are read from the controllers, the stored settings and
// the captured log.
class LevelFlowTest : public CoreTestWorld {
 protected:
  // Writes level assets 1..count and a scene with the two controllers.
  void writeContent(int maxLevel, int levelId = 0, bool devTest = false, int count = 70) {
    // Doubled braces are literal braces to fmt, and {0} repeats the level number. The survival
    // time of 0.5 is what the win condition is measured against.
    for (int i = 1; i <= count; ++i)
      dir.write(fmt::format("Level/Level {}.json", i),
                fmt::format(R"({{"name": "Level {0}", "components": [{{"type": "Level",
                  "Obstacles": {{"ref": "Level {0}/Obstacles"}}, "timeSurviveToWin": 0.5}}],
                  "children": [{{"name": "Obstacles"}}]}})",
                            i));
    // The camera starts at z -20, which no camera case expects, so a passing depth has to come
    // from the level flow.
    dir.write("scenes/Game.json", fmt::format(R"({{"objects": [
        {{"name": "Cam", "position": [0, 1, -20], "components": [{{"type": "Camera"}}]}},
        {{"name": "GM", "components": [
          {{"type": "GameMaster", "cam1": {{"ref": "Cam"}}}},
          {{"type": "StageController", "maxLevel": {}, "LevelId": {}, "isDevTest": {}}},
          {{"type": "UserData"}}, {{"type": "PlayerData"}}, {{"type": "GameHelper"}}]}}]}})",
                                              maxLevel, levelId, devTest ? "true" : "false"));
  }
  // Writes the settings directly, bypassing the game's own setters and whatever else they do when
  // a level is stored.
  void store(int level, int shown) {
    settings().setInt("game_res_level", level);
    settings().setInt("LevelTextUi", shown);
  }
  // Loads the scene and runs the first frame; returns the loaded level's number.
  int loadedLevel() {
    // The asset name is "Level N", so dropping its first 6 characters leaves the number. A result
    // of -1 means that no level was loaded.
    EXPECT_TRUE(world.loadSceneNow("Game"));
    frame();
    Level* level = StageController::Instance()->currentLevel.get();
    return level ? std::stoi(level->object().name.substr(6)) : -1;
  }
};

TEST_F(LevelFlowTest, LevelChoice) {
  struct Case {
    int maxLevel, levelId;
    bool devTest;
    int stored, shown;
    int expectLoaded;  // -2: any of 40..maxLevel
    const char* what;
  };
  // The rows show an order of choice. A test level comes first, then a shown number below
  // maxLevel, then a LevelId set in the scene, then the stored level. A stored level past the last
  // is replaced by a draw: with 61 stored and a last level of 60, a new start point is taken.
  const Case cases[] = {
      {60, 0, false, 5, 5, 5, "below the last level the shown number is played"},
      {60, 0, false, 3, 7, 7, "the shown number wins while below the last"},
      {60, 0, false, 61, 75, -2, "past the last level a fresh start point in 40..69 is drawn"},
      {3, 0, false, 4, 2, 2, "stored past the last, shown below it: shown is played"},
      {3, 2, true, 9, 9, 2, "a designer's test level is loaded as it is"},
      {3, 3, false, 1, 5, 3, "a level set in the scene is kept once the shown number is past the last"},
      {3, 0, false, 2, 3, 2, "shown equal to the last: the stored level is played"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeContent(c.maxLevel, c.levelId, c.devTest);
    store(c.stored, c.shown);
    int loaded = loadedLevel();
    if (c.expectLoaded == -2) {
      EXPECT_GE(GameRes::Level(), 40);
      EXPECT_LT(GameRes::Level(), 70);
      // The draw can exceed this scene's last level. A draw of 65 stays stored as 65, while the
      // level loaded is 60.
      EXPECT_EQ(loaded, std::min(GameRes::Level(), c.maxLevel));
      EXPECT_EQ(settings().getInt("LevelTextUi", 0), c.shown);
    } else {
      EXPECT_EQ(loaded, c.expectLoaded);
    }
    // Leaving the scene lets the next case start with newly created controllers that read its own
    // files and settings.
    world.loadScene("Empty");
    dir.write("scenes/Empty.json", R"({"objects": []})");
    frame();
  }
}

TEST_F(LevelFlowTest, WinOnlyWhenTheTimerIsStrictlyAboveTheSurvivalTime) {
  writeContent(3, 0, false, 3);
  store(1, 1);
  ASSERT_EQ(loadedLevel(), 1);
  GameMaster* gm = GameMaster::Instance();
  EXPECT_EQ(gm->gameState, GameState::DRAW);
  // The frame already run by loadedLevel passed in DRAW and must not count. Its 1/60 s would push
  // the timer above 0.5 one frame early.
  gm->gameState = GameState::ACTION;
  // Steps of 0.25 add up to 0.5 without rounding error, so the equal case is hit exactly.
  world.frame(0.25f);
  world.frame(0.25f);  // timer exactly 0.5, the survival time
  EXPECT_EQ(gm->gameState, GameState::ACTION);
  world.frame(0.25f);
  EXPECT_EQ(gm->gameState, GameState::COMPLETE);
  EXPECT_TRUE(gm->isWin);
  EXPECT_EQ(Utils::CountPlayerDie(), 1);
}

// The count rests at 1, not 0, so two losses read 2 and then 3, and a win puts it back to 1.
TEST_F(LevelFlowTest, LossesCountUpAndAWinResetsTheStreak) {
  writeContent(3, 0, false, 3);
  store(1, 1);
  loadedLevel();
  GameMaster::Instance()->ActiveLose();
  EXPECT_EQ(Utils::CountPlayerDie(), 2);
  GameMaster::Instance()->ActiveLose();
  EXPECT_EQ(Utils::CountPlayerDie(), 3);
  GameMaster::Instance()->ActiveWin();
  EXPECT_EQ(Utils::CountPlayerDie(), 1);
}

TEST_F(LevelFlowTest, ReviewIsAskedOnceAtLevelFour) {
  writeContent(10, 0, false, 10);
  store(4, 4);
  loadedLevel();
  EXPECT_EQ(log.count("mysdk: appReview: in-app review requested"), 1);
  EXPECT_EQ(settings().getInt("isShowRating", 0), 1);
  // The log isn't cleared, so a total that stays at 1 means the second load asked for nothing,
  // with isShowRating already stored as 1.
  world.loadScene("Game");
  frame();
  frame();
  EXPECT_EQ(log.count("mysdk: appReview: in-app review requested"), 1);
}

TEST_F(LevelFlowTest, NextAndBackStage) {
  writeContent(3, 0, false, 3);
  store(3, 3);
  loadedLevel();
  StageController::Instance()->NextStage();
  EXPECT_EQ(GameRes::Level(), 3);  // clamped to the last level
  EXPECT_EQ(settings().getInt("LevelTextUi", 0), 4);
  frame();
  // BackStage works from the stored numbers. The shown number goes from 1 to 0, not from the
  // earlier 4 to 3.
  store(1, 1);
  StageController::Instance()->BackStage();
  EXPECT_EQ(GameRes::Level(), 1);
  EXPECT_EQ(settings().getInt("LevelTextUi", 0), 0);  // the shown number is not clamped
}

TEST_F(LevelFlowTest, CameraDepthAndRatioLineFollowTheScreen) {
  struct Case { int w, h; const char* line; float z; };
  // Height over width is 1.78, 1.33, 1.78 and 2.17. Only the tallest screen logs the second line,
  // and only the 4:3 one moves the camera to -16, so the line and the depth change at different
  // ratios.
  const Case cases[] = {{1080, 1920, "1screen ratio", -11}, {1536, 2048, "1screen ratio", -16},
                        {720, 1280, "1screen ratio", -11}, {1080, 2340, "2screen ratio", -11}};
  writeContent(3, 0, false, 3);
  dir.write("scenes/Empty.json", R"({"objects": []})");
  for (const auto& c : cases) {
    // The size must be set before the load, because the camera is checked without running a frame
    // in between.
    world.service<engine::Screen>().setSize(c.w, c.h);
    log.clear();
    ASSERT_TRUE(world.loadSceneNow("Game"));
    EXPECT_EQ(log.count(c.line), 1) << c.w << "x" << c.h;
    EXPECT_EQ(world.find("Cam")->transform.position().z, c.z) << c.w << "x" << c.h;
    world.loadScene("Empty");
    frame();
  }
}

}  // namespace
