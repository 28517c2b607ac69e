#pragma once
// A world for the ads tests: the SDK test world (fresh data folder, captured
// log, a wall clock the test sets) plus a scripted adapter that loads, shows,
// rewards, closes or stays silent as the test says, and records every call
// it receives in one journal shared by all adapters of a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/analytics.h"
#include "sdk/ads/ads_base.h"
#include "sdk/ads/ads_device.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/ads/my_ads_helper_bridge.h"
#include "sdk/base/sdk_util.h"
#include "sdk/sdk_test_world.h"

namespace ads_test {

class ScriptedAd : public AdsBase {
 public:
  std::string tag;
  std::vector<std::string>* journal = nullptr;

  AD_State loadAnswer = AD_State::AD_LOAD_FAIL;
  bool silentLoads = false;  // a load keeps its callback and never answers
  bool ready = false;        // an interstitial / rewarded ad is loaded
  AD_State bannerAnswer = AD_State::AD_LOAD_FAIL;
  bool silentBanner = false;
  AdCallBack pendingLoad, pendingShow, pendingBanner;

  std::string getname() override { return tag; }
  void loadBanner(int, AdCallBack) override {}
  bool showBanner(int, int, AdCallBack cb) override {
    note("showBanner");
    if (silentBanner) pendingBanner = cb;
    else callAd(cb, bannerAnswer);
    return false;
  }
  bool showBanner(int type, AdRect, AdCallBack cb) override { return showBanner(type, 0, std::move(cb)); }
  void hideBanner(int) override { note("hideBanner"); }
  void destroyBanner(int) override { note("destroyBanner"); }
  void loadNative(AdCallBack) override {}
  bool showNative(AdRect, AdCallBack cb) override {
    note("showNative");
    callAd(cb, AD_State::AD_LOAD_FAIL);
    return false;
  }
  void hideNative() override {}
  void loadFull(bool isSplashAds, AdCallBack cb) override {
    note(isSplashAds ? "loadSplash" : "loadFull");
    answerLoad(std::move(cb));
  }
  bool showFull(bool, AdCallBack cb) override {
    note("showFull");
    pendingShow = cb;
    callAd(cb, AD_State::AD_SHOW);
    return true;
  }
  void loadGift(AdCallBack cb) override {
    note("loadGift");
    answerLoad(std::move(cb));
  }
  bool showGift(AdCallBack cb) override {
    note("showGift");
    pendingShow = cb;
    callAd(cb, AD_State::AD_SHOW);
    return true;
  }
  void InitAds() override {}
  bool getFullLoaded(bool) override {
    note("ready?");
    return ready;
  }
  bool getGiftLoaded() override {
    note("ready?");
    return ready;
  }

  // The network's later answers.
  void finishShow(AD_State state) { callAd(pendingShow, state); }

 protected:
  void tryLoadBanner(int) override {}
  void tryLoadNative() override {}
  void tryLoadFull(bool) override {}
  void tryloadGift() override {}

 private:
  void note(const std::string& op) {
    if (journal) journal->push_back(tag + " " + op);
  }
  void answerLoad(AdCallBack cb) {
    if (silentLoads) pendingLoad = std::move(cb);
    else callAd(std::move(cb), loadAnswer);
  }
};

class AdsTestWorld : public sdk_test::SdkTestWorld {
 protected:
  AdsTestWorld() {
    AdsDevice::memoryOverride = [] { return 8000LL; };
    AdsDevice::networkOverride = [] { return true; };
    MyAdsHelperBridge::isFirst = true;
    vexra::sdk::SdkUtil::verSdk = 0;
  }
  ~AdsTestWorld() override {
    AdsDevice::memoryOverride = {};
    AdsDevice::networkOverride = {};
    MyAdsHelperBridge::isFirst = true;
    vexra::sdk::SdkUtil::verSdk = 0;
  }

  ScriptedAd* makeAd(const std::string& tag, int adsType) {
    auto* ad = world.createObject("ad " + tag)->addComponent<ScriptedAd>();
    ad->tag = tag;
    ad->adsType = adsType;
    ad->journal = &journal;
    return ad;
  }

  // A controller with the given adapters under their registry keys, created
  // and (unless told otherwise) through its first frame.
  AdsHelper* makeHelper(std::initializer_list<std::pair<int, AdsBase*>> ads, bool firstFrame = true) {
    engine::Object* o = world.createObject("AdsHelper");
    o->setActive(false);
    auto* helper = o->addComponent<AdsHelper>();
    for (const auto& [key, ad] : ads) {
      slot(*helper, key) = ad;
      ad->advhelper = helper;
    }
    o->setActive(true);
    if (firstFrame) frame();
    journal.clear();
    return helper;
  }

  // Adapters A (key 3), B (key 1) and C (key 0) under a controller whose
  // formats named by `stepKeys` rotate [A, B] and fall back to [C].
  void makeThree(std::initializer_list<const char*> stepKeys) {
    for (const char* key : stepKeys) settings().setString(key, "cir:3,1#re:0");
    a = makeAd("A", 3);
    b = makeAd("B", 1);
    c = makeAd("C", 0);
    helper = makeHelper({{3, a}, {1, b}, {0, c}});
  }
  ScriptedAd *a = nullptr, *b = nullptr, *c = nullptr;  // set by makeThree
  AdsHelper* helper = nullptr;

  static engine::Ref<AdsBase>& slot(AdsHelper& h, int key) {
    switch (key) {
      case 0: return h.adsAdmob;
      case 10: return h.adsAdmobLower;
      case 1: return h.adsFb;
      case 2: return h.adsUads;
      case 3: return h.adsIron;
      case 4: return h.adsStart;
      case 5: return h.adsVungle;
      default: return h.adsApplovinMax;
    }
  }

  // Shows left for today, stored as the controller reads them on creation.
  void storeShowsLeftToday(int full, int gift) {
    const std::time_t seconds = static_cast<std::time_t>(now / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    settings().setInt("mem_ads_count_showFull", full);
    settings().setInt("mem_ads_count_showGift", gift);
    settings().setInt("mem_ads_year_showGift", local.tm_year + 1900);
    settings().setInt("mem_ads_month_showGift", local.tm_mon + 1);
    settings().setInt("mem_ads_day_showGift", local.tm_mday);
  }

  std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& e : world.service<engine::Analytics>().events()) names.push_back(e.name);
    return names;
  }
  bool sentEvent(const std::string& name) {
    for (const auto& e : events())
      if (e == name) return true;
    return false;
  }

  std::vector<std::string> journal;
};

// Records every code a callback receives.
struct Heard {
  std::vector<AD_State> codes;
  AdCallBack cb() {
    return [this](AD_State s) { codes.push_back(s); };
  }
  int count(AD_State s) const { return static_cast<int>(std::count(codes.begin(), codes.end(), s)); }
};

}  // namespace ads_test
