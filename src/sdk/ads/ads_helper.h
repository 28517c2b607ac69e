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
// Lists. Each full-screen format and the banner have a rotation list and a
// fallback list built from the configuration's step strings (unregistered
// keys skipped). A load tries every rotation adapter once starting at the
// next-to-show position (wrapping), then every fallback adapter from the
// first; a show looks at every rotation adapter (asking those not loaded to
// load) and then the fallback list.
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

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/ads_base.h"
#include "sdk/ads/ads_config.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

class LoadingAdsCtr;

class AdsHelper : public engine::Component {
 public:
  using AdList = std::vector<engine::Ref<AdsBase>>;

  static constexpr int LowPoint4LogVipAds = 15;
  static constexpr int StepPoint4LogVipAds = 5;
  static constexpr int kNoAdsWindowMinutes = 240;
  static constexpr double kMissCallbackSeconds = 3;
  static constexpr double kBannerReloadSeconds = 20;
  static constexpr std::int64_t kBannerMaxAgeMs = 60000;
  static constexpr std::int64_t kBannerRetryMs = 19999;
  static constexpr std::int64_t kGiftBusyMs = 9999;

  // The one live controller; null when none is live.
  static AdsHelper* Instance() { return instance_.get(); }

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

  // ---- interstitial
  AdList listStepShowFullCircle, listStepShowFullRe;
  int idxFullShowCircle = 0;
  int idxFullLoad = 0, stepFullLoad = 0, countFullLoad = 0;
  int countFullShowOfDay = 0;
  std::int64_t tFullShow = 0;
  int deltaloverCountFull = 100;
  bool fullIsloadWhenErr = false;
  bool isFullCallMissCB = false;
  bool isAdsShowing = false;  // a full-screen ad (either format) is on screen
  int statuschekAdsFullErr = 0;  // 0 nothing to watch, 1 show in progress, 2 went to the background

  // ---- rewarded
  AdList listStepShowGiftCircle, listStepShowGiftRe;
  int idxGiftShowCircle = 0;
  int idxGiftLoad = 0, stepGiftLoad = 0, countGiftLoad = 0;
  int countGiftShowOfDay = 0;
  std::int64_t tGiftShow = 0;
  std::int64_t tShowGift4CheckContinue = 0;
  bool giftIsloadWhenErr = false;
  bool isGiftCallMissCB = false;
  int statuschekAdsGiftErr = 0;

  // ---- banner, native, house banner
  AdList listStepShowBNCircle, listStepShowBNRe;
  bool isShowBanner = false;
  int typeBn = -1;
  int bnLocation = 0;
  int idxBNShowCircle = 0;
  int idxBNLoad = 0, stepBNLoad = 0, countBNLoad = 0;
  bool isCallReloadBanner = false;
  int statusLoadBanner = 0;  // 0 no report, 1 last load ok, -1 last load failed
  std::int64_t tbnLoadOk = 0, tbnLoadFail = 0;
  std::string imgBanner, actionBanner;
  int stateMybanner = 0;  // -1 once a network banner loaded or showed
  AdList listStepShowNative;
  AdRect posNative;
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  bool isShowNatie = false;
  int idxNative = 0;

  void fields(engine::Fields& f) override;
  void onCreate() override;
  void onStart() override;

  // ---- lifecycle and region (ads_helper.cpp)
  void configWithRegion();
  void reinit();
  void setStartTimeNoAds();
  bool isNoAdsTime() const;

  // ---- interstitial (ads_helper_full.cpp)
  void loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
  bool showFull(bool isSplash, int level, const std::string& showWhere, bool ischecknumover, AdCallBack cb);
  bool isFull4Show(bool isOpenAds, bool isAll);
  void setTimeShowFull();
  // The skip count of a level: the first interval containing it, else the default.
  int numOverShowFull(int level, const IntervalLevelShowfull** matched = nullptr) const;

  // ---- rewarded (ads_helper_gift.cpp)
  void loadGift4ThisTurn(AdCallBack cb);
  int showGift(const std::string& showWhere, AdCallBack cb);
  bool isGift4Show(bool isAll);
  // Whether any registered, enabled adapter can ever serve a rewarded ad (the
  // disabled adapters never can), so that the game offers no button that
  // cannot be kept. Asks no adapter to load and logs nothing.
  bool canServeRewarded() const;
  // The resume-recovery check: ends a show that went to the background.
  void waitStatusAdsCloseErr();

  // ---- banner, native, house banner (ads_helper_banner.cpp)
  void showBanner(int type, int location);
  void hideBanner(int type);
  void destroyBanner(int type);
  void onBannerLoadOk(int adsType);
  void onBannerLoadFail(int adsType);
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
  void buildList(AdList& list, const std::vector<int>& keys);

  void loadFullCircle(bool isSplash);
  int checkShowFull(bool isSplash, int level);
  bool showFullCircle(bool isSplash);
  void showFullOn(AdsBase* ad, bool isSplash, bool fromFallback);
  void waitCheckCbFullErr();
  void subCountShowFull();

  void loadGiftCircle();
  int checkShowGift();
  bool showGiftCircle();
  void showGiftOn(AdsBase* ad, bool fromFallback);
  void waitCheckCbGiftErr();
  void subCountShowGift();

  void showBNCircle(int type);
  engine::Routine reloadBanner();
  void showNativeCircle();

  AdCallBack _cbFullLoad, _cbFullShow, _cbGiftLoad, _cbGiftShow;

  inline static engine::Ref<AdsHelper> instance_;
};
