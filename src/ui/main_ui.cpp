/*
 * Prepares the menu in one pass at creation: level label, stage-skip offer, review request, then
 * the settings and rate buttons. The stored "isShowRating" value links the last steps, so their
 * order matters. Button handlers look up their target when clicked and skip the call if it is
 * absent.
 */
#include "ui/main_ui.h"

#include "core/attempt_control.h"
#include "core/user_data.h"
#include "core/utils.h"
#include "sdk/base/game_res.h"
#include "sdk/base/stored_settings.h"
#include "sdk/device/game_helper.h"
#include "ui/ui_controller.h"

DRAWGUARD_COMPONENT(MainUI)

using vexra::sdk::GameRes;

int MainUI::isShowRating() const { return storedSettings(*this).getInt(IS_FIRST_SHOW_RATING, 1); }

void MainUI::onCreate() {
  if (engine::Text* label = levelText.get())
    if (UserData* user = UserData::Instance()) label->text = "LEVEL " + std::to_string(user->LevelShown());

  // The offer appears from a count of 3 on; at 2 or less the button is left as the scene set it
  // and gets no listener.
  if (Utils::CountPlayerDie() > 2) {
    if (engine::Button* offer = btnWatchAdsNextStage.get()) {
      offer->object().setActive(true);
      offer->addListener([this] { OnButtonWatchAdsNextStage(); });
    }
  }

  // The game controller asked at level 4 and stored 1; asking again here is intended.
  if (GameRes::Level() == levelShowRating && isShowRating() == 1) {
    if (GameHelper* helper = GameHelper::Instance()) helper->appReview();
    // Storing 0 keeps the request from repeating when level 5 is entered again. The rate button
    // below reads the same value, so it is already hidden in this pass.
    storedSettings(*this).setInt(IS_FIRST_SHOW_RATING, 0);
  }

  if (engine::Button* settings = btnSetting.get()) settings->addListener([this] { OnButtonSetting(); });

  if (engine::Button* rate = btnRateUs.get()) {
    if (isShowRating() != 0) rate->addListener([this] { OnButtonRateUs(); });
    else rate->object().setActive(false);
  }
}

void MainUI::onEnable() {
  // No game is promoted in this system: once the promo path may run, the tile stays hidden.
  if (!isStart)
    if (engine::Object* promo = GamePromo.get()) promo->setActive(false);
}

void MainUI::onStart() {
  if (engine::Object* promo = GamePromo.get()) promo->setActive(false);
}

void MainUI::OnButtonWatchAdsNextStage() {
  Utils::setCountPlayerDie(1);
  if (IAttemptControl* attempt = IAttemptControl::current()) attempt->skipToNextLevel();
}

void MainUI::OnButtonRateUs() {
  if (GameHelper* helper = GameHelper::Instance()) helper->appReview();
}

void MainUI::OnButtonSetting() {
  // The settings panel belongs to the UI controller; this only makes it active.
  if (UIController* ui = UIController::Instance())
    if (engine::Object* settings = ui->SettingUi.get()) settings->setActive(true);
}
