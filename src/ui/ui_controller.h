#pragma once
// The screen switchboard: holds the screen objects and runs the timed win and
// lose sequences that the game controller starts.
#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/time/routine.h"

class UIController : public Singleton<UIController> {
 public:
  engine::Ref<engine::Object> WinUi, LoseUi, MenuUi, GameUi, SettingUi, ShopUi, Shop3D;
  engine::Ref<engine::Object> ConfetiEffect;
  engine::Ref<engine::Object> BlackShield;

  void fields(engine::Fields& f) override {
    f("WinUi", WinUi)("LoseUi", LoseUi)("MenuUi", MenuUi)("GameUi", GameUi)("SettingUi", SettingUi)
     ("ShopUi", ShopUi)("Shop3D", Shop3D)("ConfetiEffect", ConfetiEffect)("BlackShield", BlackShield);
  }

  void ActiveWinUi();
  void ActiveLoseUi();
  // Confetti, three seconds, then the win screen (which pays and advances).
  engine::Routine CoActiveWinUi();
  // Three seconds, count the loss, fade to black, play the same level again.
  engine::Routine CoActiveLoseUi();
  void PrevLevel();
  void NextLevel();

  static constexpr float kResultDelay = 3.0f;
  static constexpr float kFadeSeconds = 0.5f;
};
