/*
 * Keeps a coin label in step with the balance. The label is written directly at creation; after
 * that, coin changes arrive through the subscription made in onEnable and go to SetCoinText, which
 * rolls the number with a tween.
 */
#include "ui/coin_ui.h"

DRAWGUARD_COMPONENT(CoinUI)

std::string CoinUI::ConvertMoneyToString(long money) {
  // The largest unit is tested first and division drops the remainder: 1 999 999 gives "1M", 100
  // 500 gives "100K" and 99 999 stays in full.
  if (money >= 1000000000L) return std::to_string(money / 1000000000L) + "B";
  if (money >= 1000000L) return std::to_string(money / 1000000L) + "M";
  if (money >= 100000L) return std::to_string(money / 1000L) + "K";
  return std::to_string(money);
}

void CoinUI::showBalance() {
  engine::Text* text = coinText.get();
  if (!text) return;
  if (PlayerData* data = PlayerData::Instance()) text->text = ConvertMoneyToString(data->coin());
}

void CoinUI::onCreate() { showBalance(); }

void CoinUI::onEnable() {
  // Giving up an older token first keeps a single subscription, so one change cannot start two
  // rolls.
  unsubscribe();
  engine::Ref<CoinUI> self(this);
  token_ = PlayerData::add_OnAddCoin([self](int before, int after, float delay) {
    if (CoinUI* counter = self.get()) counter->SetCoinText(before, after, delay);
  });
}

void CoinUI::onStart() {
  if (!rolled_) showBalance();
}

void CoinUI::unsubscribe() {
  if (token_ != 0) PlayerData::remove_OnAddCoin(token_);
  token_ = 0;
}

void CoinUI::SetCoinText(int startValue, int endValue, float delayTime) {
  rolled_ = true;
  // A newer change starts from the balance before it, so an older roll still running is dropped.
  roll_.kill();
  engine::Ref<engine::Text> text = coinText;
  roll_ = world().service<engine::Tweens>().intValue(*this, startValue, endValue, kRollSeconds);
  roll_.delay(delayTime).onUpdate([text](int value) {
    if (engine::Text* t = text.get()) t->text = ConvertMoneyToString(value);
  });
}
