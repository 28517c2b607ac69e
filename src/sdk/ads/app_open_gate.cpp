/*
 * Copies the stored app-open settings and the game level into one record, so that a request
 * decides on and logs the same four numbers.
 */
#include "sdk/ads/app_open_gate.h"

#include "sdk/base/game_res.h"
#include "sdk/base/player_prefs_util.h"

using vexra::sdk::PlayerPrefsUtil;

AppOpenGate AppOpenGate::read() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  AppOpenGate gate;
  // Without a stored value the -1 keeps the gate closed, since open() needs at least 1. With 2
  // stored, a count of 1 is still too low and 2 is enough.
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

int AppOpenGate::openAdType(int controllerType) {
  return PlayerPrefsUtil::Instance().getInt("cf_open_ad_type", controllerType);
}
