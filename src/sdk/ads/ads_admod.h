#pragma once
// The AdMob adapter (registry keys 0 and 10), disabled. Its lines start
// "admode" followed by its adsType; app-open requests need a splashId of at
// least 10 characters, else they are served as interstitial requests.
#include "sdk/ads/ads_disabled.h"

// A fixed name, spelled as outside users spell it: docs/fixed-names.md.
class AdsAdmod : public AdsDisabled {
 public:
  AdsAdmod() : AdsDisabled("adsmob", "admode", {.splash = Splash::Fallback}) {}

 protected:
  std::string line(Line which, bool flag) const override;
};
