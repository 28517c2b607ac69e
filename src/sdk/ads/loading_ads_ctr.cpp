/*
 * Two paths end the wait: onFrame asks the live controller for a ready ad, and the routine started
 * on enabling gives up after the set time. Both go through answer(), which uses up the callback
 * and hides the overlay.
 */
#include "sdk/ads/loading_ads_ctr.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "sdk/ads/ads_owner.h"

void LoadingAdsCtr::showPgr(onSHowPgr cb) {
  _cb = std::move(cb);
  object().setActive(true);
  if (engine::Object* parent = object().parent()) parent->setActive(true);
}

void LoadingAdsCtr::onEnable() { startRoutine(waitForAd()); }

engine::Routine LoadingAdsCtr::waitForAd() {
  co_await engine::WaitSeconds{kWaitSeconds};
  answer(0);
}

void LoadingAdsCtr::onFrame() {
  if (!_cb) return;
  AdsOwner* owner = AdsOwner::live();
  if (owner && owner->isGift4Show(true)) answer(1);
}

void LoadingAdsCtr::answer(int result) {
  if (_cb) {
    onSHowPgr cb = std::move(_cb);
    // A moved-from std::function has an unspecified value; the explicit null is what makes onFrame
    // stop asking.
    _cb = nullptr;
    cb(result);
  }
  object().setActive(false);
  if (engine::Object* parent = object().parent()) parent->setActive(false);
}

DRAWGUARD_COMPONENT(LoadingAdsCtr)
