#include "core/game_res.h"

#include <functional>

#include "core/player_prefs_util.h"
#include "engine/scene/world.h"
#include "engine/time/routine.h"
#include "sdk/services/game_helper.h"
#include "sdk/services/sdk_util.h"

namespace vexra::sdk {

namespace {

// Routines are ownerless so that a change still waiting when the scene is
// loaded again still happens.
engine::Routine applyAfter(double seconds, std::function<void()> apply) {
  co_await engine::WaitSeconds{seconds};
  apply();
}

void applyLater(float delaySeconds, std::function<void()> apply) {
  engine::World& world = engine::currentWorld();
  world.dispatcher().post([&world, delaySeconds, apply = std::move(apply)]() mutable {
    world.routines().start(applyAfter(delaySeconds, std::move(apply)), nullptr);
  });
}

// Compared in 64 bits so that no change overflows the test.
bool wouldStayAtOrAboveZero(int balance, int change) {
  return static_cast<std::int64_t>(balance) >= -static_cast<std::int64_t>(change);
}

}  // namespace

int GameRes::Level() { return PlayerPrefsUtil::Instance().getInt("game_res_level", 1); }

void GameRes::setLevel(int value) {
  PlayerPrefsUtil::Instance().setInt("game_res_level", value);
  // Without a GameHelper in the scene the same check runs through the static path.
  if (GameHelper* helper = GameHelper::Instance()) helper->requestIDFA();
  else GameHelper::requestIDFABookkeeping();
}

int GameRes::Gold() { return PlayerPrefsUtil::Instance().getInt("game_res_gold", 0); }
void GameRes::setGold(int value) { PlayerPrefsUtil::Instance().setInt("game_res_gold", value); }
int GameRes::Crystal() { return PlayerPrefsUtil::Instance().getInt("game_res_crystal", 0); }
void GameRes::setCrystal(int value) { PlayerPrefsUtil::Instance().setInt("game_res_crystal", value); }

bool GameRes::isAddGold(int _gold) { return wouldStayAtOrAboveZero(Gold(), _gold); }
bool GameRes::isAddCrystal(int _crystal) { return wouldStayAtOrAboveZero(Crystal(), _crystal); }

bool GameRes::AddGold(int _gold, const std::string& desUpdate, bool isLog, float delayTime) {
  if (delayTime > 0) {
    applyLater(delayTime, [_gold, desUpdate, isLog] { doAddGold(_gold, desUpdate, isLog); });
    return true;
  }
  return doAddGold(_gold, desUpdate, isLog);
}

bool GameRes::doAddGold(int _gold, const std::string& /*desUpdate*/, bool /*isLog*/) {
  const int old = Gold();
  OnAddGold.invoke(old, old + _gold, 0.0f);
  // Read again: a handler of the event may have changed the balance.
  if (!isAddGold(_gold)) {
    setGold(0);
    return false;
  }
  setGold(Gold() + _gold);
  return true;
}

bool GameRes::AddCrystal(int _crystal, const std::string& desUpdate, bool isLog, float delayTime) {
  if (delayTime > 0) {
    applyLater(delayTime, [_crystal, desUpdate, isLog] { doAddCrystal(_crystal, desUpdate, isLog); });
    return true;
  }
  return doAddCrystal(_crystal, desUpdate, isLog);
}

bool GameRes::doAddCrystal(int _crystal, const std::string& /*desUpdate*/, bool /*isLog*/) {
  if (!isAddCrystal(_crystal)) {
    setCrystal(0);
    return false;
  }
  setCrystal(Crystal() + _crystal);
  return true;
}

void GameRes::startLevel() {
  timeStartGame = SdkUtil::systemCurrentMiliseconds();
  timeEndGame = 0;
  duarationPlayLv = 0;
}

void GameRes::endLevel() {
  timeEndGame = timeStartGame < 1 ? 0 : SdkUtil::systemCurrentMiliseconds();
}

}  // namespace vexra::sdk
