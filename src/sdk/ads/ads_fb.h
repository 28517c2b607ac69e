#pragma once
// The Facebook adapter (registry key 1), disabled. Its showNative does not
// answer the callback.
#include "sdk/ads/ads_disabled.h"

class AdsFB : public AdsDisabled {
 public:
  AdsFB() : AdsDisabled("fb", "fb", {.showNativeAnswers = false}) {}

 protected:
  std::string line(Line which, bool flag) const override {
    if (which == Line::LoadGiftBusy) return "fb loadGift is loading or is loaded";
    return AdsDisabled::line(which, flag);
  }
};
