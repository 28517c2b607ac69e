#pragma once
// The IronSource adapter (registry key 3), disabled. Its banner show leaves
// the slot's mark alone, its rewarded attempt fails silently, and destroying
// a banner hides slot 0 and clears its load state.
#include "sdk/ads/ads_disabled.h"

class AdsIron : public AdsDisabled {
 public:
  AdsIron()
      : AdsDisabled("iron", "iron",
                    {.showBannerMarksSlot = false, .loadNativeFails = true, .destroy = Destroy::HideAndClearSlot0}) {}

 protected:
  std::string line(Line which, bool flag) const override {
    if (which == Line::LoadGiftBusy) return "iron loadGift loading or loaded";
    if (which == Line::TryLoadGift) return "";
    return AdsDisabled::line(which, flag);
  }
};
