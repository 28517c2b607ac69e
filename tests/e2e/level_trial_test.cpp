// `play --level N` in a real window: a trial of level N that leaves the
// player's stored level as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e/tool_process.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "support/temp_dir.h"
#include "window/xvfb_server.h"

namespace {

using namespace std::chrono_literals;

// Stores level 7, plays level 3 in a separate process on the same data folder, then reads the
// folder again once that process has ended.
TEST(LevelTrial, PlaysTheAskedLevelAndLeavesTheStoredLevelAlone) {
  testing_support::XvfbServer xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no virtual display for the window test: " << xvfb.error();
  testing_support::TempDir data, out;
  {
    // The inner block destroys this world before the tool opens the same folder.
    engine::World world({.dataDir = data.path()});
    // 7 differs both from the level asked for and from the fallback 0 used below, so an
    // overwritten value and a lost one both show.
    world.service<engine::Settings>().setInt("game_res_level", 7);
    world.service<engine::Settings>().setInt("LevelTextUi", 7);
  }
  testing_support::ToolProcess play(out.path(), {"play", "--verbose", "--level", "3", "--size", "270x480", "--data-dir",
                                                 data.path().string()},
                                    {"DISPLAY=" + xvfb.display(), "SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(play.started());
  EXPECT_TRUE(play.waitForOutput("trial: playing Level 3", 60s)) << play.err();
  // Leaves the trial some time to run, and to store something if it were going to.
  std::this_thread::sleep_for(300ms);
  play.signal(SIGTERM);
  // 143 is 128 + 15, the number of SIGTERM.
  EXPECT_EQ(play.wait(30s), 143) << play.err();

  engine::World world({.dataDir = data.path()});
  EXPECT_EQ(world.service<engine::Settings>().getInt("game_res_level", 0), 7);
  EXPECT_EQ(world.service<engine::Settings>().getInt("LevelTextUi", 0), 7);
}

}  // namespace
