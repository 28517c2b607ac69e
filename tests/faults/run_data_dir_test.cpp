// `drawguard run --data-dir DIR` keeps its writes as they happen: a run
// killed after its win has paid still leaves the paid coins in DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

namespace {

TEST(RunDataDir, ARunKilledAfterItsWinKeepsThePaidCoins) {
  testing_support::TempDir data;
  const std::string solution = std::string(DRAWGUARD_ASSET_DIR) + "/solutions/Level 1.json";
  // The linger keeps the run going long after the win; the kill ends it there.
  const auto r = testing_support::runShell("timeout -s KILL 4 '" + std::string(DRAWGUARD_BINARY) +
                                           "' run --level 1 --stroke '" + solution + "' --linger 100000 --data-dir '" +
                                           data.path().string() + "' 2>&1");
  ASSERT_EQ(r.status, 137) << "the run should still have been lingering when it was killed\n" << r.out;
  engine::World world({.dataDir = data.path()});
  EXPECT_EQ(world.service<engine::Settings>().getInt("coin", 200), 300) << "the win's coins were not kept";
}

}  // namespace
