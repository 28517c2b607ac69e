#pragma once
// A coin counter: follows PlayerData.OnAddCoin while enabled and rolls its
// text from the old balance to the new one over a second, after the delay
// the coin change names. Texts use the abbreviated form of
// ConvertMoneyToString.
#include <string>

#include "core/player_data.h"
#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

class CoinUI : public engine::Component {
 public:
  engine::Ref<engine::Text> coinText;

  void fields(engine::Fields& f) override { f("coinText", coinText); }

  // Whole billions "B", millions "M", thousands from 100 000 on "K"
  // (integer division, no decimals or separators); below that the plain number.
  static std::string ConvertMoneyToString(long money);

  // The balance is shown from creation on, so that a counter shown in the
  // same moment as a coin change (the win screen's) starts from the old
  // balance; before the first frame it is shown again unless a roll-up has
  // begun meanwhile.
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override { unsubscribe(); }
  void onDestroy() override { unsubscribe(); }

  // Rolls the text from startValue to endValue over 1 s, after delayTime seconds.
  void SetCoinText(int startValue, int endValue, float delayTime);

  static constexpr float kRollSeconds = 1.0f;

 private:
  void showBalance();
  void unsubscribe();
  PlayerData::Token token_ = 0;
  bool rolled_ = false;
  engine::Tween<int> roll_;
};
