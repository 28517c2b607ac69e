/*
 * Marks a due level as done by comparing it with the level read back from the store, which
 * setLevel therefore writes first.
 */
#include "sdk/base/tracking_permission.h"

#include "sdk/base/game_res.h"
#include "sdk/base/player_prefs_util.h"

namespace vexra::sdk {

void trackingPermissionBookkeeping() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  const int dueLevel = prefs.getInt("lv_show_request_idfa", 2);
  if (dueLevel >= 1 && dueLevel == GameRes::Level()) prefs.setInt("lv_show_request_idfa", -1);
}

}  // namespace vexra::sdk
