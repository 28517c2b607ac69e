/*
 * Passes messages from the native side on to the ads controller. An app-open request goes through
 * the stored gate and becomes an interstitial show. Going to the background marks the shows in
 * progress, and coming back schedules a delayed check that ends those whose close was not
 * reported. Without a live controller the handlers just log.
 */
#include "sdk/ads/my_ads_helper_bridge.h"

#include <string>

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/ads/app_open_gate.h"
#include "sdk/base/log_lines.h"

using vexra::sdk::plainLine;
using vexra::sdk::printable;

void MyAdsHelperBridge::onCreate() {
  if (instance_ && instance_.get() != this) {
    world().destroy(&object());
    return;
  }
  instance_ = this;
  object().name = kObjectName;
  world().keepOnLoad(&object());
}

void MyAdsHelperBridge::onMessage(std::string_view method, std::string_view arg) {
  // A copy that is not the live bridge ignores its messages, so none is handled twice.
  if (instance_.get() != this) return;
  if (method == "showOpenAds") showOpenAds(arg);
  else if (method == "requestIDFACallBack") requestIDFACallBack(arg);
  else if (method == "gameIsResignActive") gameIsResignActive(arg);
  else if (method == "gameIsBecomeActive") gameIsBecomeActive(arg);
}

void MyAdsHelperBridge::showOpenAds(std::string_view msg) {
  plainLine("mysdk: call here=" + printable(msg));
  const AppOpenGate gate = AppOpenGate::read();
  AdsHelper* helper = AdsHelper::Instance();
  const bool showing = helper && helper->isAdsShowing;
  // Logged before the decision, so a dropped request also leaves its reasons in the log.
  plainLine(std::string("mysdk: isAdsShowing=") + flagText(showing) + ", " + gate.text());
  if (showing || !gate.open() || !helper) return;
  helper->showFull(isFirst, 99, "OpenAds", false, nullptr);
  isFirst = false;
}

void MyAdsHelperBridge::requestIDFACallBack(std::string_view) {}

void MyAdsHelperBridge::gameIsResignActive(std::string_view) {
  plainLine("MyAdsHelperBridge gameIsResignActive");
  AdsHelper* helper = AdsHelper::Instance();
  if (!helper) return;
  helper->markWatchedShowsInBackground();
}

void MyAdsHelperBridge::gameIsBecomeActive(std::string_view) {
  plainLine("MyAdsHelperBridge gameIsBecomeActive");
  AdsHelper* helper = AdsHelper::Instance();
  if (!helper) return;
  const int scheduled = helper->showsInBackground();
  // The delay gives the adapter time to report its own close, which resets the mark and leaves the
  // check nothing to end. The number of checks is fixed at the return; marks are read again when
  // each runs.
  for (int i = 0; i < scheduled; ++i) invoke(static_cast<float>(kCloseCheckSeconds), [this] { waitCheckAdsCloseErr(); });
}

void MyAdsHelperBridge::waitCheckAdsCloseErr() {
  plainLine("MyAdsHelperBridge waitCheckAdsCloseErr");
  if (AdsHelper* helper = AdsHelper::Instance()) helper->waitStatusAdsCloseErr();
}

DRAWGUARD_COMPONENT(MyAdsHelperBridge)
