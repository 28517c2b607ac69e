#pragma once
// The Start.io adapter (registry key 4), disabled. It has no app-open unit:
// app-open requests use the interstitial fields.
#include "sdk/ads/ads_disabled.h"

class AdsStart : public AdsDisabled {
 public:
  AdsStart() : AdsDisabled("start", "start", {.splash = Splash::Never, .loadNativeFails = true}) {}

 protected:
  std::string line(Line which, bool flag) const override;
};
