// The stored player records: defaults, coin and gold changes, level bookkeeping.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <tuple>
#include <vector>

#include "core/player_data.h"
#include "core/user_data.h"
#include "core/utils.h"
#include "core_test_world.h"
#include "sdk/base/game_res.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/device/game_helper.h"

namespace {

using vexra::sdk::GameRes;
using vexra::sdk::PlayerPrefsUtil;
using Change = std::tuple<int, int, float>;

// Drives the stored player records through their accessors and compares them with the raw settings
// and the events raised. PlayerData and UserData sit on one object, while gold, crystals and the
// level are reached through static functions. The fixture records coin and gold events as old
// value, new value and delay. Delayed changes take effect only when the world's time is advanced,
// so tests check them on both sides of the delay.
class PlayerStateTest : public CoreTestWorld {
 protected:
  PlayerStateTest() {
    engine::Object* gm = world.createObject("GM");
    player = gm->addComponent<PlayerData>();
    user = gm->addComponent<UserData>();
    // These events are static while the handlers capture this fixture. The tokens are kept so the
    // destructor can remove the handlers before the fixture is gone.
    coinToken = PlayerData::add_OnAddCoin([this](int a, int b, float d) { coinEvents.emplace_back(a, b, d); });
    goldToken = GameRes::add_OnAddGold([this](int a, int b, float d) { goldEvents.emplace_back(a, b, d); });
  }
  ~PlayerStateTest() override {
    PlayerData::remove_OnAddCoin(coinToken);
    GameRes::remove_OnAddGold(goldToken);
  }

  PlayerData* player;
  UserData* user;
  std::vector<Change> coinEvents, goldEvents;
  PlayerData::Token coinToken, goldToken;
};

TEST_F(PlayerStateTest, FreshInstallDefaults) {
  // Both HairId rows read the same key yet give 6 and 1. Nothing is stored, so each accessor falls
  // back to its own default, and reading must not store that default or the second row would
  // change.
  const std::vector<std::tuple<const char*, std::function<int()>, int>> table = {
      {"coin", [&] { return player->coin(); }, 200},
      {"game_res_gold", [] { return GameRes::Gold(); }, 0},
      {"game_res_crystal", [] { return GameRes::Crystal(); }, 0},
      {"game_res_level", [] { return GameRes::Level(); }, 1},
      {"LevelTextUi", [&] { return user->LevelTextUi(); }, 1},
      {"level", [&] { return player->level(); }, 1},
      {"CharacterId", [&] { return player->CharacterId(); }, 0},
      {"HairId", [&] { return player->HairId(); }, 6},
      {"HatId", [&] { return player->HatId(); }, 12},
      {"giftPercent", [&] { return player->giftPercent(); }, 0},
      {"shield", [&] { return player->shield(); }, 0},
      {"currentGun", [&] { return player->currentGun(); }, 0},
      {"isMusic", [&] { return user->isMusic(); }, 1},
      {"isSound", [&] { return user->isSound(); }, 1},
      {"isVibrate", [&] { return user->isVibrate(); }, 1},
      {"ShirtId", [&] { return user->ShirtId(); }, 1},
      {"HairId (UserData)", [&] { return user->HairId(); }, 1},
      {"CountPlayerDie", [] { return Utils::CountPlayerDie(); }, 1},
  };
  for (const auto& [key, read, expected] : table) EXPECT_EQ(read(), expected) << key;
}

TEST_F(PlayerStateTest, PropertiesWriteThroughUnderTheirPlainKeys) {
  player->setHairId(9);
  user->setIsMusic(0);
  Utils::setCountPlayerDie(3);
  GameRes::setGold(42);
  // The fallback of -1 differs from every expected value here, so a missing key can't pass as a
  // stored one.
  EXPECT_EQ(settings().getInt("HairId", -1), 9);
  EXPECT_EQ(user->HairId(), 9) << "the two HairId accessors share one key";
  EXPECT_EQ(settings().getInt("isMusic", -1), 0);
  EXPECT_EQ(settings().getInt("CountPlayerDie", -1), 3);
  EXPECT_EQ(settings().getInt("game_res_gold", -1), 42);
  EXPECT_EQ(Utils::CountPlayerDie(), 3);
}

TEST_F(PlayerStateTest, AddCoinStoresAtOnceAndMovesGoldAfterTheDelay) {
  int coinSeenByHandler = -1;
  // This second handler reads the coin count during the event and sees 200, although the event
  // already announces 300. Handlers must use the event's arguments for the new value.
  auto peek = PlayerData::add_OnAddCoin([&](int, int, float) { coinSeenByHandler = player->coin(); });
  player->AddCoin(100, "endlevel", 0.75f);
  // The handler captures a local variable, so it has to leave the static event before the test
  // ends.
  PlayerData::remove_OnAddCoin(peek);

  EXPECT_EQ(coinSeenByHandler, 200) << "the event comes before the store";
  EXPECT_EQ(coinEvents, (std::vector<Change>{{200, 300, 0.75f}}));
  EXPECT_EQ(settings().getInt("coin", -1), 300);
  EXPECT_EQ(GameRes::Gold(), 0);

  // The delay is 0.75 s: at 0.7 s nothing has moved, and at 0.8 s the gold has. The gold event
  // then carries a delay of 0, because the waiting is already over.
  world.advance(0.7);
  EXPECT_EQ(GameRes::Gold(), 0);
  EXPECT_TRUE(goldEvents.empty());
  world.advance(0.1);
  EXPECT_EQ(GameRes::Gold(), 100);
  EXPECT_EQ(goldEvents, (std::vector<Change>{{0, 100, 0.0f}}));
}

TEST_F(PlayerStateTest, DelayedGoldChangeSurvivesASceneLoad) {
  dir.write("scenes/Game.json", R"({"objects": [{"name": "GM"}]})");
  player->AddCoin(100, "endlevel", 0.5f);
  world.loadScene("Game");  // every object of the scene goes; the pending change must not
  world.advance(1.0);
  // Read through the static GameRes, since player and user point to components that went away with
  // the old scene.
  EXPECT_EQ(GameRes::Gold(), 100);
}

TEST_F(PlayerStateTest, RefusedGoldChangeStillRaisesTheEventAndStoresZero) {
  GameRes::setGold(30);
  // Only asks whether the balance would stay at zero or above: 30 - 50 fails and 30 - 30 passes.
  // The gold is left as it was, so the next change still starts from 30.
  EXPECT_FALSE(GameRes::isAddGold(-50));
  EXPECT_TRUE(GameRes::isAddGold(-30));
  EXPECT_FALSE(GameRes::doAddGold(-50, "buy", true));
  // The event reports the unclamped result, -20, while 0 is stored. The list holds one entry,
  // which also shows that setGold raises no event.
  EXPECT_EQ(goldEvents, (std::vector<Change>{{30, -20, 0.0f}}));
  EXPECT_EQ(GameRes::Gold(), 0);

  GameRes::setGold(30);
  // True here means only that the change was scheduled. The balance is judged when the delay ends,
  // so callers can't use this result to learn whether a purchase was covered.
  EXPECT_TRUE(GameRes::AddGold(-50, "buy", true, 0.5f)) << "a delayed change reports true at once";
  EXPECT_EQ(GameRes::Gold(), 30);
  world.advance(0.6);
  EXPECT_EQ(GameRes::Gold(), 0);
  EXPECT_FALSE(GameRes::AddGold(-50, "buy", true, 0)) << "an immediate one reports the refusal";
}

TEST_F(PlayerStateTest, CrystalChangesLikeGoldWithoutAnEvent) {
  EXPECT_TRUE(GameRes::AddCrystal(5, "gift", true, 0));
  // 5 - 6 would be -1, so the change is refused, yet the 5 crystals are still lost because 0 is
  // stored.
  EXPECT_FALSE(GameRes::AddCrystal(-6, "buy", true, 0));
  EXPECT_EQ(GameRes::Crystal(), 0);
  EXPECT_TRUE(GameRes::AddCrystal(4, "gift", true, 0.25f));
  world.advance(0.4);
  EXPECT_EQ(GameRes::Crystal(), 4);
  EXPECT_TRUE(goldEvents.empty());
}

TEST_F(PlayerStateTest, ShieldLevelAndGunRaiseTheirEventsInOrder) {
  std::vector<Change> shields;
  int levelSeen = -1, unlocks = 0;
  auto s = PlayerData::add_OnAddShield([&](int a, int b, float d) { shields.emplace_back(a, b, d); });
  auto l = PlayerData::add_OnAddLevel([&] { levelSeen = player->level(); });
  auto g = PlayerData::add_OnUnlockGun([&] {
    ++unlocks;
    EXPECT_EQ(settings().getInt("gun0", 0), 1) << "the gun is stored before the event";
  });

  // The handlers are added before this frame so that the unlock of gun 0 is counted. Unlocking gun
  // 3 later brings the total to 2.
  frame();  // the record unlocks gun 0 just before its first frame
  EXPECT_EQ(unlocks, 1);
  player->AddShield(2, 0.5f);
  player->AddLevel();
  player->UnlockGun(3);

  EXPECT_EQ(shields, (std::vector<Change>{{0, 2, 0.5f}}));
  EXPECT_EQ(player->shield(), 2);
  // Level and gun events differ in order: a level handler still reads the old level, while a gun
  // handler already finds the gun stored.
  EXPECT_EQ(levelSeen, 1) << "the event comes before the store";
  EXPECT_EQ(player->level(), 2);
  EXPECT_EQ(settings().getInt("gun3", 0), 1);
  EXPECT_EQ(unlocks, 2);
  PlayerData::remove_OnAddShield(s);
  PlayerData::remove_OnAddLevel(l);
  PlayerData::remove_OnUnlockGun(g);
}

TEST_F(PlayerStateTest, ResetDataForgetsEveryKey) {
  player->AddCoin(50, "debug", 0);
  GameRes::setLevel(7);
  // A key that belongs to neither player record, to show that the reset empties the whole store.
  // Coins then read 200 again, their default, rather than 0.
  settings().setString("cf_ads", "x");
  player->ResetData();
  EXPECT_EQ(player->coin(), 200);
  EXPECT_EQ(GameRes::Gold(), 0);
  EXPECT_EQ(GameRes::Level(), 1);
  EXPECT_FALSE(settings().has("cf_ads"));
}

// Storing the level runs the tracking-permission bookkeeping, with or without
// a GameHelper in the scene.
class LevelBookkeepingTest : public CoreTestWorld, public ::testing::WithParamInterface<bool> {};

// With no mark stored the request belongs to level 2, so level 3 leaves nothing behind. The
// comparison is for equality, not for having passed that level, and a match stores -1 as the done
// mark.
TEST_P(LevelBookkeepingTest, MarksTheRequestDoneAtItsLevelOnly) {
  if (GetParam()) world.createObject("GameHelper")->addComponent<GameHelper>();
  ASSERT_EQ(GameHelper::Instance() != nullptr, GetParam());

  GameRes::setLevel(3);
  EXPECT_FALSE(settings().has("lv_show_request_idfa"));
  GameRes::setLevel(2);
  EXPECT_EQ(GameRes::Level(), 2);
  EXPECT_EQ(settings().getInt("lv_show_request_idfa", 0), -1);

  // A stored number replaces the default level, so the mark now waits for level 5.
  settings().setInt("lv_show_request_idfa", 5);
  GameRes::setLevel(5);
  EXPECT_EQ(settings().getInt("lv_show_request_idfa", 0), -1);
  GameRes::setLevel(-1);  // a done mark never matches again
  EXPECT_EQ(settings().getInt("lv_show_request_idfa", 0), -1);
}

// Bool() supplies false and true, so the same steps run once without the helper and once with it.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutHelper, LevelBookkeepingTest, ::testing::Bool());

using PlayerPrefsUtilTest = CoreTestWorld;

TEST_F(PlayerPrefsUtilTest, ScramblingChangesKeysAndNumbersButReadsBackExactly) {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  EXPECT_EQ(prefs.getKey("game_res_gold"), "game_res_gold");

  // This flag sits on a shared instance. The fixture turns it off before and after each test, so
  // later tests see plain keys again.
  prefs.isEncode = true;
  const std::string key = prefs.getKey("Gold_1");
  EXPECT_NE(key, "Gold_1");
  // The substitution works in place: four letters stay four letters, the rest follows unchanged,
  // and a capital stays a capital.
  EXPECT_EQ(key.substr(4), "_1") << "only letters are substituted";
  EXPECT_TRUE(std::isupper(static_cast<unsigned char>(key[0])));

  // The extremes of int are included because the mapping has to be reversible over the full range
  // without losing a value.
  for (int value : {0, 1, -20, 123456, INT_MAX, INT_MIN}) {
    prefs.setInt("game_res_gold", value);
    EXPECT_EQ(prefs.getInt("game_res_gold", 0), value);
  }
  EXPECT_FALSE(settings().has("game_res_gold"));
  EXPECT_NE(settings().getInt(prefs.getKey("game_res_gold"), 0), INT_MIN) << "numbers are stored mapped";
  prefs.setFloat("volume", 0.25f);
  EXPECT_FLOAT_EQ(prefs.getFloat("volume", 0), 0.25f);
  prefs.setString("name", "Player_ab");
  EXPECT_EQ(settings().getString(prefs.getKey("name"), ""), "Player_ab") << "texts are stored unchanged";
}

TEST(GameResTiming, StartAndEndOfALevelAttempt) {
  // These fields are static and no fixture resets them, so the test zeroes them here and again at
  // its end.
  GameRes::timeStartGame = 0;
  GameRes::endLevel();
  EXPECT_EQ(GameRes::timeEndGame, 0) << "no start was recorded";

  GameRes::duarationPlayLv = 3;
  GameRes::startLevel();
  const auto start = GameRes::timeStartGame;
  EXPECT_GT(start, 1'600'000'000'000);  // milliseconds since 1970, after 2020
  EXPECT_EQ(GameRes::timeEndGame, 0);
  EXPECT_EQ(GameRes::duarationPlayLv, 0);
  GameRes::endLevel();
  // Both stamps can fall in the same millisecond, so equality is allowed.
  EXPECT_GE(GameRes::timeEndGame, start);
  EXPECT_EQ(GameRes::timeStartGame, start);
  GameRes::timeStartGame = GameRes::timeEndGame = 0;
}

}  // namespace
