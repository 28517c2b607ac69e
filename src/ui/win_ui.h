#pragma once
// The win screen. Showing it pays the win: the level counter and the shown
// number go up by one, 100 coins are added (the counters roll up 0.75 s
// later), coins fly to the counter and the "+N" label counts down to +0.
// From here the player continues to the next level or declines the bonus
// and passes through the gift panel.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

class WinUI : public engine::Component {
 public:
  engine::Ref<engine::Object> moneyFxPos;  // where the coin burst starts
  engine::Ref<engine::Object> x2Button;    // the bonus button, shown when the screen opens
  engine::Ref<engine::Object> giftPanel;   // the object carrying GiftUI
  engine::Ref<engine::Text> coinPlusText;  // "+N"
  int coinPlus = 100;

  void fields(engine::Fields& f) override {
    f("moneyFxPos", moneyFxPos)("x2Button", x2Button)("giftPanel", giftPanel)("coinPlusText", coinPlusText)
     ("coinPlus", coinPlus);
  }

  void onEnable() override;
  void onFrame() override { showCoinPlus(); }

  // Loads "Game": the next level, as the level was advanced when the screen opened.
  void OnButtonContinue();
  void OnButtonNoThanks() { NoThanks(); }
  // Shows the gift panel and hides the win screen.
  void NoThanks();
  // The bonus buttons offer nothing in this game.
  void OnButtonWatchAd() {}
  void OnButtonWatchAdGift() {}
  // Pays a bonus with its own coin burst and hides the bonus button.
  void BonusMoney(int bonusMoney);

  static constexpr int kWinCoins = 100;
  static constexpr float kCoinDelay = 0.75f;   // counters roll up this long after the payment
  static constexpr float kBurstDelay = 0.5f;
  static constexpr float kCountDownDelay = 0.75f;
  static constexpr float kCountDownSeconds = 0.75f;

 private:
  void showCoinPlus();
  void playBurst();
  engine::Tween<int> countDown_;
};
