#pragma once
// The screen switchboard: holds the screen objects, runs the timed win and
// lose sequences that the game controller starts, opens the shop, keeps the
// menu's coin read-out and offers a few development controls.
//
// Every screen is an object of the scene's interface tree that is shown or
// hidden; nothing is made or destroyed per screen. Each attempt ends by
// loading "Game" again, which rebuilds them all from the scene data.
#include <vector>

#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class UIController : public Singleton<UIController> {
 public:
  engine::Ref<engine::Object> WinUi, LoseUi, MenuUi, GameUi, SettingUi, ShopUi;
  engine::Ref<engine::Object> Shop3D;         // the shop's preview stage
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  engine::Ref<engine::Object> ConfetiEffect;  // shown (and its particles played) at a win
  std::vector<engine::Ref<engine::RectTransform>> topObj;  // panels SetupUiBanner fits
  engine::Ref<engine::Image> BlackShield;     // full-screen, faded to opaque at a loss
  engine::Ref<engine::Text> moneyText;        // the menu's coin read-out
  engine::Ref<engine::Text> tutorialText;     // optional hint for a level counter of 0 or less

  void fields(engine::Fields& f) override {
    f("WinUi", WinUi)("LoseUi", LoseUi)("MenuUi", MenuUi)("GameUi", GameUi)("SettingUi", SettingUi)
     ("ShopUi", ShopUi)("Shop3D", Shop3D)("ConfetiEffect", ConfetiEffect)("topObj", topObj)
     ("BlackShield", BlackShield)("moneyText", moneyText)("tutorialText", tutorialText);
  }

  void onStart() override {
    UpgradeUi();
    SetTutorialText();
  }

  void ActiveWinUi();
  void ActiveLoseUi();
  // Confetti, three seconds, then the win screen (which pays and advances).
  engine::Routine CoActiveWinUi();
  // The loss screen at once; three seconds (or until EndLoseWait), count the
  // loss, fade to black, then play the same level again.
  engine::Routine CoActiveLoseUi();
  // Ends the lose sequence's wait now (the loss screen's try-again button).
  // The rest of the sequence runs once, however often this is called.
  void EndLoseWait();

  // moneyText = the coin balance in plain decimal (no abbreviation).
  void UpgradeUi();
  // tutorialText shown exactly while the stored level counter is 0 or less.
  void SetTutorialText();
  // Shows ShopUi and Shop3D, hides the menu (and the first-stroke hint), suspends
  // drawing and hides the level. The shop's back button undoes it (ShopUI).
  void OnButtonShop();
  // Development controls: level counter and shown number -1 / +1, then reload.
  void PrevLevel();
  void NextLevel();
  // Every topObj panel fills its parent but a top strip of safeYMin x its height.
  void SetupUiBanner(float safeYMin);
  void DebugAddGold();

  static constexpr float kResultDelay = 3.0f;
  static constexpr float kFadeSeconds = 0.5f;

 private:
  engine::Routine CoFinishLose();
  bool loseWaiting_ = false;  // a lose sequence is in its wait
};
