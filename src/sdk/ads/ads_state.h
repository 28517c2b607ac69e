#pragma once
// The ads controller's state, one record per format, and the read-only view
// through which tests and tools look at it.
#include <cstdint>
#include <string>

#include "sdk/ads/ad_types.h"
#include "sdk/ads/ad_waterfall.h"

// What the two full-screen formats (interstitial, rewarded) share.
struct FullScreenState {
  AdWaterfall waterfall{AdWaterfall::Walk::OwnCursor};
  int showsLeftToday = 0;        // the daily number still to show
  std::int64_t lastShowMs = 0;   // when the last show began
  bool loadOnMiss = false;       // a show asks the rotation adapters that are not ready to load
  bool endHeard = false;         // the show in progress has had its end (the adapter's or the substitute)
  int watch = 0;                 // 0 nothing to watch, 1 show in progress, 2 went to the background
  AdCallBack onLoad, onShow;     // the callers of the load and the show in progress
};

struct InterstitialState : FullScreenState {
  int requestsSinceShow = 100;  // counted against the level's skip count
};

struct RewardedState : FullScreenState {
  std::int64_t busySinceMs = 0;  // the last rewarded show, for the busy test
};

struct BannerState {
  AdWaterfall waterfall{AdWaterfall::Walk::ShowPosition};
  bool wanted = false;  // a banner is wanted on screen
  int type = -1;
  int location = 0;
  bool refreshRunning = false;
  int lastLoad = 0;  // 0 no report, 1 last load ok, -1 last load failed
  std::int64_t loadOkMs = 0, loadFailMs = 0;
  // The house banner: picture, link and -1 once a network banner loaded or showed.
  std::string houseImage, houseLink;
  int houseState = 0;
};

struct NativeState {
  AdList candidates;  // the AdMob adapter alone; each attempt consumes one
  AdRect pos;
  bool wanted = false;  // a native ad is wanted on screen
  int next = 0;
};

struct AdsStateView {
  const InterstitialState& interstitial;
  const RewardedState& rewarded;
  const BannerState& banner;
  const NativeState& native;
};
