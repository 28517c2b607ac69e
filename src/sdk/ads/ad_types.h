#pragma once
// The vocabulary shared by the ads controller and its network adapters: the
// outcome codes of a load or a show, the callback that carries one, and the
// small records an adapter keeps per banner slot.
#include <functional>
#include <string>

// Outcome of a load or a show, delivered through AdCallBack.
enum class AD_State : int {
  AD_NONE = 0,          // never delivered by the controller
  AD_LOAD_FAIL = 1,     // load failed or format not available: a waterfall moves on
  AD_LOAD_OK = 2,       // load succeeded
  AD_SHOW_FAIL = 3,     // show failed: ends the show
  AD_SHOW = 4,          // ad on screen
  AD_SHOW_MISS_CB = 5,  // made by the controller when no close came in time
  AD_REWARD_FAIL = 6,   // rewarded ad ended without the reward
  AD_REWARD_OK = 7,     // rewarded ad granted the reward
  AD_CLOSE = 8,         // ad closed: ends the show
};

// The code's name as written above ("AD_CLOSE"), for log lines.
const char* adStateName(AD_State state);

// One outcome per call. An empty callback is allowed everywhere; every
// invocation site tests for it first (see callAd).
using AdCallBack = std::function<void(AD_State)>;

// Takes a copy, so the call may replace or clear the field it came from.
inline void callAd(AdCallBack cb, AD_State state) {
  if (cb) cb(state);
}

// Takes the callback out of its field before calling it, so a stored
// callback fires at most once even when the call stores a new one.
inline void takeAndCallAd(AdCallBack& field, AD_State state) {
  AdCallBack cb = std::move(field);
  field = nullptr;
  callAd(std::move(cb), state);
}

// Network families; not the numbering of the controller's adapter registry.
enum class AD_TYPE : int { TYPE_ADMODE = 0, TYPE_FB = 1, TYPE_IRON = 2, TYPE_UADS = 3, TYPE_START = 4 };

enum class App_Open_ad_Orien : int { Orien_Portraid = 0, Orien_Landscape = 1 };

// A screen rectangle for custom banners and native ads.
struct AdRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The state of one banner slot inside an adapter.
struct BannerType {
  bool isBNLoading = false;    // a banner load is in flight
  bool isBNloaded = false;     // a banner is loaded
  bool isBNShow = false;       // the controller wants this banner visible
  bool isBNHide = false;
  bool isBNHasLoaded = false;  // a banner has loaded at least once
  int posBanner = 0;           // placement code
  void* banner = nullptr;      // the network's banner object, opaque
  int typeSize = 0;            // size code
  bool isShowing = false;      // the banner is on screen
};

// "True"/"False", as the log lines write flags.
inline const char* flagText(bool flag) { return flag ? "True" : "False"; }
