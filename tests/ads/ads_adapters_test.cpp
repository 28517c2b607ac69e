// The seven disabled adapters: every load fails within the call and once,
// nothing is ever ready or shown, and the per-adapter differences (log
// lines, app-open fallback, native answers, banner slot marks).
#include <atomic>
#include <memory>

#include "ads/ads_test_world.h"
#include "sdk/ads/ads_admod.h"
#include "sdk/ads/ads_fb.h"
#include "sdk/ads/ads_iron.h"
#include "sdk/ads/ads_max.h"
#include "sdk/ads/ads_start.h"
#include "sdk/ads/ads_uads.h"
#include "sdk/ads/ads_vungle.h"
#include "sdk/ads/my_ads_native.h"

namespace {

using ads_test::Heard;

class AdsAdapterTest : public ads_test::AdsTestWorld {
 protected:
  template <class T>
  T* make(int adsType = 0, const std::string& splashId = "") {
    engine::Object* o = world.createObject("adapter");
    // The object stays inactive while the component is added and its fields are set, so code that
    // runs on activation finds the type and the splash id in place.
    o->setActive(false);
    auto* ad = o->addComponent<T>();
    ad->adsType = adsType;
    ad->android_splash_id = splashId;
    o->setActive(true);
    return ad;
  }
};

TEST_F(AdsAdapterTest, EveryAdapterFailsEachLoadOnceAndShowsNothing) {
  struct Case {
    AdsBase* ad;
    const char* name;
    // Whether showNative calls its callback at all. The fb adapter is the one that stays silent.
    bool nativeShowAnswers;
    // Whether showBanner leaves the slot marked as shown although it returns false.
    bool bannerShowMarksSlot;
  };
  const Case cases[] = {
      {make<AdsAdmod>(), "adsmob", true, true}, {make<AdsFB>(), "fb", false, true},
      {make<AdsUads>(), "uads", true, true},    {make<AdsIron>(), "iron", true, false},
      {make<AdsStart>(), "start", true, true},  {make<AdsVungle>(), "vung", true, true},
      {make<AdsMax>(), "max", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ad->getname(), c.name);
    // Each kind of load has its own listener, so an answer sent to the wrong callback would show
    // as one list too short and another too long.
    Heard full, splash, gift, banner, bannerRect, native;
    c.ad->loadFull(false, full.cb());
    c.ad->loadFull(true, splash.cb());
    c.ad->loadGift(gift.cb());
    c.ad->loadBanner(0, banner.cb());
    // Nothing is pumped between the calls and these checks. A list of exactly one code therefore
    // proves that the answer came before the call returned, and that it came once.
    EXPECT_EQ(full.codes, std::vector{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(splash.codes, std::vector{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(gift.codes, std::vector{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(banner.codes, std::vector{AD_State::AD_LOAD_FAIL});
    EXPECT_FALSE(c.ad->cbFullLoad || c.ad->cbSplashLoad || c.ad->cbGiftLoad || c.ad->cbBanner)
        << "each callback is taken out before it fires";

    EXPECT_FALSE(c.ad->getFullLoaded(false));
    EXPECT_FALSE(c.ad->getFullLoaded(true));
    EXPECT_FALSE(c.ad->getGiftLoaded());
    // One listener serves both calls: a full-screen or gift show with nothing loaded returns false
    // and reports nothing, unlike the banner show below, which reports a failed load.
    Heard shown;
    EXPECT_FALSE(c.ad->showFull(false, shown.cb()));
    EXPECT_FALSE(c.ad->showGift(shown.cb()));
    EXPECT_TRUE(shown.codes.empty());

    Heard placed;
    EXPECT_FALSE(c.ad->showBanner(1, 2, placed.cb()));
    EXPECT_EQ(placed.codes, std::vector{AD_State::AD_LOAD_FAIL});
    // Five of the seven adapters mark the slot even though no banner appeared. The hide that
    // follows must clear the mark, and must do no harm where it was not set.
    EXPECT_EQ(c.ad->slot(1).isBNShow, c.bannerShowMarksSlot);
    c.ad->hideBanner(1);
    EXPECT_FALSE(c.ad->slot(1).isBNShow);
    EXPECT_FALSE(c.ad->showBanner(0, AdRect{1, 2, 3, 4}, bannerRect.cb()));
    EXPECT_EQ(bannerRect.codes.size(), 1u);
    EXPECT_FALSE(c.ad->showNative(AdRect{}, native.cb()));
    EXPECT_EQ(native.codes.size(), c.nativeShowAnswers ? 1u : 0u);
    c.ad->showBanner(0, 0, nullptr);  // no callback: nothing to answer, nothing breaks
    c.ad->loadFull(false, nullptr);
  }
}

TEST_F(AdsAdapterTest, AppOpenFallbackNeedsASplashIdOfTenCharacters) {
  for (const bool longId : {false, true}) {
    SCOPED_TRACE(longId);
    // Without this, the second pass could match lines logged by the first.
    log.clear();
    AdsAdmod* ad = make<AdsAdmod>(0, longId ? "0123456789" : "012345678");
    ad->isSplashLoading = true;  // an app-open load in flight makes the fields visible
    Heard heard;
    // With nine characters the request moves to the interstitial fields, where nothing is in
    // flight, and fails at once. With ten it stays with the app-open fields, finds the load in
    // flight and only stores its callback.
    ad->loadFull(true, heard.cb());
    EXPECT_EQ(log.contains("mysdk: admode loadFull change is splash"), !longId);
    if (longId) {
      EXPECT_TRUE(heard.codes.empty()) << "waits for the app-open load in flight";
      EXPECT_TRUE(log.contains("mysdk: admode0 loadFull isloading or isloaded"));
      EXPECT_TRUE(ad->cbSplashLoad);
    } else {
      EXPECT_EQ(heard.codes, std::vector{AD_State::AD_LOAD_FAIL}) << "served as an interstitial";
      EXPECT_TRUE(log.contains("mysdk: admode0 tryLoadFull not enable"));
    }
  }
  // "short" has five characters, so the fallback applies. Asking whether an ad is loaded goes
  // through it too, not only loading one.
  AdsMax* max = make<AdsMax>(6, "short");
  log.clear();
  max->getFullLoaded(true);
  EXPECT_TRUE(log.contains("mysdk: max getFullLoaded issplash=True"));
  EXPECT_TRUE(log.contains("mysdk: max getFullLoaded change is splash"));
  AdsStart* start = make<AdsStart>(4);
  // If the app-open fields were used, this flag would hold the load back and no answer would come.
  start->isSplashLoading = true;
  Heard heard;
  start->loadFull(true, heard.cb());
  EXPECT_EQ(heard.codes.size(), 1u) << "Start.io has no app-open unit: the interstitial fields serve";
}

TEST_F(AdsAdapterTest, ALoadWhileOneIsInFlightOnlyReplacesTheCallback) {
  AdsFB* ad = make<AdsFB>(1);
  // Loads on these adapters fail within the call, so one in flight has to be made by setting the
  // flag by hand.
  ad->isGiftLoading = true;
  Heard first, second;
  ad->loadGift(first.cb());
  // The stored callback is overwritten, not queued: the first caller hears nothing when the load
  // ends.
  ad->loadGift(second.cb());
  EXPECT_EQ(log.count("mysdk: fb loadGift is loading or is loaded"), 2);
  ASSERT_TRUE(ad->cbGiftLoad);
  ad->cbGiftLoad(AD_State::AD_LOAD_OK);  // the load in flight ends
  EXPECT_TRUE(first.codes.empty());
  EXPECT_EQ(second.codes, std::vector{AD_State::AD_LOAD_OK});
}

TEST_F(AdsAdapterTest, LogLinesOfTheAdMobAdapter) {
  // A type of 7 shows where the number goes: some lines join it to the name, while the loadFull
  // line gives it as a separate value.
  AdsAdmod* ad = make<AdsAdmod>(7);
  log.clear();
  ad->showBanner(0, 3, nullptr);
  // Comparing the whole log, not searching it, also catches extra lines.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"mysdk: admode7 showBanner"});
  EXPECT_TRUE(ad->slot(0).isBNShow);
  log.clear();
  ad->loadFull(false, nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"mysdk: admode loadFull type=7, isSplash=False"})
      << "no stored callback: the attempt does nothing and says nothing";
  log.clear();
  // A callback is passed here, even if an empty one, so the attempt goes ahead and logs its "not
  // enable" line. The loadFull call above had none and stopped before that.
  ad->loadGift([](AD_State) {});
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"mysdk: admode7 loadGift", "mysdk: admode7 tryloadGift not enable"}));
}

TEST_F(AdsAdapterTest, IronAndMaxDestroyBannerClearsSlotZero) {
  for (AdsBase* ad : std::initializer_list<AdsBase*>{make<AdsIron>(3), make<AdsMax>(6), make<AdsUads>(2)}) {
    SCOPED_TRACE(ad->getname());
    // The marks are set by hand, since a load on these adapters would fail.
    ad->slot(0) = {.isBNLoading = true, .isBNloaded = true, .isBNShow = true};
    // The call passes 1 while slot 0 is inspected: the argument does not keep slot 0 from being
    // cleared.
    ad->destroyBanner(1);
    EXPECT_FALSE(ad->slot(0).isBNShow);
    EXPECT_EQ(ad->slot(0).isBNloaded, ad->getname() == "uads") << "UAds only hides";
  }
}

TEST_F(AdsAdapterTest, NativeAdBridgesReachThePluginAndRaiseItsReports) {
  using vexra::plugin::Android::MyAdsAdmob;
  using vexra::plugin::Android::MyAdsFb;
  using vexra::plugin::Android::MyAdsNativeBridge;
  // Atomic, because the handler adds to it on another thread while this one polls. It is declared
  // outside the block so that it outlives the bridges whose handler refers to it.
  std::atomic<int> failed{0};
  {
    MyAdsAdmob admob;
    MyAdsFb fb;
    EXPECT_TRUE(log.contains("mysdk: MyAdsAdmob 1") && log.contains("mysdk: MyAdsAdmob 2"));
    EXPECT_TRUE(log.contains("mysdk: MyAdsFb 2"));
    ASSERT_TRUE(admob.myAdsAdmob() && fb.myAdsFb());
    admob.HandleOnNativeLoadFail.add([&](MyAdsNativeBridge* sender, const auto&) {
      if (sender == &admob) ++failed;  // on the plugin's thread
    });
    admob.showNative("unit-1", 1, 2, 3, 4);
    admob.hideNative();
    // The failure arrives from another thread some time after showNative returns, so the test
    // pumps until it has been counted.
    EXPECT_TRUE(pumpUntil([&] { return failed.load() == 1; }));
  }  // the bridges join the plugin's threads as they go
  // Checked after the block, when the joined threads can no longer be about to log.
  EXPECT_TRUE(log.contains("desktop: admob showNative unit=unit-1"));
}

}  // namespace
