#pragma once
// The shared body of the system's adapters. No ad-network software is part
// of this system, so every adapter is a disabled one: each load answers its
// stored callback with AD_LOAD_FAIL within the call, every readiness question
// answers false and nothing is ever shown. The adapters differ only in their
// log lines and in a few small behaviours, which each declares here.
//
// Load pattern (banner, interstitial, app-open, rewarded): log the request,
// store the callback (replacing an older one), stop with the busy line while
// a load is in flight or an ad is loaded, otherwise reset the attempt count
// and run the attempt, which fails the stored callback (nothing happens when
// none is stored).
//
// App-open requests: with Splash::Own they use the app-open fields; with
// Splash::Fallback only when splashId has at least 10 characters, else they
// log the "change is splash" line and use the interstitial fields; with
// Splash::Never the interstitial fields are always used.
#include <string>

#include "sdk/ads/ads_base.h"

class AdsDisabled : public AdsBase {
 public:
  std::string getname() override { return name_; }
  void loadBanner(int type, AdCallBack cb) override;
  bool showBanner(int type, int pos, AdCallBack cb) override;
  bool showBanner(int type, AdRect poscustom, AdCallBack cb) override;
  void hideBanner(int type) override;
  void destroyBanner(int type) override;
  void loadNative(AdCallBack cb) override;
  bool showNative(AdRect pos, AdCallBack cb) override;
  void hideNative() override {}
  void loadFull(bool isSplashAds, AdCallBack cb) override;
  bool showFull(bool isSplashAds, AdCallBack cb) override;
  void loadGift(AdCallBack cb) override;
  bool showGift(AdCallBack cb) override;
  void InitAds() override {}
  bool getFullLoaded(bool isSplashAds) override;
  bool getGiftLoaded() override { return false; }

  // The minimum length of a usable app-open unit id (Splash::Fallback).
  static constexpr size_t kMinSplashIdLength = 10;

 protected:
  enum class Line {
    LoadBanner, LoadBannerBusy, TryLoadBanner, ShowBanner, ShowBannerNoAd, HideBanner,
    GetFullLoaded, GetFullLoadedFallback, LoadFull, LoadFullFallback, LoadFullBusy, TryLoadFull, TryLoadSplash,
    ShowFull, ShowFullFallback, ShowFullChecked, LoadGift, LoadGiftBusy, TryLoadGift, ShowGift, ShowNative,
  };
  enum class Splash { Own, Fallback, Never };
  enum class Destroy { Nothing, HideSlot0, HideAndClearSlot0 };

  struct Behaviour {
    Splash splash = Splash::Own;
    bool showBannerMarksSlot = true;   // showBanner with a placement sets the slot's isBNShow
    bool showNativeAnswers = true;     // showNative answers its callback with AD_LOAD_FAIL
    bool loadNativeFails = false;      // loadNative answers its callback with AD_LOAD_FAIL at once
    Destroy destroy = Destroy::Nothing;
    bool giftFailsBeforeClear = false;  // the rewarded attempt calls the callback, then clears the field
    bool bannerTryClearsLoaded = false; // the banner attempt first clears the slot's isBNloaded
  };

  AdsDisabled(std::string name, std::string word, Behaviour behaviour)
      : name_(std::move(name)), word_(std::move(word)), behaviour_(behaviour) {}

  // The text of a step's log line; "" keeps the step silent. `flag` is the
  // request's app-open flag. The default is "<word> <operation>".
  virtual std::string line(Line which, bool flag) const;

  void tryLoadBanner(int type) override;
  void tryLoadNative() override {}
  void tryLoadFull(bool isSplashAds) override;
  void tryloadGift() override;

  const std::string& word() const { return word_; }

 private:
  void say(Line which, bool flag = false) const;
  // Whether a request with this app-open flag uses the app-open fields.
  bool usesSplash(bool isSplashAds, Line fallbackLine) const;

  std::string name_;
  std::string word_;
  Behaviour behaviour_;
};
