#pragma once
// The contract between the ads controller and one ad-network adapter. The
// controller never talks to a network: it asks an adapter to load or show a
// format and learns every outcome through the AdCallBack it passed.
//
// What the controller relies on:
//  - every load callback fires exactly once per request (there is no
//    time-out: an adapter that never answers stalls that waterfall);
//  - getFullLoaded / getGiftLoaded have no side effects and are true exactly
//    when a matching show will put an ad on screen;
//  - AD_CLOSE and AD_SHOW_FAIL are the only codes that end a show, and a
//    rewarded show delivers its reward code before AD_CLOSE;
//  - banner and native show callbacks deliver AD_LOAD_FAIL when the network
//    has nothing, so the controller can try the next adapter.
//
// The adapter owns its callback fields: a pending load callback is taken out
// of its field before it is invoked. A load made while one is in flight (or
// an ad is loaded) only replaces the stored callback.
//
// On creation the six Android ids become the active ids, the load state is
// reset, banner slots 0 and 1 are made and InitAds runs. Callbacks must reach
// the controller on the main thread: an adapter whose network answers on a
// thread of its own posts them through the world's dispatcher.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/ads_owner.h"

class AdsBase : public engine::Component {
 public:
  engine::Ref<AdsOwner> advhelper;  // the controller that owns this adapter, told of closes and banner loads
  int toTryLoad = 2;
  int adsType = 0;  // in log lines and in the "show_ads_full_<n>" / "show_ads_reward_<n>" events

  std::string android_app_id, android_bn_id, android_native_id, android_splash_id, android_full_id, android_gift_id;
  std::string ios_app_id, ios_bn_id, ios_native_id, ios_splash_id, ios_full_id, ios_gift_id;
  std::string appId, bannerId, nativeId, splashId, fullId, giftId;  // the active ids

  bool isuse = false;

  std::int64_t timeLoadBN = 0;
  int BNTryLoad = 0;
  std::map<int, BannerType> dicBanner;
  AdCallBack cbBanner;

  bool isNTLoading = false, isNTloaded = false;
  int NTTryLoad = 0;
  AdCallBack cbNative;

  bool isFullLoading = false, isSplashLoading = false;
  bool isFullLoaded = false, isSplashLoaded = false;
  std::int64_t timeLoadFull = 0;
  int FullTryLoad = 0, FullSplashTryLoad = 0;
  bool isSplash = false;
  AdCallBack cbSplashLoad, cbFullLoad, cbFullShow;

  bool isGiftLoading = false;
  bool isGiftLoaded = false;
  std::int64_t timeLoadGift = 0;
  int tLoadGiftErr = 15;  // seconds
  int GiftTryLoad = 0;
  bool isRewardCom = false;
  AdCallBack cbGiftLoad, cbGiftShow;

  void fields(engine::Fields& f) override;
  void onCreate() override;

  // The operations in their fixed order.
  virtual std::string getname() = 0;
  virtual void loadBanner(int type, AdCallBack cb) = 0;
  virtual bool showBanner(int type, int pos, AdCallBack cb) = 0;
  virtual bool showBanner(int type, AdRect poscustom, AdCallBack cb) = 0;
  virtual void hideBanner(int type) = 0;
  virtual void destroyBanner(int type) = 0;
  virtual void loadNative(AdCallBack cb) = 0;
  virtual bool showNative(AdRect pos, AdCallBack cb) = 0;
  virtual void hideNative() = 0;
  virtual void loadFull(bool isSplashAds, AdCallBack cb) = 0;
  virtual bool showFull(bool isSplashAds, AdCallBack cb) = 0;
  virtual void loadGift(AdCallBack cb) = 0;
  virtual bool showGift(AdCallBack cb) = 0;
  virtual void InitAds() = 0;
  virtual bool getFullLoaded(bool isSplashAds) { return isSplashAds ? isSplashLoaded : isFullLoaded; }
  virtual bool getGiftLoaded() { return isGiftLoaded; }

  // Hooks an adapter calls when its full-screen ad has closed: they tell the
  // owner, which loads anew when it is set to load on close.
  void onFullClose();
  void onGiftClose();

  // The slot of a banner type, made when first asked for.
  BannerType& slot(int type) { return dicBanner[type]; }

 protected:
  // One load attempt per format; each reports through its stored callback.
  virtual void tryLoadBanner(int type) = 0;
  virtual void tryLoadNative() = 0;
  virtual void tryLoadFull(bool isSplashAds) = 0;
  virtual void tryloadGift() = 0;
};
