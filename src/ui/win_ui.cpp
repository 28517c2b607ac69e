/*
 * Pays the win whenever the screen is enabled, then plays the effects that go with it. The payment
 * is written first, as one batch, and does not depend on the animation: the label counts down
 * coinPlus, while the coins added come from kWinCoins. The buttons then lead on to the scene
 * reload or to the gift panel.
 */
#include "ui/win_ui.h"

#include "core/player_data.h"
#include "core/user_data.h"
#include "engine/store/settings.h"
#include "engine/ui/button_actions.h"
#include "sdk/base/game_res.h"
#include "ui/money_fx.h"

DRAWGUARD_COMPONENT(WinUI)
DRAWGUARD_UI_METHOD(WinUI, OnButtonContinue)
DRAWGUARD_UI_METHOD(WinUI, OnButtonNoThanks)
DRAWGUARD_UI_METHOD(WinUI, OnButtonWatchAd)
DRAWGUARD_UI_METHOD(WinUI, OnButtonWatchAdGift)
DRAWGUARD_UI_METHOD(WinUI, BonusMoney)

using vexra::sdk::GameRes;

void WinUI::showCoinPlus() {
  if (engine::Text* text = coinPlusText.get()) text->text = "+" + std::to_string(coinPlus);
}

void WinUI::playBurst() {
  MoneyFx* fx = MoneyFx::Instance();
  engine::Object* from = moneyFxPos.get();
  // The burst is decoration: without the effect or its starting point it is left out, and the
  // payment stands.
  if (fx && from) fx->PlayFx(MoneyFx::positionOf(*from), kBurstDelay);
}

void WinUI::onEnable() {
  {
    // The next level and the coins are one step: a crash keeps both or neither.
    engine::Settings::Batch payment(world().service<engine::Settings>());
    GameRes::setLevel(GameRes::Level() + 1);
    if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() + 1);
    if (PlayerData* data = PlayerData::Instance()) data->AddCoin(kWinCoins, "endlevel", kCoinDelay);
  }
  playBurst();

  // A countdown left from an earlier showing would go on writing coinPlus against the new one.
  countDown_.kill();
  // From 100, the label stays at "+100" for 0.75 s and reaches "+0" at 1.5 s.
  countDown_ = world().service<engine::Tweens>().intValue(*this, coinPlus, 0, kCountDownSeconds);
  countDown_.delay(kCountDownDelay).onUpdate([this](int value) {
    coinPlus = value;
    showCoinPlus();
  });
  showCoinPlus();

  if (engine::Object* bonus = x2Button.get()) bonus->setActive(true);
}

void WinUI::OnButtonContinue() { world().loadScene("Game"); }

void WinUI::NoThanks() {
  if (engine::Object* gift = giftPanel.get()) gift->setActive(true);
  object().setActive(false);
}

void WinUI::BonusMoney(int bonusMoney) {
  if (PlayerData* data = PlayerData::Instance()) data->AddCoin(bonusMoney, "watch_ads_x3_money", kCoinDelay);
  playBurst();
  // Hidden after the payment, so the button cannot be pressed again until the screen is next
  // enabled.
  if (engine::Object* bonus = x2Button.get()) bonus->setActive(false);
}
