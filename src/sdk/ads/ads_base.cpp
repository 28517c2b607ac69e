/*
 * Names an adapter's configured fields, puts it into its starting state and passes closes of
 * full-screen ads on to its owner. Creation copies the Android ids into the active ones and clears
 * load state before the adapter's own InitAds runs.
 */
#include "sdk/ads/ads_base.h"

#include "engine/assets/fields.h"

// The active ids and the load state are not listed, because onCreate sets them.
void AdsBase::fields(engine::Fields& f) {
  f("advhelper", advhelper)("toTryLoad", toTryLoad)("adsType", adsType)("android_app_id", android_app_id)(
      "android_bn_id", android_bn_id)("android_native_id", android_native_id)("android_splash_id",
                                                                              android_splash_id)(
      "android_full_id", android_full_id)("android_gift_id", android_gift_id)("ios_app_id", ios_app_id)(
      "ios_bn_id", ios_bn_id)("ios_native_id", ios_native_id)("ios_splash_id", ios_splash_id)(
      "ios_full_id", ios_full_id)("ios_gift_id", ios_gift_id)("tLoadGiftErr", tLoadGiftErr);
}

void AdsBase::onCreate() {
  appId = android_app_id;
  bannerId = android_bn_id;
  nativeId = android_native_id;
  splashId = android_splash_id;
  fullId = android_full_id;
  giftId = android_gift_id;
  timeLoadBN = timeLoadFull = timeLoadGift = 0;
  isFullLoading = isFullLoaded = isGiftLoading = isGiftLoaded = false;
  // Assignment replaces whatever these two slots held; other banner types get an entry when slot()
  // first asks for them.
  dicBanner[0] = BannerType{};
  dicBanner[1] = BannerType{};
  // Runs last so that an override finds the active ids and the banner slots in place.
  InitAds();
}

void AdsBase::onFullClose() {
  // With no owner the close goes unreported.
  if (AdsOwner* owner = advhelper.get()) owner->onAdClosed(FullScreenAd::Interstitial);
}

void AdsBase::onGiftClose() {
  if (AdsOwner* owner = advhelper.get()) owner->onAdClosed(FullScreenAd::Rewarded);
}
