#pragma once
// The Vungle adapter (registry key 5), disabled. It carries three banner
// fields of its own that no operation reads.
#include "sdk/ads/ads_disabled.h"

class AdsVungle : public AdsDisabled {
 public:
  int typeBanner = 0;
  bool isBNHide = false;
  bool isBannerHasLoaded = false;

  AdsVungle() : AdsDisabled("vung", "vungle", {}) {}

 protected:
  std::string line(Line which, bool flag) const override {
    if (which == Line::ShowFullChecked) return "vungle showFull 1";
    return AdsDisabled::line(which, flag);
  }
};
