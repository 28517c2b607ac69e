// The shipped game past its last level: a player who has finished every level
// replays from a start point drawn in 40..69, and each of those is a level of
// its own (not the last one over and over), from which play climbs upward.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/level.h"
#include "core/stage_controller.h"
#include "sdk/base/game_res.h"
#include "tests/ui/game_scene_world.h"

namespace {

using vexra::sdk::GameRes;

class ReplayPoolTest : public GameSceneWorld {
 protected:
  // Plays the scene again with the stored level and shown number set; returns
  // the number of the level asset that was loaded, or -1.
  int play(int level, int shown) {
    settings().setInt("game_res_level", level);
    settings().setInt("LevelTextUi", shown);
    startAttempt();
    Level* loaded = StageController::Instance()->currentLevel.get();
    return loaded ? std::stoi(loaded->object().name.substr(6)) : -1;
  }
};

TEST_F(ReplayPoolTest, PastTheLastLevelPlayIsDrawnFromFortyToSixtyNineAndClimbs) {
  load();
  const int maxLevel = StageController::Instance()->maxLevel;
  ASSERT_GE(maxLevel, 70) << "the replay pool 40..69 needs that many levels";
  EXPECT_EQ(play(maxLevel, maxLevel), maxLevel);

  std::set<int> drawn;
  int shown = maxLevel + 1;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // The win screen of the level before has moved both numbers past the last.
    const int start = play(maxLevel + 1, shown);
    ASSERT_GE(start, 40);
    ASSERT_LE(start, 69);
    EXPECT_EQ(GameRes::Level(), start);
    drawn.insert(start);
    // The next win moves on to the level after it, not back to a fresh draw.
    EXPECT_EQ(play(start + 1, shown + 1), start + 1);
    shown += 2;
  }
  EXPECT_GE(drawn.size(), 15u) << "the start points should spread over the pool";
}

}  // namespace
