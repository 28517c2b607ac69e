/*
 * Carries out the ad operations of an adapter that has no network behind it. A load stores its
 * callback, and unless a load is marked as running or done, the attempt that follows fails the
 * callback before the load returns. Shows return false. The Behaviour given at construction
 * selects the small differences between adapters, and the virtual line() supplies their log texts,
 * so a subclass can change wording without touching the flow.
 */
#include "sdk/ads/ads_disabled.h"

#include "sdk/base/sdk_util.h"

using vexra::sdk::SdkUtil;

std::string AdsDisabled::line(Line which, bool) const {
  const std::string& w = word_;
  switch (which) {
    case Line::LoadBanner: return w + " loadBanner";
    case Line::LoadBannerBusy: return w + " loadBanner isloading";
    case Line::TryLoadBanner: return w + " tryLoadBanner not enable";
    case Line::ShowBanner: return w + " showBanner";
    case Line::ShowBannerNoAd: return w + " tryLoadBanner not enable";
    case Line::HideBanner: return w + " hideBanner";
    case Line::LoadFull: return w + " loadFull";
    case Line::LoadFullFallback: return w + " loadFull change is splash";
    case Line::LoadFullBusy: return w + " loadFull isloading or isloaded";
    case Line::TryLoadFull: return w + " tryLoadFull not enable";
    case Line::TryLoadSplash: return w + " tryLoadFull splash not enable";
    case Line::ShowFull: return w + " showFull";
    case Line::ShowFullFallback: return w + " showFull change is splash";
    case Line::GetFullLoadedFallback: return w + " getFullLoaded change is splash";
    case Line::LoadGift: return w + " loadGift";
    case Line::LoadGiftBusy: return w + " loadGift isloading or isloaded";
    case Line::TryLoadGift: return w + " tryloadGift not enable";
    case Line::ShowGift: return w + " showGift";
    // These steps are silent unless a subclass gives them a text.
    case Line::GetFullLoaded:
    case Line::ShowFullChecked:
    case Line::ShowNative: return "";
  }
  return "";
}

// The single way to the log for the operations below; an empty text writes nothing.
void AdsDisabled::say(Line which, bool flag) const {
  const std::string text = line(which, flag);
  if (!text.empty()) SdkUtil::logd(text);
}

// Besides answering, this may log: under Splash::Fallback a refused app-open request writes the
// caller's fallback line. A splashId of 9 characters is refused, one of 10 is accepted.
bool AdsDisabled::usesSplash(bool isSplashAds, Line fallbackLine) const {
  switch (behaviour_.splash) {
    case Splash::Never: return false;
    case Splash::Own: return isSplashAds;
    case Splash::Fallback:
      if (!isSplashAds) return false;
      if (splashId.size() >= kMinSplashIdLength) return true;
      say(fallbackLine);
      return false;
  }
  return false;
}

// ---------------------------------------------------------------- banner

void AdsDisabled::loadBanner(int type, AdCallBack cb) {
  say(Line::LoadBanner);
  // Stored before the busy test, so during a running load the newest caller is the one to be
  // answered. The callback it replaces is dropped without a call.
  cbBanner = std::move(cb);
  // Only a running load stops a new one; unlike interstitials, a banner already loaded does not.
  // Asking for the slot also creates it for a type not seen before.
  if (slot(type).isBNLoading) {
    say(Line::LoadBannerBusy);
    return;
  }
  BNTryLoad = 0;
  tryLoadBanner(type);
}

void AdsDisabled::tryLoadBanner(int type) {
  if (behaviour_.bannerTryClearsLoaded) slot(type).isBNloaded = false;
  if (!cbBanner) return;
  say(Line::TryLoadBanner);
  // The field is emptied before the call, so a callback that requests another load can store a new
  // one without losing it.
  takeAndCallAd(cbBanner, AD_State::AD_LOAD_FAIL);
}

bool AdsDisabled::showBanner(int type, int, AdCallBack cb) {
  say(Line::ShowBanner);
  if (behaviour_.showBannerMarksSlot) slot(type).isBNShow = true;
  // The callback is answered directly and not stored, so one waiting in cbBanner for a load is
  // left alone.
  if (cb) {
    say(Line::ShowBannerNoAd);
    cb(AD_State::AD_LOAD_FAIL);
  }
  return false;
}

// The variant with a custom position ignores the type, marks no slot and logs only when there is a
// callback to answer.
bool AdsDisabled::showBanner(int, AdRect, AdCallBack cb) {
  if (cb) {
    say(Line::ShowBannerNoAd);
    cb(AD_State::AD_LOAD_FAIL);
  }
  return false;
}

void AdsDisabled::hideBanner(int type) {
  say(Line::HideBanner);
  slot(type).isBNShow = false;
}

// The type is ignored: whichever banner is named, slot 0 is the one hidden or cleared.
void AdsDisabled::destroyBanner(int) {
  if (behaviour_.destroy == Destroy::Nothing) return;
  hideBanner(0);
  if (behaviour_.destroy == Destroy::HideAndClearSlot0) {
    slot(0).isBNLoading = false;
    slot(0).isBNloaded = false;
  }
}

// ---------------------------------------------------------------- native

void AdsDisabled::loadNative(AdCallBack cb) {
  // Without this behaviour the callback is dropped unanswered.
  if (behaviour_.loadNativeFails) callAd(cb, AD_State::AD_LOAD_FAIL);
}

bool AdsDisabled::showNative(AdRect, AdCallBack cb) {
  say(Line::ShowNative);
  if (behaviour_.showNativeAnswers) callAd(cb, AD_State::AD_LOAD_FAIL);
  return false;
}

// ---------------------------------------------------------------- interstitial and app-open

void AdsDisabled::loadFull(bool isSplashAds, AdCallBack cb) {
  say(Line::LoadFull, isSplashAds);
  // Decided once, so that the callback goes into the same group of fields whose flags are tested.
  const bool splash = usesSplash(isSplashAds, Line::LoadFullFallback);
  if (splash) {
    cbSplashLoad = std::move(cb);
    if (isSplashLoading || isSplashLoaded) {
      say(Line::LoadFullBusy);
      return;
    }
    FullSplashTryLoad = 0;
  } else {
    cbFullLoad = std::move(cb);
    if (isFullLoading || isFullLoaded) {
      say(Line::LoadFullBusy);
      return;
    }
    FullTryLoad = 0;
  }
  // The attempt must look in the field that was just filled. Take Splash::Fallback with a
  // 4-character splashId: the request arrives as app-open, its callback lies in cbFullLoad, and
  // passing the original flag would search cbSplashLoad. Under Splash::Never the original flag can
  // be passed, because tryLoadFull then uses the interstitial field for either value.
  tryLoadFull(behaviour_.splash == Splash::Never ? isSplashAds : splash);
}

void AdsDisabled::tryLoadFull(bool isSplashAds) {
  const bool splash = isSplashAds && behaviour_.splash != Splash::Never;
  AdCallBack& field = splash ? cbSplashLoad : cbFullLoad;
  if (!field) return;
  say(splash ? Line::TryLoadSplash : Line::TryLoadFull);
  takeAndCallAd(field, AD_State::AD_LOAD_FAIL);
}

bool AdsDisabled::getFullLoaded(bool isSplashAds) {
  say(Line::GetFullLoaded, isSplashAds);
  // Reports the stored flags, which no operation of this class sets to true.
  return usesSplash(isSplashAds, Line::GetFullLoadedFallback) ? isSplashLoaded : isFullLoaded;
}

bool AdsDisabled::showFull(bool isSplashAds, AdCallBack) {
  say(Line::ShowFull, isSplashAds);
  // Called for its log line alone; the answer is not used. The readiness question below can log
  // its own fallback line as well, so one refused app-open show may leave both.
  usesSplash(isSplashAds, Line::ShowFullFallback);
  // The caller's callback is neither stored nor called. The false return value is the whole
  // answer, and a callback left from before is dropped.
  cbFullShow = nullptr;
  getFullLoaded(isSplashAds);  // false: nothing is ever shown
  say(Line::ShowFullChecked);
  return false;
}

// ---------------------------------------------------------------- rewarded

void AdsDisabled::loadGift(AdCallBack cb) {
  say(Line::LoadGift);
  // Same order as in loadFull: store first, then test, so a busy adapter keeps the newest
  // callback.
  cbGiftLoad = std::move(cb);
  if (isGiftLoading || isGiftLoaded) {
    say(Line::LoadGiftBusy);
    return;
  }
  GiftTryLoad = 0;
  tryloadGift();
}

void AdsDisabled::tryloadGift() {
  if (!cbGiftLoad) return;
  say(Line::TryLoadGift);
  if (behaviour_.giftFailsBeforeClear) {
    AdCallBack cb = cbGiftLoad;  // a copy: the call may store a new callback
    cb(AD_State::AD_LOAD_FAIL);
    // Clears whatever the field holds by now, including a callback stored during the call. In the
    // other branch the field is emptied first, and a newly stored callback survives.
    cbGiftLoad = nullptr;
  } else {
    takeAndCallAd(cbGiftLoad, AD_State::AD_LOAD_FAIL);
  }
}

bool AdsDisabled::showGift(AdCallBack) {
  say(Line::ShowGift);
  // As with showFull, the given callback is not called; false tells the caller that no ad appears.
  cbGiftShow = nullptr;
  getGiftLoaded();
  return false;
}
