#include "sdk/ads/app_open_gate.h"

#include "sdk/ads/ads_helper.h"
#include "sdk/base/game_res.h"
#include "sdk/base/log_lines.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/services/game_helper_android.h"

using vexra::plugin::Android::GameHelperAndroid;
using vexra::sdk::PlayerPrefsUtil;
using vexra::sdk::plainLine;

AppOpenGate AppOpenGate::read() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  AppOpenGate gate;
  gate.cfCountOpenShow = prefs.getInt("cf_count_open_show_ads_open", -1);
  gate.countOpenShow = prefs.getInt("count_open_show_ads_open", 0);
  gate.cfLevelShow = prefs.getInt("cf_open_ad_level_show", 3);
  gate.level = vexra::sdk::GameRes::Level();
  return gate;
}

std::string AppOpenGate::text() const {
  return "cfcountopenshow=" + std::to_string(cfCountOpenShow) + ", countopenshow=" + std::to_string(countOpenShow) +
         ", cflv=" + std::to_string(cfLevelShow) + ", lv=" + std::to_string(level);
}

int AppOpenGate::openAdType() {
  AdsHelper* helper = AdsHelper::Instance();
  return PlayerPrefsUtil::Instance().getInt("cf_open_ad_type", helper ? helper->typeShowAnd : 0);
}

void AppOpenGate::loadAppOpenAdFull() {
  const AppOpenGate gate = read();
  plainLine("mysdk: loadAppOpenAdFull " + gate.text());
  if (!gate.open() || openAdType() == 0) return;
  if (AdsHelper* ads = AdsHelper::Instance()) ads->loadFull4ThisTurn(true, 99, false, nullptr);
}

void AppOpenGate::showAppOpenAd() {
  const AppOpenGate gate = read();
  plainLine("mysdk: " + gate.text());
  if (!gate.open()) return;
  if (openAdType() == 0) GameHelperAndroid::showAppOpenAd();
  else if (AdsHelper* ads = AdsHelper::Instance()) ads->showFull(true, 99, "OpenAds", false, nullptr);
}
