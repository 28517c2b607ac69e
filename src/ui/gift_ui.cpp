/*
 * Runs one visit to the gift panel, started by enabling it. onEnable stores the raised percentage
 * and animates the bar towards it, finish then either schedules the next level or leaves the
 * choice to the player, and onDisable stops the animation. The stored percentage is the shared
 * state: each step reads it again rather than keeping a copy.
 */
#include "ui/gift_ui.h"

#include <algorithm>
#include <string>

#include "engine/ui/button_actions.h"
#include "sdk/base/stored_settings.h"
#include "ui/audio_manager.h"

DRAWGUARD_COMPONENT(GiftUI)
DRAWGUARD_UI_METHOD(GiftUI, OnClickContinue)
DRAWGUARD_UI_METHOD(GiftUI, OnClickWatchAd)
DRAWGUARD_UI_METHOD(GiftUI, ResetValue)

namespace {
void setShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* obj = o.get()) obj->setActive(shown);
}
}  // namespace

int GiftUI::giftPercent() const { return storedSettings(*this).getInt(kGiftPercent, 0); }

void GiftUI::showProgress(int percent) {
  if (engine::Text* text = percentText.get()) text->text = std::to_string(percent) + "%";
  if (engine::Image* fill = fillImage.get()) fill->fillAmount = static_cast<float>(percent) / 100.0f;
}

void GiftUI::onEnable() {
  setShown(coinText, false);
  setShown(giftBox, true);

  if (AudioManager* audio = AudioManager::Instance()) audio->playSfx(audio->sfx_FillProgress);
  const int before = giftPercent();
  // A stored 40 becomes 60, and a stored 90 stops at 100 instead of 110.
  const int after = std::min(before + kStep, kFull);
  // Stored before the bar moves, so progress counts even if the panel is closed during the
  // animation, and the checks below and in finish see the new value.
  storedSettings(*this).setInt(kGiftPercent, after);

  fill_.kill();
  fill_ = world().service<engine::Tweens>().intValue(*this, before, after, kFillSeconds);
  // These callbacks hold a plain pointer to the panel; onDisable kills the tween so that it does
  // not run on for a hidden one.
  fill_.onUpdate([this](int value) { showProgress(value); }).onComplete([this] { finish(); });

  const bool full = giftPercent() >= kFull;
  setShown(watchAdButton, full);
  setShown(continueButtonType1, full);
  setShown(continueButtonType2, false);
}

void GiftUI::finish() {
  if (giftPercent() < kFull) startRoutine(loadNextLevelSoon());
  else setShown(watchAdButton, true);
}

engine::Routine GiftUI::loadNextLevelSoon() {
  co_await engine::WaitSeconds{kLeaveDelay};
  world().loadScene("Game");
}

void GiftUI::onDisable() {
  // A hidden panel stops filling; a full bar starts again from empty next time.
  fill_.kill();
  if (giftPercent() >= kFull) ResetValue();
}

void GiftUI::OnClickContinue() {
  world().loadScene("Game");
  object().setActive(false);
}

void GiftUI::ResetValue() { storedSettings(*this).setInt(kGiftPercent, 0); }
