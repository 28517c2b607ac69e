/*
 * Words the log lines of the AdMob adapter. AdsDisabled asks line() for the text of each step and
 * logs what comes back, so nothing here affects loading or showing. Most texts carry adsType right
 * after "admode", which tells adapters with different types apart in the log. Steps without a case
 * take the wording of the base class.
 */
#include "sdk/ads/ads_admod.h"

std::string AdsAdmod::line(Line which, bool flag) const {
  const std::string typed = "admode" + std::to_string(adsType);
  switch (which) {
    case Line::LoadBanner: return typed + " loadBanner";
    case Line::LoadBannerBusy: return typed + " loadBanner isloading";
    case Line::TryLoadBanner:
    case Line::ShowBannerNoAd: return typed + " tryLoadBanner not enable";
    case Line::ShowBanner: return typed + " showBanner";
    case Line::HideBanner: return typed + " hideBanner";
    // The base class keeps this step silent. Here each readiness question is logged, including the
    // one showFull asks, and without the adsType.
    case Line::GetFullLoaded: return std::string("admode getFullLoaded issplash=") + flagText(flag);
    case Line::LoadFull:
      return "admode loadFull type=" + std::to_string(adsType) + ", isSplash=" + flagText(flag);
    case Line::LoadFullBusy: return typed + " loadFull isloading or isloaded";
    case Line::TryLoadFull: return typed + " tryLoadFull not enable";
    case Line::TryLoadSplash: return typed + " tryLoadFull splash not enable";
    case Line::ShowFull:
      return "admode showFull type=" + std::to_string(adsType) + ", isspalsh=" + flagText(flag);
    case Line::LoadGift: return typed + " loadGift";
    case Line::LoadGiftBusy: return typed + " loadGift isloading or isloaded";
    case Line::TryLoadGift: return typed + " tryloadGift not enable";
    case Line::ShowGift: return typed + " showGift";
    default: return AdsDisabled::line(which, flag);  // the "admode ... change is splash" lines
  }
}
