#pragma once
// The gift panel, passed through when the player declines the win bonus.
// Each visit adds 20 % to the stored progress ("giftPercent", at most 100)
// and fills the bar over a second; below 100 % the next level loads a
// second later, at 100 % the panel waits for the player, and leaving a full
// bar empties it.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/tweens.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class GiftUI : public engine::Component {
 public:
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Object> watchAdButton, coinText, giftBox, continueButtonType2, continueButtonType1;

  void fields(engine::Fields& f) override {
    f("percentText", percentText)("fillImage", fillImage)("watchAdButton", watchAdButton)("coinText", coinText)
     ("giftBox", giftBox)("continueButtonType2", continueButtonType2)("continueButtonType1", continueButtonType1);
  }

  void onEnable() override;
  void onDisable() override;

  // Loads "Game" and hides the panel.
  void OnClickContinue();
  // A full bar offers nothing more in this game.
  void OnClickWatchAd() {}
  void ResetValue();

  static constexpr const char* kGiftPercent = "giftPercent";
  static constexpr int kStep = 20;
  static constexpr int kFull = 100;
  static constexpr float kFillSeconds = 1.0f;
  static constexpr float kLeaveDelay = 1.0f;

 private:
  int giftPercent() const;
  void showProgress(int percent);
  void finish();
  engine::Routine loadNextLevelSoon();
  engine::Tween<int> fill_;
};
