// Banner waterfall and refresh loop, native list and house banner.
#include "ads/ads_test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace {

using ads_test::ScriptedAd;
using Journal = std::vector<std::string>;
using S = AD_State;

class AdsBannerTest : public ads_test::AdsTestWorld {
 protected:
  void makeThree() { AdsTestWorld::makeThree({"cf_step_banner"}); }
};

TEST_F(AdsBannerTest, WaterfallTriesRotationThenFallbackAndResumesTheRotation) {
  makeThree();
  // No answers are scripted yet, so each adapter fails and passes the request on. When the last
  // one fails, the error event is sent.
  helper->showBanner(0, 1);
  EXPECT_EQ(journal, (Journal{"A showBanner", "B showBanner", "C showBanner"}));
  EXPECT_TRUE(sentEvent("ErrShowBanner"));
  EXPECT_TRUE(log.contains("mysdk: err showbanner"));
  journal.clear();
  a->bannerAnswer = S::AD_SHOW;
  b->bannerAnswer = S::AD_SHOW;
  helper->showBanner(0, 1);
  EXPECT_EQ(journal, (Journal{"A showBanner"})) << "the rotation went round once: A is next";
  EXPECT_EQ(helper->state().banner.houseState, -1);
  journal.clear();
  helper->showBanner(0, 1);
  EXPECT_EQ(journal, (Journal{"B showBanner"}));
}

TEST_F(AdsBannerTest, HideBannerStopsTheWaterfall) {
  makeThree();
  // A silent adapter keeps its callback in pendingBanner, so the test can choose when the answer
  // arrives.
  a->silentBanner = true;
  helper->showBanner(0, 1);
  helper->hideBanner(0);
  journal.clear();
  // While a banner is wanted, this failure would pass the request on to the next adapter.
  callAd(a->pendingBanner, S::AD_LOAD_FAIL);
  EXPECT_TRUE(journal.empty()) << "no banner is wanted any more";
  EXPECT_FALSE(helper->state().banner.wanted);
}

TEST_F(AdsBannerTest, RefreshAfterAMinuteLoadedAndTwentySecondsFailed) {
  makeThree();
  a->bannerAnswer = S::AD_SHOW;
  helper->showBanner(0, 2);
  helper->onBannerLoadOk(3);
  log.clear();
  // Two clocks are in play: now holds the milliseconds by which a banner's age is judged, and
  // world.advance runs the loop's timers in seconds. Both have to move.
  now += 20000;
  world.advance(20.05);
  EXPECT_EQ(log.count("mysdk: ads helper reloadBanner 0"), 1);
  EXPECT_FALSE(log.contains("reloadBanner 2")) << "a loaded banner younger than a minute stays";
  // 20,000 and 41,000 ms make the banner 61 s old, just over the minute.
  now += 41000;
  journal.clear();
  world.advance(20);
  EXPECT_EQ(log.count("mysdk: ads helper reloadBanner 2"), 1);
  // A was the last one asked, so the new request begins with B. B has no scripted answer and
  // fails, and A then shows.
  EXPECT_EQ(journal, (Journal{"C hideBanner", "C destroyBanner", "B hideBanner", "B destroyBanner", "A hideBanner",
                              "A destroyBanner", "B showBanner", "A showBanner"}))
      << "slot 0 destroyed on every adapter (by key), then a new request from the rotation's position";
  // The reload clears the load time. A answered that it shows, but no load has been reported
  // since.
  EXPECT_EQ(helper->state().banner.lastLoad, 0);

  helper->onBannerLoadFail(3);
  const auto firstFail = helper->state().banner.loadFailMs;
  now += 15000;
  helper->onBannerLoadFail(3);
  EXPECT_EQ(helper->state().banner.loadFailMs, firstFail) << "the first failure of a row is kept";
  // 15 s and 5 s make 20 s since the first failure. Had the second one restarted the count, only 5
  // s would have passed and no retry would be due.
  now += 5000;
  log.clear();
  world.advance(20);
  EXPECT_EQ(log.count("mysdk: ads helper reloadBanner 1"), 1);

  AdsDevice::networkOverride = [] { return false; };
  helper->onBannerLoadFail(3);
  // A minute is well over the 20 s a retry needs, so it is the absent network alone that holds it
  // back.
  now += 60000;
  log.clear();
  world.advance(20);
  EXPECT_EQ(log.count("mysdk: ads helper reloadBanner 0"), 1);
  EXPECT_FALSE(log.contains("reloadBanner 1")) << "no network: the tick is skipped";
}

TEST_F(AdsBannerTest, ARequestThatFindsNoAdapterStopsAndStartsNoRefresh) {
  helper = makeHelper({});
  helper->showBanner(0, 1);
  EXPECT_TRUE(log.contains("mysdk: err showbanner"));
  EXPECT_FALSE(helper->state().banner.refreshRunning);
  log.clear();
  now += 60000;
  // 45 s would cover two ticks of 20 s, so a running loop would have left its line in the log.
  world.advance(45);
  EXPECT_EQ(log.count("mysdk: ads helper reloadBanner 0"), 0) << "no refresh loop without a banner shown";
}

TEST_F(AdsBannerTest, BuildVersionBelowTheStoredMinimumShowsNoBanner) {
  makeThree();
  settings().setInt("android_build_ver_show_bn", 30);
  vexra::sdk::SdkUtil::verSdk = 29;
  log.clear();
  helper->showBanner(0, 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"mysdk: ads helper showBanner 1"});
  // The minimum itself is allowed: 29 is refused against a stored 30, and 30 passes.
  vexra::sdk::SdkUtil::verSdk = 30;
  helper->showBanner(0, 1);
  EXPECT_FALSE(journal.empty());
}

TEST_F(AdsBannerTest, NativeAdsUseTheAdMobAdapterOnce) {
  makeThree();
  helper->showNative(AdRect{1, 2, 3, 4});
  EXPECT_EQ(journal, (Journal{"C showNative"})) << "key 0 alone, whatever the native order says";
  EXPECT_TRUE(helper->state().native.candidates.empty()) << "each attempt consumes its candidate";
  helper->showNative(AdRect{});
  EXPECT_EQ(journal.size(), 2u) << "the list is rebuilt";
}

TEST_F(AdsBannerTest, HouseBannerKeyAndButton) {
  struct Case {
    const char* value;
    const char* img;
    const char* link;
  };
  // In order: a value that is not a picture and a link keeps what was read before.
  const Case cases[] = {
      {"ab;cd", "", ""},  // 5 characters: ignored
      {"no-separator-here", "", ""},
      {"https://x/i.png;https://x", "https://x/i.png", "https://x"},
      {";;img.png;;", "https://x/i.png", "https://x"},  // a single piece
      {"ab;cd", "https://x/i.png", "https://x"},
  };
  makeThree();
  // One helper runs through the cases in order, so the expected pair carries over from one to the
  // next. The last two must still give what the third one stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    settings().setString("key_my_banner", c.value);
    helper->initMyBanner();
    EXPECT_EQ(helper->state().banner.houseImage, c.img);
    EXPECT_EQ(helper->state().banner.houseLink, c.link);
  }

  engine::Object* o = world.createObject("house");
  auto* button = o->addComponent<engine::Button>();
  o->addComponent<engine::Image>();
  // A listener added beforehand makes the later count telling: 1 means that showMyBanner replaced
  // it, where adding a second would give 2.
  button->addListener([] {});
  a->bannerAnswer = S::AD_SHOW;
  // The network banner has to be up before the house banner is asked for, since that is what keeps
  // the button off.
  helper->showBanner(0, 1);
  helper->showMyBanner(button);
  EXPECT_FALSE(button->interactable) << "a network banner showed: the house banner stays off";
  EXPECT_EQ(button->listenerCount(), 1u) << "only the link handler";
  // No check follows: with a null button the call only has to return.
  helper->showMyBanner(nullptr);
}

}  // namespace
