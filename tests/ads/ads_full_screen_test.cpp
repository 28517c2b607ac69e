// Interstitial and rewarded paths over scripted adapters: waterfall orders,
// gates, the substitute end of a show, the recovery check, the daily reset
// and the engagement report.
#include <ctime>

#include "ads/ads_test_world.h"

namespace {

using ads_test::Heard;
using ads_test::ScriptedAd;
using Journal = std::vector<std::string>;
using S = AD_State;

class AdsFullScreenTest : public ads_test::AdsTestWorld {
 protected:
  // Rotation [A (key 3), B (key 1)], fallback [C (key 0)] for both formats.
  void makeThree() { AdsTestWorld::makeThree({"cf_step_full", "cf_step_gift"}); }

  // One show of the format on `ad`, closed: the rotation moves past it.
  void showAndClose(ScriptedAd* ad, FullScreenAd format) {
    // The adapter is ready for this one show only. Afterwards it is empty again and the journal is
    // cleared, so a test sees just the calls it makes itself.
    ad->ready = true;
    // A failed ASSERT leaves only this function, not the test that called it, so the test would
    // run on with the rotation not moved.
    if (format == FullScreenAd::Interstitial) ASSERT_TRUE(helper->showFull(false, 5, "t", false, nullptr));
    else ASSERT_EQ(helper->showGift("t", nullptr), 0);
    ad->finishShow(S::AD_CLOSE);
    ad->ready = false;
    journal.clear();
  }
};

TEST_F(AdsFullScreenTest, LoadWaterfallsStartAtTheNextToShowAndEndAtTheFirstSuccess) {
  makeThree();
  showAndClose(a, FullScreenAd::Interstitial);
  ASSERT_EQ(helper->state().interstitial.waterfall.showPosition, 1);
  Heard heard;
  // The adapters answer inside the call, so the journal is complete on return. From position 1 the
  // rotation wraps round, B then A, and the fallback C comes last.
  helper->loadFull4ThisTurn(false, 5, false, heard.cb());
  EXPECT_EQ(journal, (Journal{"B loadFull", "A loadFull", "C loadFull"}));
  EXPECT_EQ(heard.codes, std::vector{S::AD_LOAD_FAIL}) << "every adapter failed: one failure";

  journal.clear();
  a->loadAnswer = S::AD_LOAD_OK;
  Heard ok;
  // Loads do not move the rotation, so this one starts at B again; A's success keeps C from being
  // asked.
  helper->loadFull4ThisTurn(false, 5, false, ok.cb());
  EXPECT_EQ(journal, (Journal{"B loadFull", "A loadFull"}));
  EXPECT_EQ(ok.codes, std::vector{S::AD_LOAD_OK});

  // Rewarded: a success ends the waterfall unreported; total failure is reported once.
  showAndClose(a, FullScreenAd::Rewarded);
  // The caller of a rewarded load must not wait for AD_LOAD_OK: the callback stays silent on
  // success and is called only when the whole waterfall has failed.
  Heard gift;
  helper->loadGift4ThisTurn(gift.cb());
  EXPECT_EQ(journal, (Journal{"B loadGift", "A loadGift"}));
  EXPECT_TRUE(gift.codes.empty());
  a->loadAnswer = S::AD_LOAD_FAIL;
  journal.clear();
  helper->loadGift4ThisTurn(gift.cb());
  EXPECT_EQ(journal, (Journal{"B loadGift", "A loadGift", "C loadGift"}));
  EXPECT_EQ(gift.codes, std::vector{S::AD_LOAD_FAIL});
}

TEST_F(AdsFullScreenTest, ShowWaterfallAsksMissedRotationAdaptersToLoad) {
  makeThree();
  showAndClose(a, FullScreenAd::Interstitial);
  // Takes the clock past the 30000 ms gap after the show above, so that a refusal can only come
  // from the adapters.
  now += 100000;
  EXPECT_FALSE(helper->showFull(false, 5, "test", false, nullptr));
  EXPECT_EQ(journal, (Journal{"B ready?", "B loadFull", "A ready?", "A loadFull", "C ready?",
                              // nothing ready: a preload follows, from the rotation's position
                              "B loadFull", "A loadFull", "C loadFull"}));

  journal.clear();
  c->ready = true;
  Heard heard;
  // The clock has not moved since the failed attempt, yet this show passes: only a show that
  // really happened starts the time gap again.
  ASSERT_TRUE(helper->showFull(false, 5, "test", false, heard.cb()));
  EXPECT_EQ(journal, (Journal{"B ready?", "B loadFull", "A ready?", "A loadFull", "C ready?", "C showFull"}));
  EXPECT_EQ(heard.codes, std::vector{S::AD_SHOW});
  EXPECT_TRUE(helper->isAdsShowing);
  EXPECT_TRUE(sentEvent("show_ads_full_0")) << "the fallback adapter's adsType";
  // Two shows count, the one in showAndClose and this one; the failed attempt does not. The daily
  // number falls in the same way, 200 - 2 = 198.
  EXPECT_EQ(settings().getInt("count_full_4_point", 0), 2);
  EXPECT_EQ(settings().getInt("mem_ads_count_showFull", 0), 198);
}

TEST_F(AdsFullScreenTest, EmptyRotationAndUnregisteredKeys) {
  settings().setString("cf_step_full", "re:0");
  settings().setString("cf_step_gift", "cir:7#re:8");
  // The only adapter is registered under key 0. The interstitial steps reach it through the
  // fallback alone, while the gift keys 7 and 8 find no adapter at all.
  ScriptedAd* only = makeAd("C", 0);
  helper = makeHelper({{0, only}});
  helper->loadFull4ThisTurn(false, 5, false, nullptr);
  EXPECT_FALSE(helper->showFull(false, 5, "t", false, nullptr));
  // The first entry is the load and the other two are the show. A missed fallback adapter is not
  // asked to load on the spot; its second load is the preload that follows a show with nothing
  // ready.
  EXPECT_EQ(journal, (Journal{"C loadFull", "C ready?", "C loadFull"}));

  Heard gift;
  helper->loadGift4ThisTurn(gift.cb());
  // With no adapter to ask, the load still reports one failure, so the caller is not left waiting.
  EXPECT_EQ(gift.codes, std::vector{S::AD_LOAD_FAIL});
  EXPECT_EQ(helper->showGift("t", nullptr), -2);

  settings().setString("cf_step_full", "cir:7#re:8");
  // New settings reach the controller in two steps: the configuration is read again first, then
  // initListFull builds the adapter lists from it.
  helper->currConfig->loadFromPlayerPrefs();
  helper->initListFull();
  Heard full;
  helper->loadFull4ThisTurn(false, 5, false, full.cb());
  EXPECT_EQ(full.codes, std::vector{S::AD_LOAD_FAIL});
  log.clear();
  EXPECT_FALSE(helper->showFull(false, 5, "t", false, nullptr));
  EXPECT_TRUE(log.contains("mysdk: ads helper showFull 3"));
}

TEST_F(AdsFullScreenTest, LevelDailyAndTimeGates) {
  // Stored with today's date, so that the daily reset leaves the 2 alone when the controller is
  // created. The two shows that succeed below, one app-open and one plain, use it up.
  storeShowsLeftToday(2, 200);
  makeThree();
  a->ready = true;
  // Level below the start: refused without a preload; the app-open flag passes.
  EXPECT_FALSE(helper->showFull(false, 1, "t", false, nullptr));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(helper->showFull(true, 1, "OpenAds", false, nullptr));
  EXPECT_TRUE(sentEvent("show_ads_full_open"));

  // Within fullDeltatime of the last show: refused, and a preload without a callback.
  journal.clear();
  // 29999 ms after the last show is still too soon; the 2 ms added below make 30001, which passes.
  now += 29999;
  EXPECT_FALSE(helper->showFull(false, 5, "t", false, nullptr));
  EXPECT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "B loadFull") << "a preload from the rotation's next position, no show";
  now += 2;
  EXPECT_TRUE(helper->showFull(false, 5, "t", false, nullptr));

  // Daily number used up: every load refused (app-open too); an app-open show still passes.
  ASSERT_EQ(helper->state().interstitial.showsLeftToday, 0);
  Heard load;
  log.clear();
  helper->loadFull4ThisTurn(true, 99, false, load.cb());
  EXPECT_EQ(load.codes, std::vector{S::AD_LOAD_FAIL});
  EXPECT_TRUE(log.contains("mysdk: ads helper loadFull4ThisTurn over num show of day, to=200"));
  // Rules out the time gate, so the refusal that follows can only come from the daily number.
  now += 60000;
  EXPECT_FALSE(helper->showFull(false, 5, "t", false, nullptr));
  EXPECT_TRUE(helper->showFull(true, 99, "OpenAds", false, nullptr));
  // The app-open show at zero leaves the counter at 0 and does not take it to -1.
  EXPECT_EQ(helper->state().interstitial.showsLeftToday, 0);
}

TEST_F(AdsFullScreenTest, SkipCountLetsEveryThirdRequestThrough) {
  // For levels 2 to 10, every third request is let through; the requests here use level 5.
  settings().setString("cf_fullNumover", "2,10,3");
  makeThree();
  a->ready = b->ready = true;
  ASSERT_TRUE(helper->showFull(false, 5, "t", true, nullptr)) << "the first request passes (counter starts at 100)";
  EXPECT_EQ(helper->state().interstitial.requestsSinceShow, 0);
  Heard load;
  helper->loadFull4ThisTurn(false, 5, true, load.cb());
  EXPECT_EQ(load.codes, std::vector{S::AD_LOAD_FAIL}) << "0 + 1 < 3";
  now += 100000;
  // The load above did not count as a request. From 0 the shows count 1 and 2, which are refused,
  // and 3, which passes; had the load counted, the second of these would already pass.
  EXPECT_FALSE(helper->showFull(false, 5, "t", true, nullptr));
  EXPECT_FALSE(helper->showFull(false, 5, "t", true, nullptr));
  log.clear();
  EXPECT_TRUE(helper->showFull(false, 5, "t", true, nullptr));
  EXPECT_TRUE(log.contains("mysdk: ads helper showfull cf interval start= 2; end = 10, num=3"));
  // The clock has not moved since the last show, so the app-open flag gets past the 30 s gap as
  // well as the count.
  EXPECT_TRUE(helper->showFull(true, 5, "t", true, nullptr)) << "app-open requests skip the count";
}

TEST_F(AdsFullScreenTest, NoAdsWindowRefusesInterstitialsForFourHours) {
  makeThree();
  a->ready = true;
  helper->setStartTimeNoAds();
  Heard load;
  // The app-open flag and level 99 get past the other gates, so the refusal comes from the window
  // that setStartTimeNoAds opened.
  helper->loadFull4ThisTurn(true, 99, false, load.cb());
  EXPECT_EQ(load.codes, std::vector{S::AD_LOAD_FAIL});
  EXPECT_FALSE(helper->showFull(true, 99, "t", false, nullptr));
  EXPECT_EQ(helper->showGift("t", nullptr), 0) << "rewarded ads are not affected";
  // 241 minutes, one more than the four hours (240 minutes) of the window.
  now += 241 * 60000;
  EXPECT_TRUE(helper->showFull(true, 99, "t", false, nullptr));
}

TEST_F(AdsFullScreenTest, TheCallerAlwaysHearsAnEnd) {
  makeThree();
  a->ready = true;
  // No close: the substitute after 3 s of game time, then a late close still passed on.
  Heard late;
  ASSERT_TRUE(helper->showFull(false, 5, "t", false, late.cb()));
  // The substitute runs on game time, which advance moves, while the gaps between shows run on the
  // clock in `now`. The steps of 2.9 and 0.2 s stand on either side of the 3 s limit.
  world.advance(2.9);
  EXPECT_EQ(late.count(S::AD_SHOW_MISS_CB), 0);
  world.advance(0.2);
  EXPECT_EQ(late.codes, (std::vector{S::AD_SHOW, S::AD_SHOW_MISS_CB}));
  EXPECT_TRUE(helper->isAdsShowing) << "still marked until the adapter reports the end";
  a->finishShow(S::AD_CLOSE);
  EXPECT_EQ(late.codes.back(), S::AD_CLOSE);
  EXPECT_FALSE(helper->isAdsShowing);

  // A close in time: no substitute.
  now += 100000;
  Heard closed;
  ASSERT_TRUE(helper->showFull(false, 5, "t", false, closed.cb()));
  a->finishShow(S::AD_CLOSE);  // B (next in the rotation) is not ready: A shows again
  world.advance(3.5);
  EXPECT_EQ(closed.codes, (std::vector{S::AD_SHOW, S::AD_CLOSE}));

  // Rewarded: reward before close, no substitute.
  Heard gift;
  // The interstitial shown at this same clock time does not hold a rewarded show back: each format
  // measures the gap from its own last show.
  ASSERT_EQ(helper->showGift("t", gift.cb()), 0);
  a->finishShow(S::AD_REWARD_OK);
  a->finishShow(S::AD_CLOSE);
  world.advance(3.5);
  EXPECT_EQ(gift.codes, (std::vector{S::AD_SHOW, S::AD_REWARD_OK, S::AD_CLOSE}));
  EXPECT_TRUE(sentEvent("show_ads_reward_3"));
}

TEST_F(AdsFullScreenTest, RewardedGates) {
  storeShowsLeftToday(200, 2);
  makeThree();
  a->ready = true;
  ASSERT_EQ(helper->showGift("t", nullptr), 0);
  journal.clear();
  // The ad is still marked as showing, yet the answer is -1 and not -3, so the time test comes
  // before the busy test.
  EXPECT_EQ(helper->showGift("t", nullptr), -1) << "too soon";
  EXPECT_EQ(journal.front(), "B loadGift") << "and a preload";

  // The busy test: a full-screen ad still marked as showing 10 s after the rewarded show.
  ASSERT_TRUE(helper->isAdsShowing);
  now += 9999;
  EXPECT_NE(helper->showGift("t", nullptr), -3);
  now += 2;
  EXPECT_EQ(helper->showGift("t", nullptr), -3);

  // The daily number: the last show of the day, then refused without a preload.
  helper->isAdsShowing = false;
  now += 100000;
  ASSERT_EQ(helper->showGift("t", nullptr), 0);
  // The close removes the busy mark and the 100 s that follow pass the time gate, which leaves the
  // daily number as the only reason for the -1 below.
  a->finishShow(S::AD_CLOSE);
  now += 100000;
  journal.clear();
  EXPECT_EQ(helper->showGift("t", nullptr), -1);
  EXPECT_TRUE(journal.empty()) << "no preload for the daily number";
  EXPECT_EQ(helper->state().rewarded.showsLeftToday, 0);
}

TEST_F(AdsFullScreenTest, RecoveryThroughTheBackgroundAndForegroundMessages) {
  makeThree();
  auto* bridge = world.createObject("bridge")->addComponent<MyAdsHelperBridge>();
  // The bridge renames its object, because messages are sent to it by this name, whatever the
  // object was called at creation.
  EXPECT_EQ(bridge->object().name, "MyAdsHelperBridge");
  a->ready = true;
  Heard full, gift;
  ASSERT_TRUE(helper->showFull(false, 5, "t", false, full.cb()));
  EXPECT_EQ(helper->showGift("t", gift.cb()), -3) << "an interstitial is marked as showing";
  // Cleared by hand with no close reported, so that an interstitial and a rewarded show are both
  // open when the application goes to the background.
  helper->isAdsShowing = false;
  ASSERT_EQ(helper->showGift("t", gift.cb()), 0);
  // Shows a network's adapter watches.
  a->advhelper->watchShow(FullScreenAd::Interstitial);
  a->advhelper->watchShow(FullScreenAd::Rewarded);
  world.sendMessage("MyAdsHelperBridge", "gameIsResignActive", "");
  EXPECT_EQ(helper->state().interstitial.watch, 2);
  EXPECT_EQ(helper->state().rewarded.watch, 2);
  // Coming back starts a check that runs 2 s later: nothing at 1.9 s, done at 2.1 s. The first run
  // settles both formats, so the second has nothing left to send.
  world.sendMessage("MyAdsHelperBridge", "gameIsBecomeActive", "");
  world.advance(1.9);
  EXPECT_EQ(log.count("MyAdsHelperBridge waitCheckAdsCloseErr"), 0);
  world.advance(0.2);
  EXPECT_EQ(log.count("MyAdsHelperBridge waitCheckAdsCloseErr"), 2) << "one run per state at 2";
  EXPECT_EQ(full.count(S::AD_SHOW_MISS_CB), 1);
  EXPECT_EQ(gift.count(S::AD_SHOW_MISS_CB), 1);
  EXPECT_EQ(log.count("mysdk: waitStatusAdsCloseErr full"), 1) << "the second run finds both at 0";
  // Takes the game time to 4.1 s since the shows, past the 3 s at which the ordinary substitute
  // would be sent.
  world.advance(2);
  EXPECT_EQ(full.count(S::AD_SHOW_MISS_CB), 1) << "the 3-second check does not send it twice";
  EXPECT_EQ(gift.count(S::AD_SHOW_MISS_CB), 1);
}

TEST_F(AdsFullScreenTest, AnAdapterReportsACloseToItsOwnerWhichLoadsAnewWhenSetTo) {
  makeThree();
  struct Case {
    bool interstitial, loadWhenClose;
    Journal loads;
  };
  const Case cases[] = {
      {true, true, {"A loadFull", "B loadFull", "C loadFull"}},
      {true, false, {}},
      {false, true, {"A loadGift", "B loadGift", "C loadGift"}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.interstitial) + std::to_string(c.loadWhenClose));
    // Only the flag of the tested format is switched on, so a close that looked at the other
    // format's flag would load nothing and fail the case.
    helper->isFullLoadWhenClose = c.interstitial && c.loadWhenClose;
    helper->isGiftLoadWhenClose = !c.interstitial && c.loadWhenClose;
    journal.clear();
    if (c.interstitial) b->onFullClose();
    else b->onGiftClose();
    // B reports the close, but nothing has been shown, so the load starts at the rotation's first
    // position, A, and not at the adapter that closed.
    EXPECT_EQ(journal, c.loads);
  }
}

TEST_F(AdsFullScreenTest, DailyResetWithAStoredDateInThePastOrTheFuture) {
  // The test clock counts milliseconds, while localtime_r takes seconds.
  const std::time_t seconds = static_cast<std::time_t>(now / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  struct Case {
    int year, month, day;
    bool reset;
  };
  // Only a stored date before today resets the counters; a date ahead of the clock is left as it
  // is, like today's.
  const Case cases[] = {{2000, 1, 1, true}, {2100, 1, 1, false},
                        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    testing_support::TempDir caseDir;
    // The controller reads the counters when it is created, so each case gets its own world and
    // data folder, filled beforehand. One stored date governs the counters of both formats.
    engine::World caseWorld({.assetRoot = caseDir.path(), .dataDir = caseDir.path()});
    auto& s = caseWorld.service<engine::Settings>();
    s.setInt("mem_ads_count_showFull", 3);
    s.setInt("mem_ads_count_showGift", 4);
    s.setInt("mem_ads_year_showGift", c.year);
    s.setInt("mem_ads_month_showGift", c.month);
    s.setInt("mem_ads_day_showGift", c.day);
    auto* h = caseWorld.createObject("AdsHelper")->addComponent<AdsHelper>();
    EXPECT_EQ(h->state().interstitial.showsLeftToday, c.reset ? 200 : 3);
    EXPECT_EQ(h->state().rewarded.showsLeftToday, c.reset ? 200 : 4);
    EXPECT_EQ(s.getInt("mem_ads_year_showGift", 0), c.reset ? local.tm_year + 1900 : c.year);
  }
}

TEST_F(AdsFullScreenTest, EngagementReportEveryFivePointsAboveFifteen) {
  makeThree();
  a->ready = true;
  struct Case {
    int full, gift;
    const char* event;  // nullptr: none
  };
  // An interstitial gives 2 points and a rewarded ad 3: 7 and 1 make 17, rounded down to 015.
  // Exactly 15 sends nothing. The order of the cases matters, since 19 is silent only because 015
  // has already been sent.
  const Case cases[] = {{6, 1, nullptr} /* 15 */, {7, 1, "SR_015"} /* 17 */, {8, 1, nullptr} /* 19: still 15 */,
                        {7, 2, "SR_020"},         {500, 0, "SR_1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    // The show adds one interstitial: store one less.
    settings().setInt("count_full_4_point", c.full - 1);
    settings().setInt("count_gift_4_point", c.gift);
    // Events pile up over the cases, so the search starts behind those that were there before this
    // show.
    const size_t before = events().size();
    now += 100000;
    ASSERT_TRUE(helper->showFull(false, 5, "t", false, nullptr));
    std::string report;
    for (size_t i = before; i < events().size(); ++i)
      if (events()[i].starts_with("SR_")) report = events()[i];
    EXPECT_EQ(report, c.event ? c.event : "");
  }
}

}  // namespace
