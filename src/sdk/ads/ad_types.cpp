/*
 * Maps each outcome code to its log name, and a value outside the enum to AD_UNKNOWN.
 */
#include "sdk/ads/ad_types.h"

const char* adStateName(AD_State state) {
  // Leaving out a default case lets the compiler warn when a new state has no name here.
  switch (state) {
    case AD_State::AD_NONE: return "AD_NONE";
    case AD_State::AD_LOAD_FAIL: return "AD_LOAD_FAIL";
    case AD_State::AD_LOAD_OK: return "AD_LOAD_OK";
    case AD_State::AD_SHOW_FAIL: return "AD_SHOW_FAIL";
    case AD_State::AD_SHOW: return "AD_SHOW";
    case AD_State::AD_SHOW_MISS_CB: return "AD_SHOW_MISS_CB";
    case AD_State::AD_REWARD_FAIL: return "AD_REWARD_FAIL";
    case AD_State::AD_REWARD_OK: return "AD_REWARD_OK";
    case AD_State::AD_CLOSE: return "AD_CLOSE";
  }
  return "AD_UNKNOWN";
}
