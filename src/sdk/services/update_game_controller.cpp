/*
 * Turns an update offer into a debug-level log line and a remembered record: showUpdate counts the
 * call and overwrites the previous offer, so lastOffer holds just the newest one, title and
 * description included.
 */
#include "sdk/services/update_game_controller.h"

#include "engine/assets/component_registry.h"
#include "sdk/base/sdk_util.h"

namespace vexra::sdk {

void UpdateGameController::showUpdate(int ver, int status, const std::string& gameid, const std::string& link,
                                      const std::string& title, const std::string& des) {
  SdkUtil::logd("showUpdate ver=" + std::to_string(ver) + " status=" + std::to_string(status) + " gameid=" + gameid +
                " link=" + link);
  ++shownCount;
  lastOffer = {ver, status, gameid, link, title, des};
}

}  // namespace vexra::sdk

DRAWGUARD_COMPONENT_AS(vexra::sdk::UpdateGameController, "UpdateGameController")
