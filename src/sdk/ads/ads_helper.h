#pragma once
// The ads controller: one live instance for the whole run (the first is kept
// across scene loads; a later copy removes its object). It registers the
// scene's adapters under their registry keys, holds the region
// configurations, and runs the waterfalls, gates and timers of every format
// over the adapters. It never talks to an ad network itself.
//
//   keys: 0 adsAdmob, 10 adsAdmobLower, 1 adsFb, 2 adsUads, 3 adsIron,
//         4 adsStart, 5 adsVungle, 6 adsApplovinMax
//
// Lists. Each full-screen format and the banner run one AdWaterfall
// (ad_waterfall.h) over a rotation list and a fallback list built from the
// configuration's step strings; a show asks the rotation adapters it finds
// not loaded to load. Each format keeps its state in its own record
// (ads_state.h), which tests read through state().
//
// Adapters and the waiting overlay report up through AdsOwner (ads_owner.h).
//
// Gates (interstitials): the no-ads window (240 minutes after the stored
// mark), the skip count of the level (app-open requests skip it), the level
// start (app-open skips it), the daily number and the minimum time between
// shows (app-open shows skip both). Rewarded ads have the daily number, the
// minimum time and a busy test.
//
// Ends of a show. The caller always hears an end: the adapter's AD_CLOSE or
// AD_SHOW_FAIL, or AD_SHOW_MISS_CB made here 3 s of game time after the show
// (or on return from the background) when no end came; a close that comes
// after the substitute is still passed on.
//
// Time. Millisecond times (last show, banner ages, the no-ads window, the
// daily date) come from SdkUtil::systemCurrentMiliseconds, which tests may
// replace; delays count game time (invoke, routines).
//
// Logging goes through SdkUtil::logd: lines read "mysdk: ads helper ...".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/ads_base.h"
#include "sdk/ads/ads_config.h"
#include "sdk/ads/ads_owner.h"
#include "sdk/ads/ads_state.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

class LoadingAdsCtr;

class AdsHelper : public AdsOwner {
  // Each format's state (ads_state.h); read from outside through state().
  InterstitialState full_;
  RewardedState gift_;
  BannerState banner_;
  NativeState native_;

 public:
  static constexpr int LowPoint4LogVipAds = 15;
  static constexpr int StepPoint4LogVipAds = 5;
  static constexpr int kNoAdsWindowMinutes = 240;
  static constexpr double kMissCallbackSeconds = 3;
  static constexpr double kBannerReloadSeconds = 20;
  static constexpr std::int64_t kBannerMaxAgeMs = 60000;
  static constexpr std::int64_t kBannerRetryMs = 19999;
  static constexpr std::int64_t kGiftBusyMs = 9999;

  // The one live controller; null when none is live.
  static AdsHelper* Instance() { return static_cast<AdsHelper*>(AdsOwner::live()); }

  // ---- scene data
  engine::Ref<AdsBase> adsAdmob, adsAdmobLower, adsFb, adsUads, adsIron, adsStart, adsVungle, adsApplovinMax;
  bool isFullLoadStart = false;
  bool isGiftLoadStart = false;
  bool isFullLoadWhenClose = false;
  bool isGiftLoadWhenClose = false;
  int typeShowAnd = 0;  // default of "cf_open_ad_type"
  engine::Ref<LoadingAdsCtr> loadingAdsCtr;
  // Carried for the native plugins and the build; nothing here reads them.
  std::string AdmobAppID4Android, AdmobAppID4iOS, OpenAdIdAndroid, OpenAdIdiOS;
  int typeShowiOS = 0, OpenAdshowAt = 0, OpenAdshowFirst = 0, OpenAddeltaTime = 0;
  App_Open_ad_Orien OpenAdOrientation = App_Open_ad_Orien::Orien_Portraid;
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  bool isMultidexApp = false, iSCommentAndroidSupport = false;
  std::string gradleVersion = "3.4.3", AdsVersion, AdsIdentifierVersion;
  engine::Ref<engine::Object> adsEditor, fullEditor, giftEditor;

  // ---- registry and configuration
  std::map<int, engine::Ref<AdsBase>> listAds;
  std::map<std::string, std::unique_ptr<ObjectAdsCf>> adsConfigAllRegion;
  ObjectAdsCf* currConfig = nullptr;

  bool isAdsShowing = false;  // a full-screen ad (either format) is on screen
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  // The native format's wanted flag, under the name outside callers use.
  bool& isShowNatie = native_.wanted;

  // Every format's state, read-only.
  AdsStateView state() const { return {full_, gift_, banner_, native_}; }

  void fields(engine::Fields& f) override;
  void onCreate() override;
  void onStart() override;

  // ---- lifecycle and region (ads_helper.cpp)
  void configWithRegion();
  void reinit();
  void setStartTimeNoAds();
  bool isNoAdsTime() const;

  // ---- reports of the adapters (ads_owner.h)
  void onAdClosed(FullScreenAd format) override;
  void watchShow(FullScreenAd format) override;

  // ---- interstitial (ads_helper_full.cpp)
  void loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
  bool showFull(bool isSplash, int level, const std::string& showWhere, bool ischecknumover, AdCallBack cb);
  bool isFull4Show(bool isOpenAds, bool isAll);
  void setTimeShowFull();
  // The skip count of a level: the first interval containing it, else the default.
  int numOverShowFull(int level, const IntervalLevelShowfull** matched = nullptr) const;

  // ---- app-open ads (ads_helper_app_open.cpp), when AppOpenGate is open: the
  // preload goes to the live controller when it is the one to show them
  // (cf_open_ad_type not 0); the show goes to it or, with type 0, to the
  // native plugin. Each logs the gate first. Static: the device helper asks
  // with or without a live controller.
  static void loadAppOpenAdFull();
  static void showAppOpenAd();

  // ---- rewarded (ads_helper_gift.cpp)
  void loadGift4ThisTurn(AdCallBack cb);
  int showGift(const std::string& showWhere, AdCallBack cb);
  bool isGift4Show(bool isAll) override;
  // Whether any registered, enabled adapter can ever serve a rewarded ad (the
  // disabled adapters never can), so that the game offers no button that
  // cannot be kept. Asks no adapter to load and logs nothing.
  bool canServeRewarded() const;

  // ---- shows across the background (ads_helper_shows.cpp)
  // The game went to the background: each watched show is marked as gone there.
  void markWatchedShowsInBackground();
  // How many full-screen shows went to the background.
  int showsInBackground() const;
  // The resume-recovery check: ends a show that went to the background.
  void waitStatusAdsCloseErr();

  // ---- banner, native, house banner (ads_helper_banner.cpp)
  void showBanner(int type, int location);
  void hideBanner(int type);
  void destroyBanner(int type);
  void onBannerLoadOk(int adsType) override;
  void onBannerLoadFail(int adsType) override;
  void showNative(AdRect pos);
  void hideNative();
  void showMyBanner(engine::Button* mybanner);
  void initMyBanner();

  // ---- list building (ads_helper.cpp)
  void initListBN();
  void initListNative();
  void initListFull();
  void initListGift();

 private:
  void registerAdapters();
  void checkTotalShowGiftFull();
  void checkLogVipAds();
  engine::Routine startUp();

  void loadFullCircle(bool isSplash);
  int checkShowFull(bool isSplash, int level);
  bool showFullCircle(bool isSplash);

  void loadGiftCircle();
  int checkShowGift();
  bool showGiftCircle();

  // What the two full-screen formats share (ads_helper_shows.cpp).
  FullScreenState& fullScreen(FullScreenAd format) {
    if (format == FullScreenAd::Interstitial) return full_;
    return gift_;
  }
  // Starts a load: the lists built when both are empty, the position wrapped.
  void startLoad(FullScreenAd format);
  // The next adapter of the load in progress; when there is none the load's
  // caller hears AD_LOAD_FAIL and null is returned.
  AdsBase* nextToLoad(FullScreenAd format);
  // A show on the picked adapter: one of the day used, the show's callback
  // ends it on AD_CLOSE or AD_SHOW_FAIL and passes every code on.
  void showOn(FullScreenAd format, const AdWaterfall::Pick& pick, bool isSplash);
  // The bookkeeping of a show that began: the points, the reports and the
  // substitute end 3 s later.
  void countShow(FullScreenAd format, const std::string& showWhere);
  // The substitute end: AD_SHOW_MISS_CB unless the show has had its end.
  void sendMissedEnd(FullScreenAd format);
  void useShowOfDay(FullScreenAd format);

  void showBNCircle(int type);
  engine::Routine reloadBanner();
  void showNativeCircle();
};
