// The controller's life in a scene: one live instance across scene loads,
// the start-up loads, app-open requests through the gate, the native
// messages, and the rewarded waiting overlay.
#include "ads/ads_test_world.h"
#include "sdk/ads/loading_ads_ctr.h"
#include "sdk/device/game_helper.h"

namespace {

using ads_test::ScriptedAd;
using Journal = std::vector<std::string>;

class AdsLifecycleTest : public ads_test::AdsTestWorld {
 protected:
  // Opens the app-open gate at its edge: the open count equals the required 2, and the default
  // level 3 is the lowest that passes.
  void openGate(int level = 3) {
    settings().setInt("cf_count_open_show_ads_open", 2);
    settings().setInt("count_open_show_ads_open", 2);
    settings().setInt("game_res_level", level);
  }
};

TEST_F(AdsLifecycleTest, OneLiveControllerAndBridgeAcrossSceneLoads) {
  // The objects the Game scene carries for the ads (an overlay added for the test).
  dir.write("scenes/Game.json", R"({"objects": [
      {"name": "AdsHelper", "components": [
          {"type": "AdsHelper",
           "adsAdmob": {"ref": "AdsHelper/AdsAdmob"}, "adsAdmobLower": {"ref": "AdsHelper/AdsAdmobLower"},
           "adsFb": {"ref": "AdsHelper/AdsFB"}, "adsUads": {"ref": "AdsHelper/AdsUads"},
           "adsIron": {"ref": "AdsHelper/AdsIron"}, "adsStart": {"ref": "AdsHelper/AdsStart"},
           "adsVungle": {"ref": "AdsHelper/AdsVungle"}, "adsApplovinMax": {"ref": "AdsHelper/AdsMax"},
           "isFullLoadStart": true, "isGiftLoadStart": true,
           "isFullLoadWhenClose": true, "isGiftLoadWhenClose": true, "typeShowAnd": 1,
           "loadingAdsCtr": {"ref": "AdsHelper/Overlay/Loading"}}],
       "children": [
          {"name": "AdsAdmob", "components": [{"type": "AdsAdmod", "adsType": 0, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "AdsAdmobLower", "components": [{"type": "AdsAdmod", "adsType": 10, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "AdsFB", "components": [{"type": "AdsFB", "adsType": 1, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "AdsUads", "components": [{"type": "AdsUads", "adsType": 2, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "AdsIron", "components": [{"type": "AdsIron", "adsType": 3, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "AdsStart", "components": [{"type": "AdsStart", "adsType": 4, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "AdsVungle", "components": [{"type": "AdsVungle", "adsType": 5, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "AdsMax", "components": [{"type": "AdsMax", "adsType": 6, "advhelper": {"ref": "AdsHelper"}}]},
          {"name": "Overlay", "active": false, "children": [
              {"name": "Loading", "components": [{"type": "LoadingAdsCtr"}]}]}]},
      {"name": "MyAdsHelperBridge", "components": [{"type": "MyAdsHelperBridge"}]},
      {"name": "Level"}]})");
  // Stored before the scene is loaded, because the start-up load takes its level from here: 4 + 2
  // gives the lv=6 expected below.
  settings().setInt("game_res_level", 4);
  ASSERT_TRUE(world.loadSceneNow("Game")) << ::testing::PrintToString(world.assetErrors());
  engine::Ref<AdsHelper> helper = AdsHelper::Instance();
  engine::Ref<MyAdsHelperBridge> bridge = MyAdsHelperBridge::Instance();
  ASSERT_TRUE(helper && bridge);
  EXPECT_EQ(bridge->object().name, "MyAdsHelperBridge");
  EXPECT_EQ(helper->listAds.size(), 8u);
  // Each adapter has to point back to this controller, since it reports a close through that
  // reference.
  for (const auto& [key, ad] : helper->listAds) EXPECT_EQ(ad->advhelper.get(), helper.get()) << key;
  EXPECT_TRUE(helper->loadingAdsCtr.get());
  // The adapter lists are checked only after a first frame, and the start-up loads after about one
  // more second of game time.
  frame();
  EXPECT_EQ(helper->state().interstitial.waterfall.rotation.size(), 1u) << "cir:3: IronSource";
  EXPECT_EQ(helper->state().interstitial.waterfall.fallback.size(), 1u);
  world.advance(1.05);
  EXPECT_TRUE(log.contains("mysdk: ads helper loadFull4ThisTurn issplash=False, lv=6")) << "stored level + 2";
  // These two lines show that the start-up loads got as far as an adapter, one for each format,
  // although neither adapter is enabled.
  EXPECT_TRUE(log.contains("mysdk: iron tryLoadFull not enable"));
  EXPECT_TRUE(log.contains("mysdk: admode0 tryloadGift not enable"));

  // A controller made anew would read the stored daily number.
  settings().setInt("mem_ads_count_showFull", 17);
  // Each load brings in another controller and bridge from the scene. The second round checks that
  // the first instances also survive once a duplicate has already been dealt with.
  for (int load = 0; load < 2; ++load) {
    world.loadScene("Game");
    frame();
    frame();
  }
  EXPECT_EQ(AdsHelper::Instance(), helper.get());
  EXPECT_EQ(MyAdsHelperBridge::Instance(), bridge.get());
  EXPECT_EQ(world.countActive<AdsHelper>(), 1);
  EXPECT_EQ(world.countActive<MyAdsHelperBridge>(), 1);
  const InterstitialState& full = helper->state().interstitial;
  EXPECT_EQ(full.showsLeftToday, 200) << "the first keeps its counters";
  ASSERT_EQ(full.waterfall.rotation.size(), 1u);
  // The adapters belong to the first controller's own children, so these references stay valid
  // only if those objects outlive the scene change.
  EXPECT_TRUE(full.waterfall.rotation[0].get()) << "and its adapters";
}

TEST_F(AdsLifecycleTest, AppOpenGate) {
  struct Case {
    int cfCount, count, level;
    bool open;
  };
  // The count must reach the configured number and the level must be at least 3. A configured
  // number of 0 or below shuts the gate altogether: {0, 5, 5} stays closed although 5 is more than
  // 0.
  const Case cases[] = {{2, 1, 5, false}, {2, 2, 3, true}, {2, 2, 2, false}, {0, 5, 5, false}, {-1, 0, 9, false}};
  ScriptedAd* ad = makeAd("A", 3);
  AdsHelper* helper = makeHelper({{3, ad}});
  // Type 1 sends the request to the controller, where the journal can see it; type 0 would go to
  // the native plugin.
  helper->typeShowAnd = 1;
  auto* device = world.createObject("GameHelper")->addComponent<GameHelper>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cfCount * 100 + c.count * 10 + c.level);
    settings().setInt("cf_count_open_show_ads_open", c.cfCount);
    settings().setInt("count_open_show_ads_open", c.count);
    settings().setInt("game_res_level", c.level);
    journal.clear();
    device->loadAppOpenAdFull();
    // The scripted adapter writes "loadSplash" only when it is given the app-open flag, so the
    // comparison also proves that the flag is passed down.
    EXPECT_EQ(journal == Journal{"A loadSplash"}, c.open);
  }
}

TEST_F(AdsLifecycleTest, AppOpenTypeZeroGoesToTheNativePlugin) {
  openGate();
  ScriptedAd* ad = makeAd("A", 3);
  // With an ad ready, the empty journal below means that the controller was passed over, not that
  // it had nothing to show.
  ad->ready = true;
  AdsHelper* helper = makeHelper({{3, ad}});
  auto* device = world.createObject("GameHelper")->addComponent<GameHelper>();
  helper->typeShowAnd = 0;
  device->loadAppOpenAdFull();
  device->showAppOpenAd();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.contains("desktop: showAppOpenAd"));
  // This setting alone turns the show over to the controller, even while typeShowAnd is still 0.
  settings().setInt("cf_open_ad_type", 1);
  device->showAppOpenAd();
  EXPECT_EQ(journal, (Journal{"A ready?", "A showFull"}));
}

TEST_F(AdsLifecycleTest, OnlyTheFirstOpenAdsMessageUsesTheAppOpenFlag) {
  openGate();
  // The adapter is not ready, so neither message shows an ad. The first one still uses up the
  // app-open flag, which is why the second is logged with issplash=False.
  ScriptedAd* ad = makeAd("A", 3);
  AdsHelper* helper = makeHelper({{3, ad}});
  world.createObject("bridge")->addComponent<MyAdsHelperBridge>();
  for (int i = 0; i < 2; ++i) world.sendMessage("MyAdsHelperBridge", "showOpenAds", "from native");
  EXPECT_EQ(log.count("mysdk: ads helper showFull issplash=True, lv=99"), 1);
  EXPECT_EQ(log.count("mysdk: ads helper showFull issplash=False, lv=99"), 1);
  EXPECT_TRUE(log.contains("mysdk: call here=from native"));

  // The count and level still satisfy the gate, as the log line below shows, so this mark alone
  // causes the message to be dropped.
  helper->isAdsShowing = true;
  log.clear();
  world.sendMessage("MyAdsHelperBridge", "showOpenAds", "");
  EXPECT_TRUE(log.contains("mysdk: isAdsShowing=True, cfcountopenshow=2, countopenshow=2, cflv=3, lv=3"));
  EXPECT_FALSE(log.contains("ads helper showFull")) << "dropped while an ad is showing";
}

TEST_F(AdsLifecycleTest, WaitingOverlay) {
  ScriptedAd* ad = makeAd("A", 3);
  AdsHelper* helper = makeHelper({{3, ad}});
  engine::Object* parent = world.createObject("overlay");
  // The overlay appears and disappears through its parent, so the parent starts inactive and is
  // the object to check.
  parent->setActive(false);
  auto* overlay = world.createObject("loading", parent)->addComponent<LoadingAdsCtr>();
  helper->loadingAdsCtr = overlay;

  std::vector<int> answers;
  overlay->showPgr([&](int r) { answers.push_back(r); });
  EXPECT_TRUE(parent->activeInHierarchy());
  world.advance(2);
  // The new callback replaces the first, which is never called, but the wait is not restarted. 2 +
  // 1.1 s passes the 3 s limit, so the answer is 0 + 10 = 10; a fresh wait would have reached only
  // 1.1 s.
  overlay->showPgr([&](int r) { answers.push_back(r + 10); });  // visible already: the wait goes on
  world.advance(1.1);
  EXPECT_EQ(answers, std::vector{10});
  EXPECT_FALSE(parent->activeSelf());

  // With a rewarded ad ready, the overlay answers 1 within two frames and closes without waiting
  // out the 3 s.
  ad->ready = true;
  overlay->showPgr([&](int r) { answers.push_back(r); });
  frame();
  frame();
  EXPECT_EQ(answers, (std::vector{10, 1}));
  EXPECT_FALSE(parent->activeSelf());
}

}  // namespace
