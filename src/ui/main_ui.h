#pragma once
// The main menu, shown at every scene start. It binds its own button
// listeners when it is created (the other screens' buttons are bound by the
// scene data): the next-stage offer after three losses in a row, the
// settings button and the rate-us button; and it asks for the store review
// at level 5.
#include <string>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class MainUI : public engine::Component {
 public:
  // All but btnStart may be absent; btnStart is never touched (a stroke starts an attempt).
  engine::Ref<engine::Button> btnWatchAdsNextStage, btnStart, btnSetting, btnRateUs;
  // The promo tile: first child an image for the game's icon, second a text for its name.
  engine::Ref<engine::Object> GamePromo;
  const std::string IS_FIRST_SHOW_RATING = "isShowRating";
  static constexpr int levelShowRating = 5;
  engine::Ref<engine::Text> levelText;

  // Per process: true at program start. Nothing clears it, so the promo tile stays hidden.
  inline static bool isStart = true;

  void fields(engine::Fields& f) override {
    f("btnWatchAdsNextStage", btnWatchAdsNextStage)("btnStart", btnStart)("btnSetting", btnSetting)
     ("btnRateUs", btnRateUs)("GamePromo", GamePromo)("levelText", levelText);
  }

  void onCreate() override;
  void onEnable() override;
  void onStart() override;

  // The next-stage offer: resets the loss streak and skips to the next level.
  void OnButtonWatchAdsNextStage();
  void OnButtonSetting();
  // Opens the platform's review, as the level-5 request does.
  void OnButtonRateUs();

 private:
  int isShowRating() const;
};
