// A win's gold follows its coins 0.75 s later. A run that ends inside that
// window must not lose it: the next start applies it, once.
#include <gtest/gtest.h>

#include "fault_support.h"
#include "sdk/base/game_res.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/log_event_api.h"
#include "support/temp_dir.h"

namespace {

using faults::FaultServer;
using faults::GameRun;
using vexra::sdk::GameRes;

class PendingGold : public ::testing::Test {
 protected:
  PendingGold() {
    server.setMode(FaultServer::Mode::Down);
    Myapi::ApiManager::setServerUrl(server.url());
  }
  ~PendingGold() override {
    Myapi::ApiManager::setServerUrl("");
    Myapi::LogEventApi::ResetInstance();
  }

  // Level 1 won with its solution, then `after` more seconds of play from
  // the moment the win screen pays the coins.
  void winAndPlayOn(double after) {
    GameRun run(dir.path(), 1, faults::solution(1));
    ASSERT_TRUE(run.loaded);
    auto& settings = run.world.service<engine::Settings>();
    while (settings.getInt("coin", 200) == 200 && run.world.clock().time < 20) run.frame();
    ASSERT_EQ(run.result(), AttemptResult::Win);
    ASSERT_EQ(settings.getInt("coin", 200), 300) << "the win screen paid";
    const double end = run.world.clock().time + after;
    while (run.world.clock().time < end) run.frame();
  }

  int storedGold() { return faults::StoreReader(dir.path() / "settings.db").integer("game_res_gold", 0); }
  int storedPending() {
    return faults::StoreReader(dir.path() / "settings.db").integer("game_res_gold_pending", 0);
  }

  FaultServer server;
  testing_support::TempDir dir;
};

TEST_F(PendingGold, ARunThatEndsBeforeTheGoldArrivesLeavesItPendingAndTheNextStartAppliesItOnce) {
  winAndPlayOn(0.1);
  EXPECT_EQ(storedGold(), 0) << "the gold is still on its way";
  EXPECT_EQ(storedPending(), 100);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    engine::World restart({.dataDir = dir.path()});
    engine::LogCapture log(restart.log());
    EXPECT_EQ(GameRes::Gold(), 100);
    EXPECT_EQ(log.contains("left pending by the last run"), start == 0);
  }
  EXPECT_EQ(storedGold(), 100);
  EXPECT_EQ(storedPending(), 0);
}

TEST_F(PendingGold, GoldThatArrivesInTimeIsNotAppliedAgain) {
  winAndPlayOn(2.0);
  EXPECT_EQ(storedGold(), 100);
  EXPECT_EQ(storedPending(), 0);
  engine::World restart({.dataDir = dir.path()});
  EXPECT_EQ(GameRes::Gold(), 100);
}

}  // namespace
