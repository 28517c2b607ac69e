#include "sdk/services/analytic_common_param.h"

#include "core/player_prefs_util.h"
#include "engine/assets/component_registry.h"

namespace vexra::sdk {

int AnalyticCommonParam::get(const std::string& key) { return PlayerPrefsUtil::Instance().getInt(key, 0); }

void AnalyticCommonParam::set(const std::string& key, int value) { PlayerPrefsUtil::Instance().setInt(key, value); }

}  // namespace vexra::sdk

DRAWGUARD_COMPONENT_AS(vexra::sdk::AnalyticCommonParam, "AnalyticCommonParam")
