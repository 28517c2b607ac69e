// What a player meets around an attempt: the loss screen and its button, the
// survival countdown, the menu's skip and rate buttons, the shop's
// watch-video buttons, and the hint and hand kept clear of the level on
// every shipped level and several screens.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "core/attempt_outcome.h"
#include "core/game_master.h"
#include "core/stage_controller.h"
#include "core/tutorial.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_rect_of.h"
#include "engine/ui/text.h"
#include "hazards/player_controller.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/base/game_res.h"
#include "tests/ui/game_scene_world.h"
#include "ui/game_play_ui.h"
#include "ui/lose_ui.h"
#include "ui/main_ui.h"
#include "ui/shop/item_shop.h"

namespace {

using vexra::sdk::GameRes;

// Plays short attempts in the Game scene and checks what the player sees and what is stored. Tests
// write settings first, then load or reload the scene so that it starts from them, and drive it by
// taps, by stepping frames, or by reporting a loss directly. The accessors look the screens up
// through the current UIController on each call, so they stay usable after a reload, whereas a
// reference taken from them belongs to one attempt.
class PlayerExperience : public GameSceneWorld {
 protected:
  LoseUI& loseScreen() { return *ui().LoseUi->getComponent<LoseUI>(); }
  MainUI& menu() { return *ui().MenuUi->getComponent<MainUI>(); }
  GamePlayUI& inGame() { return *ui().GameUi->getComponent<GamePlayUI>(); }
  PlayerController& player() { return *PlayerController::Instance(); }

  // A live copy of a hazard prefab standing where the character is.
  void hazardAtTheCharacter(const std::string& prefab) {
    engine::Object* templ = world.loadAsset("prefabs/" + prefab);
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next
    // statement.
    ASSERT_TRUE(templ) << prefab;
    engine::Object* copy = world.instantiate(*templ, player().transform().position(), engine::identityQuat());
    ASSERT_TRUE(copy);
  }
  // The attempt ends as the character reports a loss.
  void lose(const std::string& cause) {
    // The cause is reported with the current game time before ActiveLose, so it is already on
    // record when the loss sequence begins.
    world.service<AttemptOutcome>().report(AttemptResult::Lose, cause, now());
    GameMaster::Instance()->ActiveLose();
  }
};

TEST_F(PlayerExperience, TheLossScreenSaysWhatHappened) {
  // One cause can stand for several hazards, so the prefab at the character decides the words:
  // "attack" gives the bee's line with a Bee there and the lion's line with a Lion.
  struct Case {
    const char* cause;
    const char* hazard;  // a prefab placed at the character first; empty for none
    const char* words;
  } cases[] = {
      {"attack", "Bee", "Stung by a bee!"},
      {"attack", "KnifeMan", "Cut down by the knife man!"},
      {"attack", "Lion", "Caught by the lion!"},
      {"trigger", "Bullet", "Shot!"},
      {"trigger", "Rock", "Crushed!"},
      {"trigger", "Bomb", "Blown up!"},
      {"trigger", "Raindrop", "Drowned!"},
      {"fall", "", "Fell off!"},
      {"tilt", "", "Knocked over!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.cause, c.hazard));
    // The first case loads the scene and later ones reload it, so the previous loss screen is down
    // again before the next loss.
    startAttempt();
    if (*c.hazard) hazardAtTheCharacter(c.hazard);
    EXPECT_FALSE(ui().LoseUi->activeSelf());
    lose(c.cause);
    EXPECT_TRUE(ui().LoseUi->activeInHierarchy());
    EXPECT_EQ(ui().LoseUi->find("Panel/Title")->getComponent<engine::Text>()->text, "LEVEL FAILED");
    EXPECT_EQ(loseScreen().causeText->text, c.words);
  }
}

TEST_F(PlayerExperience, TryAgainEndsTheWaitAtOnceAndCountsTheLossOnce) {
  settings().setInt("game_res_level", 3);
  load();
  // This reference turns false once the reload has destroyed the old controller, which is how the
  // reload is noticed below.
  engine::Ref<UIController> before = &ui();
  const double start = now();
  lose("fall");
  runUntil(start + 1.0);
  // One second in, the wait is still running and the loss is not stored yet; the tap is what
  // brings the count forward.
  EXPECT_EQ(settings().getInt("loseCount", 0), 0);
  engine::Object& button = *ui().LoseUi->find("Panel/BtnRetry");
  EXPECT_EQ(button.find("Label")->getComponent<engine::Text>()->text, "TRY AGAIN");
  tap(button);
  EXPECT_EQ(settings().getInt("loseCount", 0), 1);
  // A second tap, and the sequence's own end of the wait, count nothing more.
  tap(button);
  const double reloaded = timeWhen([&] { return !before; }, 3);
  // timeWhen returns -1 if no reload comes within its three seconds, so this also guards the
  // subtraction that follows.
  ASSERT_GT(reloaded, 0);
  // The tap comes about one second after the loss, which leaves roughly one second for fade and
  // reload; the untapped wait alone would take three.
  EXPECT_LT(reloaded - start, 2.0) << "the fade and reload follow the tap";
  frame();
  EXPECT_EQ(settings().getInt("loseCount", 0), 1);
  EXPECT_EQ(GameRes::Level(), 3);
  // Nobody taps: counted once at three seconds, as before.
  const double again = now();
  lose("tilt");
  // The two checks bracket the three-second mark: still 1 just before it, and 2 within about a
  // frame after it.
  runUntil(again + 2.95);
  EXPECT_EQ(settings().getInt("loseCount", 0), 1);
  runUntil(again + 3.0 + kFrame);
  EXPECT_EQ(settings().getInt("loseCount", 0), 2);
}

TEST_F(PlayerExperience, TheCountdownShowsTheTimeLeftFromReleaseToTheEnd) {
  EXPECT_EQ(GamePlayUI::countdownLabel(3.5f), "3.5s");
  EXPECT_EQ(GamePlayUI::countdownLabel(3.0f), "3.0s");
  EXPECT_EQ(GamePlayUI::countdownLabel(2.91f), "3.0s");  // rounded up: 0.0s only at the end
  EXPECT_EQ(GamePlayUI::countdownLabel(0.01f), "0.1s");
  EXPECT_EQ(GamePlayUI::countdownLabel(-1.0f), "0.0s");

  load();
  GameMaster& master = *GameMaster::Instance();
  master.ActiveStart();
  frame();
  engine::Object& countdown = *inGame().countdown;
  EXPECT_FALSE(countdown.activeInHierarchy()) << "not before the stroke is released";
  const float total = StageController::Instance()->currentLevel->timeSurviveToWin;
  // The attempt must outlast the one second played below, or the countdown would be gone before it
  // is read.
  ASSERT_GT(total, 1.5f);
  master.gameState = GameState::ACTION;  // the stroke is released
  frame();
  EXPECT_TRUE(countdown.activeInHierarchy());
  const double released = now();
  runUntil(released + 1.0);
  frame();
  // The timer counts up from the release. With a total of 5 and a timer at 1.05, 3.95 seconds are
  // left, the label reads "4.0s" and the bar is filled to 0.79.
  const float left = total - master.timer;
  EXPECT_EQ(inGame().countdownText->text, GamePlayUI::countdownLabel(left));
  EXPECT_NEAR(inGame().countdownBar->fillAmount, left / total, 1e-4);
  // The frames around the one-second run put the timer slightly past 1.0, and the tolerance of 0.1
  // allows about six frames.
  EXPECT_NEAR(left, total - 1.0f, 0.1f);
  // Gone once the attempt is over.
  player().transform().setPosition({0, -100, 0});
  lose("fall");
  frame();
  EXPECT_FALSE(countdown.activeInHierarchy());
}

TEST_F(PlayerExperience, TheNextStageOfferSkipsToTheNextLevelWithoutCoins) {
  settings().setInt("game_res_level", 4);
  settings().setInt("LevelTextUi", 4);
  settings().setInt("CountPlayerDie", 3);
  settings().setInt("coin", 50);
  load();
  engine::Button* offer = menu().btnWatchAdsNextStage.get();
  ASSERT_TRUE(offer && offer->object().activeInHierarchy());
  EXPECT_EQ(offer->object().find("Label")->getComponent<engine::Text>()->text, "SKIP LEVEL");
  tap(offer->object());
  frame();
  EXPECT_EQ(settings().getInt("game_res_level", 0), 5);
  EXPECT_EQ(settings().getInt("LevelTextUi", 0), 5);
  // The skip puts the stored count back from 3 to 1, not to 0.
  EXPECT_EQ(settings().getInt("CountPlayerDie", 0), 1);
  EXPECT_EQ(settings().getInt("coin", 0), 50);
  // Only the first seven characters are compared, the length of "Level 5", so anything after them
  // in the object's name is ignored.
  EXPECT_EQ(StageController::Instance()->currentLevel->object().name.substr(0, 7), "Level 5");
}

TEST_F(PlayerExperience, RateUsOpensTheReview) {
  settings().setInt("game_res_level", 2);
  load();
  // Clearing the log after loading makes the count below cover the tap alone.
  log.clear();
  tap(menu().btnRateUs->object());
  EXPECT_EQ(log.count("mysdk: appReview: in-app review requested"), 1);
}

TEST_F(PlayerExperience, NoWatchVideoButtonWhileNoAdapterCanServeARewardedAd) {
  load();
  ASSERT_TRUE(AdsHelper::Instance());
  // This is the premise of the test: the buttons are expected to be hidden because no rewarded ad
  // can be served.
  EXPECT_FALSE(AdsHelper::Instance()->canServeRewarded());
  ui().OnButtonShop();
  frame();
  int tiles = 0;
  for (const char* tab : {"Safe/Panel/Tab0", "Safe/Panel/Tab1", "Safe/Panel/Tab2"}) {
    SCOPED_TRACE(tab);
    // Each tab is opened before its tiles are read, since the search returns active components
    // only and a button in a closed grid would count as hidden anyway.
    tap(*ui().ShopUi->find(tab));
    for (ItemShop* tile : ui().ShopUi->getComponentsInChildren<ItemShop>()) {
      ++tiles;
      ASSERT_TRUE(tile->buttonBuyVideo);
      EXPECT_FALSE(tile->buttonBuyVideo->activeInHierarchy()) << tile->object().name;
    }
  }
  // Without a minimum the loops could pass having looked at no tile; three tabs of six items make
  // 18.
  EXPECT_GE(tiles, 18);
}

// The levels the game ships.
std::vector<int> shippedLevels() {
  std::vector<int> levels;
  // Counting stops at the first missing number, so level files must be numbered without gaps: with
  // 1, 2 and 4 present, only 1 and 2 would be listed.
  for (int n = 1; std::filesystem::exists(fmt::format("{}/Level/Level {}.json", DRAWGUARD_ASSET_DIR, n)); ++n)
    levels.push_back(n);
  return levels;
}

TEST_F(PlayerExperience, HintAndHandNeverCoverTheCharacterOrAHazard) {
  const std::vector<int> levels = shippedLevels();
  // An empty or short list, as from a wrong asset folder, must fail here instead of letting the
  // loops below pass unchecked.
  ASSERT_GE(levels.size(), 10u);
  struct Size {
    int width, height;
  };
  for (Size s : {Size{540, 960}, Size{1080, 2340}, Size{1440, 1920}}) {
    world.service<engine::Screen>().setSize(s.width, s.height);
    for (int level : levels) {
      SCOPED_TRACE(fmt::format("level {} at {}x{}", level, s.width, s.height));
      // The level number has to be stored before the attempt starts, because the scene picks its
      // level while loading.
      settings().setInt("game_res_level", level);
      TutorialUI::isShow = true;  // the hand shows on the first attempt of a process
      startAttempt();
      frame();
      // The character and hazards are measured once per attempt, while the hint and hand are
      // measured again at each step because the hand moves.
      const LevelContent content = levelContentOnScreen(world);
      ASSERT_TRUE(content.character);
      engine::Object* hint = ui().MenuUi->find("Safe/StartHint");
      engine::Object* hand = world.find("Canvas/TutorialUi/Hint/Hand");
      ASSERT_TRUE(hint && hand && hand->activeInHierarchy());
      // Across one whole sweep of the hand.
      for (int step = 0; step < 12; ++step) {
        for (engine::Object* shown : {hint, hand}) {
          const engine::PixelRect r = engine::uiPlacementOf(*shown).rect;
          EXPECT_FALSE(engine::overlaps(r, *content.character)) << shown->name << " covers the character";
          for (const engine::PixelRect& h : content.hazards)
            EXPECT_FALSE(engine::overlaps(r, h)) << shown->name << " covers a hazard";
          EXPECT_GE(r.y, 0) << shown->name;
          EXPECT_LE(r.yMax(), s.height) << shown->name;
        }
        // 0.16 seconds is 9.6 frames, so each step runs 10, and the twelve samples span 110
        // frames, about 1.8 seconds.
        runUntil(now() + 0.16);
      }
    }
  }
}

TEST_F(PlayerExperience, TheMenuShowsOneHint) {
  load();
  int hints = 0;
  for (engine::Text* text : world.findAllActive<engine::Text>()) {
    std::string lower = text->text;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can have as plain char.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.find("protect him") != std::string::npos) ++hints;
  }
  EXPECT_EQ(hints, 1);
}

}  // namespace
