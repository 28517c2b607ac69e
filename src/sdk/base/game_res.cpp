#include "sdk/base/game_res.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "engine/scene/world.h"
#include "engine/time/routine.h"
#include "sdk/base/level_store_keys.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/base/stored_settings.h"
#include "sdk/base/tracking_permission.h"

namespace vexra::sdk {

namespace {

// A delayed change is stored as pending, in the same commit as whatever the
// caller writes with it (a win's coins), and is applied and cleared in one
// commit when its time comes. A process that ends in between leaves it
// stored; the next start applies it. Kept per world: one world is one run.
class PendingChanges : public engine::Service {
 public:
  explicit PendingChanges(engine::World& world) : world_(world) {}

  // Once per run, before anything reads a balance; the flag is set first
  // because applying a change reads the balance again.
  void recoverOnce() {
    if (recovered_) return;
    recovered_ = true;
    recover(kGoldPending, [](int change) { GameRes::doAddGold(change, "pending", false); });
    recover(kCrystalPending, [](int change) { GameRes::doAddCrystal(change, "pending", false); });
  }

  static constexpr const char* kGoldPending = "game_res_gold_pending";
  static constexpr const char* kCrystalPending = "game_res_crystal_pending";

  // Routines are ownerless so that a change still waiting when the scene is
  // loaded again still happens.
  void schedule(const char* key, int change, float delaySeconds, void (*apply)(int)) {
    add(key, change);
    engine::World& world = world_;
    world.dispatcher().post([&world, key, change, delaySeconds, apply] {
      world.routines().start(applyAfter(world, key, change, delaySeconds, apply), nullptr);
    });
  }

 private:
  static engine::Routine applyAfter(engine::World& world, const char* key, int change, double seconds,
                                    void (*apply)(int)) {
    co_await engine::WaitSeconds{seconds};
    engine::Settings::Batch once(world.service<engine::Settings>());
    world.service<PendingChanges>().add(key, -change);
    apply(change);
  }

  // Pending totals are plain sums; a balance read as 64 bits cannot wrap.
  void add(const char* key, int change) {
    engine::Settings& settings = world_.service<engine::Settings>();
    const std::int64_t total = static_cast<std::int64_t>(settings.getInt(key, 0)) + change;
    if (total == 0) settings.deleteKey(key);
    else settings.setInt(key, static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX)));
  }

  // What is stored now was left by an earlier run: nothing of this one is
  // scheduled before its world has this service.
  void recover(const char* key, void (*apply)(int)) {
    engine::Settings& settings = world_.service<engine::Settings>();
    const int left = settings.getInt(key, 0);
    if (left == 0) return;
    engine::Settings::Batch once(settings);
    settings.deleteKey(key);
    apply(left);
    world_.log().info(std::string("game_res: applied a change of ") + std::to_string(left) +
                      " left pending by the last run (" + key + ")");
  }

  engine::World& world_;
  bool recovered_ = false;
};

PendingChanges& pendingChanges() {
  PendingChanges& pending = engine::currentWorld().service<PendingChanges>();
  pending.recoverOnce();
  return pending;
}

// Compared in 64 bits so that no change overflows the test.
bool wouldStayAtOrAboveZero(int balance, int change) {
  return static_cast<std::int64_t>(balance) >= -static_cast<std::int64_t>(change);
}

}  // namespace

int GameRes::Level() { return PlayerPrefsUtil::Instance().getInt(level_store::kLevel, 1); }

void GameRes::setLevel(int value) {
  PlayerPrefsUtil::Instance().setInt(level_store::kLevel, value);
  trackingPermissionBookkeeping();
}

void GameRes::applyPendingChanges() { pendingChanges(); }

int GameRes::Gold() {
  applyPendingChanges();
  return PlayerPrefsUtil::Instance().getInt("game_res_gold", 0);
}
void GameRes::setGold(int value) { PlayerPrefsUtil::Instance().setInt("game_res_gold", value); }
int GameRes::Crystal() {
  applyPendingChanges();
  return PlayerPrefsUtil::Instance().getInt("game_res_crystal", 0);
}
void GameRes::setCrystal(int value) { PlayerPrefsUtil::Instance().setInt("game_res_crystal", value); }

bool GameRes::isAddGold(int _gold) { return wouldStayAtOrAboveZero(Gold(), _gold); }
bool GameRes::isAddCrystal(int _crystal) { return wouldStayAtOrAboveZero(Crystal(), _crystal); }

bool GameRes::AddGold(int _gold, const std::string& desUpdate, bool isLog, float delayTime) {
  if (delayTime > 0) {
    pendingChanges().schedule(PendingChanges::kGoldPending, _gold, delayTime,
                              [](int change) { doAddGold(change, "delayed", true); });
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
    pendingChanges().schedule(PendingChanges::kCrystalPending, _crystal, delayTime,
                              [](int change) { doAddCrystal(change, "delayed", true); });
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
