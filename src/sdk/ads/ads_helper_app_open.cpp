/*
 * Turns app-open requests into splash interstitial requests on the live controller, or passes a
 * show to the native plugin. Both entry points read the gate afresh and log it before testing it,
 * so a closed gate still leaves a line. No callback is handed over, so the outcome goes unreported
 * here.
 */
#include "sdk/ads/ads_helper.h"
#include "sdk/ads/app_open_gate.h"
#include "sdk/base/log_lines.h"
#include "sdk/services/game_helper_android.h"

using vexra::plugin::Android::GameHelperAndroid;
using vexra::sdk::plainLine;

namespace {
int openAdType() {
  AdsHelper* helper = AdsHelper::Instance();
  // Without a live controller the default type is 0, which preloads nothing and leaves the show to
  // the native plugin.
  return AppOpenGate::openAdType(helper ? helper->typeShowAnd : 0);
}
}  // namespace

void AdsHelper::loadAppOpenAdFull() {
  const AppOpenGate gate = AppOpenGate::read();
  plainLine("mysdk: loadAppOpenAdFull " + gate.text());
  if (!gate.open() || openAdType() == 0) return;
  // As a splash request, level 99 is only logged: it is compared with no level gate.
  if (AdsHelper* ads = Instance()) ads->loadFull4ThisTurn(true, 99, false, nullptr);
}

void AdsHelper::showAppOpenAd() {
  const AppOpenGate gate = AppOpenGate::read();
  plainLine("mysdk: " + gate.text());
  if (!gate.open()) return;
  if (openAdType() == 0) GameHelperAndroid::showAppOpenAd();
  else if (AdsHelper* ads = Instance()) ads->showFull(true, 99, "OpenAds", false, nullptr);
}
