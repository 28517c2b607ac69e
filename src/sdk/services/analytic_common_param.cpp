/*
 * Passes each counter straight through to PlayerPrefsUtil and holds no copy in the component, so
 * LoadData and saveData have nothing to do.
 */
#include "sdk/services/analytic_common_param.h"

#include "engine/assets/component_registry.h"
#include "sdk/base/player_prefs_util.h"

namespace vexra::sdk {

int AnalyticCommonParam::get(const std::string& key) { return PlayerPrefsUtil::Instance().getInt(key, 0); }

void AnalyticCommonParam::set(const std::string& key, int value) { PlayerPrefsUtil::Instance().setInt(key, value); }

}  // namespace vexra::sdk

DRAWGUARD_COMPONENT_AS(vexra::sdk::AnalyticCommonParam, "AnalyticCommonParam")
