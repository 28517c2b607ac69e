#pragma once
// The AppLovin MAX adapter (registry key 6), disabled. App-open requests
// fall back to the interstitial fields as in the AdMob adapter; banner shows
// leave the slot's mark alone; the rewarded attempt fails silently;
// destroying a banner hides slot 0 and clears its load state.
#include "sdk/ads/ads_disabled.h"

class AdsMax : public AdsDisabled {
 public:
  AdsMax()
      : AdsDisabled("max", "max",
                    {.splash = Splash::Fallback,
                     .showBannerMarksSlot = false,
                     .loadNativeFails = true,
                     .destroy = Destroy::HideAndClearSlot0}) {}

 protected:
  std::string line(Line which, bool flag) const override {
    switch (which) {
      case Line::GetFullLoaded: return std::string("max getFullLoaded issplash=") + flagText(flag);
      case Line::LoadFull: return std::string("max loadFull isSplash=") + flagText(flag);
      case Line::ShowFull: return std::string("max showFull isspalsh=") + flagText(flag);
      case Line::TryLoadGift: return "";
      default: return AdsDisabled::line(which, flag);
    }
  }
};
