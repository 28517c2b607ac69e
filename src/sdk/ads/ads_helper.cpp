// The controller's life: creation, first frame, start-up loads, region
// selection, list building, the daily reset, the engagement report and the
// no-ads window.
#include "sdk/ads/ads_helper.h"

#include <ctime>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "sdk/ads/loading_ads_ctr.h"
#include "sdk/base/device_identity.h"
#include "sdk/base/game_res.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/fir_helper.h"

using vexra::sdk::DeviceIdentity;
using vexra::sdk::FIRhelper;
using vexra::sdk::GameRes;
using vexra::sdk::PlayerPrefsUtil;
using vexra::sdk::SdkUtil;

namespace {

// The generated comparison goes through the members in the order declared, so year, month, day
// must stay in this order for "less than" to mean "earlier": 2023-12-31 is less than 2024-1-1.
struct LocalDate {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const LocalDate&) const = default;
};

// The date in the device's own time zone, so the day changes at local midnight. The C library
// counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
LocalDate today() {
  const std::time_t seconds = static_cast<std::time_t>(SdkUtil::systemCurrentMiliseconds() / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The live controller selects its region again whenever the device's country
// may have changed.
[[maybe_unused]] const auto regionSubscription = DeviceIdentity::regionChanged().add([] {
  // The change may be announced while no controller exists; it is then ignored.
  if (AdsHelper* ads = AdsHelper::Instance()) ads->configWithRegion();
});

}  // namespace

void AdsHelper::fields(engine::Fields& f) {
  f("adsAdmob", adsAdmob)("adsAdmobLower", adsAdmobLower)("adsFb", adsFb)("adsUads", adsUads)("adsIron", adsIron)(
      "adsStart", adsStart)("adsVungle", adsVungle)("adsApplovinMax", adsApplovinMax)("isFullLoadStart",
                                                                                       isFullLoadStart)(
      "isGiftLoadStart", isGiftLoadStart)("isFullLoadWhenClose", isFullLoadWhenClose)(
      "isGiftLoadWhenClose", isGiftLoadWhenClose)("typeShowAnd", typeShowAnd)("loadingAdsCtr", loadingAdsCtr)(
      "AdmobAppID4Android", AdmobAppID4Android)("AdmobAppID4iOS", AdmobAppID4iOS)("OpenAdIdAndroid",
                                                                                  OpenAdIdAndroid)(
      "OpenAdIdiOS", OpenAdIdiOS)("typeShowiOS", typeShowiOS)("OpenAdshowAt", OpenAdshowAt)(
      "OpenAdshowFirst", OpenAdshowFirst)("OpenAddeltaTime", OpenAddeltaTime)("OpenAdOrientation",
                                                                              OpenAdOrientation)(
      "isMultidexApp", isMultidexApp)("iSCommentAndroidSupport", iSCommentAndroidSupport)(
      "gradleVersion", gradleVersion)("AdsVersion", AdsVersion)("AdsIdentifierVersion", AdsIdentifierVersion)(
      "adsEditor", adsEditor)("fullEditor", fullEditor)("giftEditor", giftEditor);
}

// ---------------------------------------------------------------- creation

void AdsHelper::onCreate() {
  // Only one controller may live. A second one removes its own object and leaves before touching
  // any setting or list, so the first keeps its state.
  if (live_ && live_.get() != this) {
    world().destroy(&object());
    return;
  }
  live_ = this;
  registerAdapters();

  adsConfigAllRegion.clear();
  // The name given here is only a default: the configuration reads its own code from the stored
  // settings. It is therefore filed under that code, which is copied out before the pointer is
  // moved into the map. The map owns the object, and currConfig stays valid because moving the
  // pointer does not move the object.
  auto config = std::make_unique<ObjectAdsCf>("default");
  currConfig = config.get();
  const std::string code = config->countrycode;
  adsConfigAllRegion[code] = std::move(config);

  isAdsShowing = false;
  for (AdWaterfall* waterfall : {&banner_.waterfall, &full_.waterfall, &gift_.waterfall}) {
    waterfall->rotation.clear();
    waterfall->fallback.clear();
  }
  native_.candidates.clear();

  // Needs currConfig, whose daily totals serve as defaults and as the values after a reset.
  checkTotalShowGiftFull();
  world().keepOnLoad(&object());
}

// Gives each adapter the number by which step strings name it. A field left empty gets no entry in
// listAds.
void AdsHelper::registerAdapters() {
  listAds.clear();
  const std::pair<int, engine::Ref<AdsBase>*> slots[] = {
      {0, &adsAdmob}, {10, &adsAdmobLower}, {1, &adsFb},     {2, &adsUads},
      {3, &adsIron},  {4, &adsStart},       {5, &adsVungle}, {6, &adsApplovinMax},
  };
  for (const auto& [key, field] : slots)
    if (field->get()) listAds[key] = *field;
}

void AdsHelper::onStart() {
  if (live_.get() != this) return;  // a copy on its way out
  // The waterfalls are rewound first and then filled from the configuration and the adapters
  // registered in onCreate.
  for (AdWaterfall* waterfall : {&banner_.waterfall, &full_.waterfall, &gift_.waterfall}) waterfall->rewind();
  banner_.type = -1;
  initListBN();
  initListNative();
  initListFull();
  initListGift();
  startRoutine(startUp());
}

// Runs as a routine, so the one-second wait does not hold up the first frame. The interstitial and
// rewarded loads pass no callback, since nobody here waits for their outcome.
engine::Routine AdsHelper::startUp() {
  co_await engine::WaitSeconds{1};
  if (DeviceIdentity::current()) loadAppOpenAdFull();  // only with a device helper
  if (isFullLoadStart) loadFull4ThisTurn(false, GameRes::Level() + 2, false, nullptr);
  if (isGiftLoadStart) loadGift4ThisTurn(nullptr);
}

// ---------------------------------------------------------------- region

void AdsHelper::configWithRegion() {
  const DeviceIdentity* identity = DeviceIdentity::current();
  const std::string country = identity ? identity->countryCode : "";
  SdkUtil::logd("ads helper cf ads=" + country);
  auto it = adsConfigAllRegion.find(country);
  if (it != adsConfigAllRegion.end()) {
    SdkUtil::logd("ads helper cf1 ads=" + country);
  } else {
    SdkUtil::logd("ads helper cf2 ads=default");
    it = adsConfigAllRegion.find("default");
    // Only a stored "cf_countrycode" other than "default" gets here: the one
    // configuration there is serves.
    if (it == adsConfigAllRegion.end()) it = adsConfigAllRegion.begin();
  }
  // Reached with an empty map only before a configuration has been made; going on would use an
  // invalid iterator.
  if (it == adsConfigAllRegion.end()) return;
  currConfig = it->second.get();
  // The chosen configuration is written to the stored settings, so the next start loads it. The
  // lists below are rebuilt because they were made from the previous currConfig.
  currConfig->saveAllConfig();
  initListBN();
  initListNative();
  initListFull();
  initListGift();
}

// Rebuilds the lists from the configuration already in force; unlike configWithRegion it neither
// chooses nor stores one. With no adapters registered the present lists are left as they are.
void AdsHelper::reinit() {
  if (listAds.empty() || !currConfig) return;
  initListBN();
  initListNative();
  initListFull();
  initListGift();
}

// ---------------------------------------------------------------- lists

void AdsHelper::initListBN() {
  if (!currConfig) return;
  banner_.waterfall.build(listAds, currConfig->bnStepShowCircle, currConfig->bnStepShowRe);
  initMyBanner();
}

void AdsHelper::initListNative() {
  // The native list is the AdMob adapter alone, whatever the configured order says.
  native_.candidates.clear();
  // A search, because indexing the map would add an empty entry for key 0. The reference is tested
  // too, since the adapter may have gone after it was registered.
  auto it = listAds.find(0);
  if (it != listAds.end() && it->second.get()) native_.candidates.push_back(it->second);
}

void AdsHelper::initListFull() {
  if (!currConfig) return;
  full_.waterfall.build(listAds, currConfig->fullStepShowCircle, currConfig->fullStepShowRe);
}

void AdsHelper::initListGift() {
  if (!currConfig) return;
  gift_.waterfall.build(listAds, currConfig->giftStepShowCircle, currConfig->giftStepShowRe);
}

// ---------------------------------------------------------------- reports of the adapters

void AdsHelper::onAdClosed(FullScreenAd format) {
  if (format == FullScreenAd::Interstitial) {
    if (isFullLoadWhenClose) loadFull4ThisTurn(false, 100, false, nullptr);
  } else if (isGiftLoadWhenClose) {
    loadGift4ThisTurn(nullptr);
  }
}

void AdsHelper::watchShow(FullScreenAd format) { fullScreen(format).watch = 1; }

// ---------------------------------------------------------------- daily numbers

void AdsHelper::checkTotalShowGiftFull() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  full_.showsLeftToday = prefs.getInt("mem_ads_count_showFull", currConfig->fullTotalOfday);
  gift_.showsLeftToday = prefs.getInt("mem_ads_count_showGift", currConfig->giftTotalOfday);
  const LocalDate stored{prefs.getInt("mem_ads_year_showGift", 0), prefs.getInt("mem_ads_month_showGift", 0),
                         prefs.getInt("mem_ads_day_showGift", 0)};
  const LocalDate now = today();
  // A missing date reads as 0, 0, 0, which is earlier than any real one, so the first run also
  // refills and stores the numbers. Setting the clock back therefore gains no extra shows.
  if (!(stored < now)) return;  // today, or a date still to come (the clock was set back)
  SdkUtil::logd("reset TotalShowGift");
  gift_.showsLeftToday = currConfig->giftTotalOfday;
  prefs.setInt("mem_ads_count_showGift", gift_.showsLeftToday);
  prefs.setInt("mem_ads_day_showGift", now.day);
  prefs.setInt("mem_ads_month_showGift", now.month);
  prefs.setInt("mem_ads_year_showGift", now.year);
  full_.showsLeftToday = currConfig->fullTotalOfday;
  prefs.setInt("mem_ads_count_showFull", full_.showsLeftToday);
}

void AdsHelper::checkLogVipAds() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  // The second count weighs more: counts of 4 and 5 give 2 * 4 + 3 * 5 = 23 points.
  const int points = 2 * prefs.getInt("count_full_4_point", 0) + 3 * prefs.getInt("count_gift_4_point", 0);
  if (points <= LowPoint4LogVipAds) return;
  // Integer division drops the remainder, so the level is the highest multiple of the step not
  // above the points. With a step of 10, for example, 37 points would give level 30.
  const int level = points / StepPoint4LogVipAds * StepPoint4LogVipAds;
  // Each level is reported once when it is reached; further points within the same step send
  // nothing.
  if (level == prefs.getInt("point_last_log_vipads", 0)) return;
  prefs.setInt("point_last_log_vipads", level);
  std::string digits = std::to_string(level);
  // Pads to at least three digits: level 50 is sent as "SR_050", while 1250 stays "SR_1250".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  FIRhelper::logEvent("SR_" + digits);
}

// ---------------------------------------------------------------- no-ads window

void AdsHelper::setStartTimeNoAds() {
  // Whole minutes since 1970, a number in the tens of millions, fit the int setting; milliseconds
  // would not.
  PlayerPrefsUtil::Instance().setInt("time_start_noads_fi",
                                     static_cast<int>(SdkUtil::systemCurrentMiliseconds() / 60000));
}

bool AdsHelper::isNoAdsTime() const {
  const std::int64_t minutes = SdkUtil::systemCurrentMiliseconds() / 60000;
  const int mark = PlayerPrefsUtil::Instance().getInt("time_start_noads_fi", 0);
  // The last minute of the window still counts. A missing mark reads as 0, which makes the
  // difference the whole time since 1970. If the clock was set back behind the mark, the
  // difference is negative and the window counts as open.
  return minutes - mark <= kNoAdsWindowMinutes;
}

DRAWGUARD_COMPONENT(AdsHelper)
