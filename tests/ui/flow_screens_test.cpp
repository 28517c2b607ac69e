// The screen switchboard and the flow screens in the shipped Game scene:
// labels, the menu's own buttons and review request, the win and lose
// sequences, settings toggles, the tutorial overlay and the shop entry.
#include <gtest/gtest.h>

#include "core/game_master.h"
#include "core/stage_controller.h"
#include "core/user_data.h"
#include "draw/draw_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/base/game_res.h"
#include "tests/ui/game_scene_world.h"
#include "ui/bg_music.h"
#include "ui/game_play_ui.h"
#include "ui/main_ui.h"
#include "ui/setting_ui.h"

namespace {

using vexra::sdk::GameRes;

// Plays the Game scene through its screens and checks what is shown and what is stored. Tests
// first put settings in place, then bring the scene up with load(), reload() or startAttempt(),
// because labels and buttons take their state from the store at that point. After that they tap
// buttons or call the UI controller, and move game time on with frame(), runUntil() and
// timeWhen(). A scene reload replaces the controller, so a reference kept across one is an
// engine::Ref, which turns false once its target is gone.
constexpr const char* kReviewLine = "mysdk: appReview: in-app review requested";

class FlowScreens : public GameSceneWorld {
 protected:
  // Looked up afresh on each call, so it follows a reload. The scene must be up, as neither the
  // object nor the component is checked for null.
  MainUI& menu() { return *ui().MenuUi->getComponent<MainUI>(); }
  GamePlayUI& inGame() { return *ui().GameUi->getComponent<GamePlayUI>(); }
};

TEST_F(FlowScreens, LevelLabelOnTheMenuAndInGame) {
  settings().setInt("LevelTextUi", 12);
  load();
  EXPECT_EQ(menu().levelText->text, "LEVEL 12");
  // The first stroke swaps the menu for the in-game screen.
  GameMaster::Instance()->ActiveStart();
  frame();
  EXPECT_FALSE(ui().MenuUi->activeSelf());
  EXPECT_TRUE(ui().GameUi->activeInHierarchy());
  EXPECT_EQ(inGame().levelText->text, "LEVEL 12");
}

// A trial of one level shows that level's number, and stores nothing of it.
TEST_F(FlowScreens, ATrialShowsTheLevelItPlays) {
  settings().setInt("LevelTextUi", 12);
  // Takes precedence over the stored 12 for both labels.
  UserData::trialLevel = 49;
  load();
  EXPECT_EQ(menu().levelText->text, "LEVEL 49");
  GameMaster::Instance()->ActiveStart();
  frame();
  EXPECT_EQ(inGame().levelText->text, "LEVEL 49");
  // A static that outlives the scene, so it is cleared before the test ends.
  UserData::trialLevel = 0;
  EXPECT_EQ(settings().getInt("LevelTextUi", 0), 12);
}

TEST_F(FlowScreens, MenuCoinReadOutIsThePlainNumber) {
  // Six digits, enough for a thousands separator or a shortened form to show.
  settings().setInt("coin", 123456);
  load();
  EXPECT_EQ(ui().moneyText->text, "123456");
}

TEST_F(FlowScreens, NextStageOfferAfterThreeLossesInARow) {
  // Two losses are just below the threshold and three are on it.
  for (int count : {2, 3}) {
    SCOPED_TRACE(count);
    settings().setInt("CountPlayerDie", count);
    startAttempt();
    engine::Button* offer = menu().btnWatchAdsNextStage.get();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->object().activeInHierarchy(), count == 3);
    if (count == 3) {
      tap(offer->object());
      // Taking the offer sets the count back to 1, not to 0.
      EXPECT_EQ(settings().getInt("CountPlayerDie", 0), 1);
    }
  }
}

TEST_F(FlowScreens, ReviewRequestAtLevelFive) {
  struct Case {
    const char* what;
    int stored;  // "isShowRating"; -1 absent
    int requests;
    bool rateShown;
  } cases[] = {
      {"first time at level 5", -1, 1, false},
      {"the game controller asked at level 4 and stored 1", 1, 1, false},
      {"already asked here", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wiped for each case, since the previous one leaves isShowRating at 0, which would suppress
    // the request.
    settings().deleteAll();
    settings().setInt("game_res_level", 5);
    // A negative value leaves the key absent, which differs from a stored 0: absent leads to one
    // request, 0 to none.
    if (c.stored >= 0) settings().setInt("isShowRating", c.stored);
    log.clear();
    startAttempt();
    EXPECT_EQ(log.count(kReviewLine), c.requests);
    // Ends at 0 from all three starting points; a stored 1 becomes 0 after its one request. The
    // default of -1 makes a missing key fail.
    EXPECT_EQ(settings().getInt("isShowRating", -1), 0);
    EXPECT_EQ(menu().btnRateUs->object().activeSelf(), c.rateShown);
  }
  // Away from level 5 the button stays and nothing is asked.
  settings().deleteAll();
  settings().setInt("game_res_level", 2);
  log.clear();
  reload();
  EXPECT_EQ(log.count(kReviewLine), 0);
  EXPECT_TRUE(menu().btnRateUs->object().activeInHierarchy());
}

TEST_F(FlowScreens, WinSequenceShowsConfettiAtOnceAndTheWinScreenAfterThreeSeconds) {
  load();
  const double start = now();
  ui().ActiveWinUi();
  ASSERT_TRUE(ui().ConfetiEffect->activeInHierarchy());
  auto effects = ui().ConfetiEffect->getComponentsInChildren<engine::ParticleEffect>();
  ASSERT_FALSE(effects.empty());
  for (auto* e : effects) EXPECT_TRUE(e->isPlaying());

  const double shown = timeWhen([&] { return ui().WinUi->activeInHierarchy(); }, 4);
  // The screen may come up to one frame late, as time moves in frame steps; 1e-6 absorbs rounding.
  EXPECT_GE(shown - start, 3.0 - 1e-6);
  EXPECT_LE(shown - start, 3.0 + kFrame + 1e-6);
}

TEST_F(FlowScreens, TwoLossesCountTwiceFadeToBlackAndReplayTheSameLevel) {
  settings().setInt("game_res_level", 2);
  settings().setInt("LevelTextUi", 2);
  load();
  for (int loss = 1; loss <= 2; ++loss) {
    SCOPED_TRACE(loss);
    // Turns false when the reload destroys this controller, which is how the end of the sequence
    // is noticed.
    engine::Ref<UIController> before = &ui();
    engine::Ref<engine::Image> shield = ui().BlackShield;
    ASSERT_TRUE(shield);
    // Checked in both rounds, so the reloaded scene must start with a clear shield too.
    EXPECT_FLOAT_EQ(shield->color.a, 0);
    const double start = now();
    ui().ActiveLoseUi();

    // Just short of three seconds the loss is not yet counted; one frame past three it is. The
    // stored count survives the reload, so it goes from 0 to 1 and then from 1 to 2.
    runUntil(start + 2.95);
    EXPECT_EQ(settings().getInt("loseCount", 0), loss - 1);
    runUntil(start + 3.0 + kFrame);
    EXPECT_EQ(settings().getInt("loseCount", 0), loss);

    runUntil(start + 3.25);  // halfway through the fade, eased out
    // The fade runs from 3.0 to 3.5 s. A linear one would stand at 0.5 here, so a value above that
    // shows the easing.
    EXPECT_GT(shield->color.a, 0.5f);
    EXPECT_LT(shield->color.a, 0.95f);
    runUntil(start + 3.45);
    EXPECT_TRUE(before) << "reloaded before the fade ended";

    const double reloaded = timeWhen([&] { return !before; }, 1);
    EXPECT_NEAR(reloaded - start, 3.5, 2 * kFrame);
    frame();
    EXPECT_EQ(GameRes::Level(), 2);
    // Seven characters are exactly the length of "Level 2", so a suffix on the object's name does
    // not matter.
    EXPECT_EQ(StageController::Instance()->currentLevel->object().name.substr(0, 7), "Level 2");
  }
}

TEST_F(FlowScreens, TutorialOverlayOnlyOnTheFirstAttemptOfTheProcess) {
  load();
  TutorialUI* overlay = world.findFirstActive<TutorialUI>();
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->object().activeSelf());
  // Already false once the overlay is up. Being static it outlives the scene, which keeps the
  // replay below without an overlay.
  EXPECT_FALSE(TutorialUI::isShow);

  // The first attempt is lost; the replay has no overlay.
  ui().ActiveLoseUi();
  // Long enough for the whole loss sequence, which reloads the scene after about 3.5 s.
  runUntil(now() + 3.6);
  frame();
  EXPECT_EQ(world.findFirstActive<TutorialUI>(), nullptr);
}

TEST_F(FlowScreens, SettingsTogglesStoreFlipAndDriveTheMusic) {
  // The persistent music player, as a scene would bring it.
  engine::Object* music = world.createObject("BgMusic");
  // Kept inactive while it is put together, so that nothing starts before the clip and loop are
  // set.
  music->setActive(false);
  auto* source = music->addComponent<engine::AudioSource>();
  source->clip = "audio/music";
  source->loop = true;
  music->addComponent<BgMusic>();
  music->setActive(true);
  load();
  ASSERT_TRUE(source->isPlaying());

  // The menu binds its settings button itself; the panel's buttons are bound by the scene.
  tap(menu().btnSetting->object());
  ASSERT_TRUE(ui().SettingUi->activeInHierarchy());
  SettingUI& panel = *ui().SettingUi->getComponent<SettingUI>();
  // Reads the sprite anew each time, since a tap changes it.
  auto sprite = [](const engine::Ref<engine::Object>& b) { return b->getComponent<engine::Image>()->sprite; };
  EXPECT_EQ(sprite(panel.musicButton), panel.On);

  // One tap has three effects: 0 is stored, the Off sprite appears and the music stops. The second
  // tap undoes all three.
  tap(*panel.musicButton);
  EXPECT_EQ(settings().getInt("isMusic", -1), 0);
  EXPECT_EQ(sprite(panel.musicButton), panel.Off);
  EXPECT_FALSE(source->isPlaying());
  tap(*panel.musicButton);
  EXPECT_EQ(settings().getInt("isMusic", -1), 1);
  EXPECT_EQ(sprite(panel.musicButton), panel.On);
  EXPECT_TRUE(source->isPlaying());

  tap(*panel.soundButton);
  tap(*panel.vibrateButton);
  EXPECT_EQ(settings().getInt("isSound", -1), 0);
  EXPECT_EQ(settings().getInt("isVibrate", -1), 0);

  // Closing and opening again shows the stored state.
  tap(*ui().SettingUi->find("Panel/BtnClose"));
  EXPECT_FALSE(ui().SettingUi->activeSelf());
  // Set wrong on purpose: the Off seen after reopening can then only come from the stored value,
  // not from a sprite left over.
  panel.soundButton->getComponent<engine::Image>()->sprite = panel.On;
  tap(menu().btnSetting->object());
  EXPECT_EQ(sprite(panel.soundButton), panel.Off);
  EXPECT_EQ(sprite(panel.vibrateButton), panel.Off);
  EXPECT_EQ(sprite(panel.musicButton), panel.On);
}

TEST_F(FlowScreens, ShopEntryHidesTheMenuAndTheLevelAndStopsDrawing) {
  load();
  ui().OnButtonShop();
  EXPECT_TRUE(ui().ShopUi->activeSelf());
  EXPECT_TRUE(ui().Shop3D->activeSelf());
  EXPECT_FALSE(ui().MenuUi->activeSelf());
  EXPECT_TRUE(DrawController::Instance()->isShoping);
  // The level is switched off, not destroyed, so it can still be reached through currentLevel.
  EXPECT_FALSE(StageController::Instance()->currentLevel->object().activeSelf());
}

TEST_F(FlowScreens, InGameButtonsReloadAndRetryMarksTheReload) {
  load();
  // The retry button sits on the in-game screen, which has to replace the menu before it can be
  // tapped.
  GameMaster::Instance()->ActiveStart();
  frame();
  engine::Ref<UIController> before = &ui();
  tap(*ui().GameUi->find("Safe/BtnRetry"));
  EXPECT_FALSE(before);
  // Kept in the settings, so the mark is still there after the scene that set it has gone.
  EXPECT_EQ(settings().getInt("isLoadSceneGame", 0), 1);
}

}  // namespace
