#pragma once
// The UAds adapter (registry key 2), disabled. Its banner attempt first
// clears the slot's loaded mark; its interstitial attempt is silent; its
// rewarded attempt answers the callback before clearing the field;
// destroying a banner hides slot 0.
#include "sdk/ads/ads_disabled.h"

class AdsUads : public AdsDisabled {
 public:
  AdsUads()
      : AdsDisabled("uads", "uads",
                    {.loadNativeFails = true,
                     .destroy = Destroy::HideSlot0,
                     .giftFailsBeforeClear = true,
                     .bannerTryClearsLoaded = true}) {}

 protected:
  std::string line(Line which, bool flag) const override {
    switch (which) {
      case Line::TryLoadBanner: return "uads not avaiable";
      case Line::TryLoadFull:
      case Line::TryLoadSplash: return "";
      default: return AdsDisabled::line(which, flag);
    }
  }
};
