#include "harness/run_state.h"

#include "sdk/base/game_res.h"
#include "core/object_pooling.h"
#include "sdk/ads/my_ads_helper_bridge.h"
#include "sdk/services/fir_helper.h"
#include "sdk/services/log_event_api.h"
#include "sdk/services/sdk_manager.h"
#include "ui/main_ui.h"
#include "ui/tutorial_ui.h"

// Only state a run builds up; settings of the process itself (the log level,
// the server address, how links open) stay as the command line set them.
void resetRunState() {
  TutorialUI::isShow = true;
  MainUI::isStart = true;
  ObjectPooling::dic_PoolingObject.clear();
  vexra::sdk::GameRes::timeStartGame = 0;
  vexra::sdk::GameRes::timeEndGame = 0;
  vexra::sdk::GameRes::duarationPlayLv = 0;
  vexra::sdk::SDKManager::globalCountPlay = 0;
  vexra::sdk::FIRhelper::listWaitLog.clear();
  MyAdsHelperBridge::isFirst = true;
  Myapi::LogEventApi::ResetInstance();
}

void settleBeforeFork() { Myapi::LogEventApi::ResetInstance(); }
