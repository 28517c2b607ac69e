#include "sdk/services/game_helper.h"

#include "core/game_res.h"
#include "core/player_prefs_util.h"
#include "engine/assets/component_registry.h"
#include "sdk/services/sdk_util.h"

using vexra::sdk::GameRes;
using vexra::sdk::PlayerPrefsUtil;

void GameHelper::onCreate() { instance_ = this; }

void GameHelper::requestIDFA() { requestIDFABookkeeping(); }

void GameHelper::requestIDFABookkeeping() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  const int dueLevel = prefs.getInt("lv_show_request_idfa", 2);
  if (dueLevel >= 1 && dueLevel == GameRes::Level()) prefs.setInt("lv_show_request_idfa", -1);
}

DRAWGUARD_COMPONENT(GameHelper)

bool GameHelper::appReview() {
  vexra::sdk::SdkUtil::logd("appReview: in-app review requested");
  return true;
}
