// Analytics events and promotion: FIRhelper's events, open counter, promoted
// game choice and rotation, click pruning and the update check; the
// attribution helper and the stored analytics counters.
#include "sdk/services/fir_helper.h"

#include <gtest/gtest.h>

#include "engine/platform/analytics.h"
#include "engine/scene/object.h"
#include "sdk/device/game_helper.h"
#include "sdk/services/adjust_helper.h"
#include "sdk/services/analytic_common_param.h"
#include "sdk/services/fb_helper.h"
#include "sdk_test_world.h"

namespace {

using sdk_test::kHour;
using sdk_test::kNow;
using vexra::sdk::FIRhelper;

// Checks the analytics and promotion helpers by what they leave behind: stored settings, recorded
// events, log lines and the offer shown. Tests write their settings before creating FIRhelper,
// because it reads several of them while being added; work done at its start needs a frame as
// well. The promotion tests share this list, whose three links differ on purpose: an empty one, a
// full one and one too short to be used. The update check builds a separate world for each case so
// that no stored value carries over.
constexpr const char* kPromoList = R"({"games": [
    {"name": "Alpha", "pkg": "com.game.alpha", "appid": "1", "icon": "http://127.0.0.1/a.png", "link": "", "des": "A"},
    {"name": "Beta", "pkg": "com.game.beta", "link": "https://example.com/beta"},
    {"name": "Gamma", "pkg": "com.game.gamma", "link": "short"}]})";

class FirHelperTest : public sdk_test::SdkTestWorld {
 protected:
  // With the country and language already stored, GameHelper has no reason to ask the device for
  // them at start-up.
  FirHelperTest() {
    settings().setString("mem_countryCode", "vn");
    settings().setString("mem_languageCode", "vi");
  }
  // GameHelper is added first and gets its advertising id at once, before the first frame, which
  // is when it would otherwise ask the device for one.
  FIRhelper* makeFir() {
    engine::Object* root = world.createObject("Sdk");
    helper = root->addComponent<GameHelper>();
    helper->identity.AdsIdentify = "known";  // no device questions in these tests
    return root->addComponent<FIRhelper>();
  }
  std::string pkg(const std::shared_ptr<vexra::sdk::PromoGameOb>& p) { return p ? p->pkg : "<none>"; }
  // This setting names the game that comes after the current one, not the one being promoted now.
  std::string next() { return settings().getString("mem_game_will_promo", ""); }
  const std::vector<engine::AnalyticsEvent>& events() { return world.service<engine::Analytics>().events(); }

  GameHelper* helper = nullptr;
};

TEST_F(FirHelperTest, StartUpCountsTheOpenAndRecordsTheLoginEvent) {
  settings().setInt("count_open_show_ads_open", 4);
  settings().setInt("mem_verapp", 99);
  settings().setString("get_gcm_id", "token");
  FIRhelper* fir = makeFir();
  // The counter and the fields below are already set when addComponent returns; no frame has run
  // yet.
  EXPECT_EQ(settings().getInt("count_open_show_ads_open", 0), 5);
  EXPECT_EQ(fir->verapp, 99);
  EXPECT_EQ(fir->gcm_id, "token");
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events()[0].name, "Login");
  EXPECT_EQ(events()[0].params, (std::map<std::string, std::string>{{"Login", "1"}}));
  // The two log lines below belong to the first frame, not to the creation.
  frame();
  EXPECT_TRUE(log.contains("mysdk: fir Start 0"));
  EXPECT_TRUE(log.contains("mysdk: fir initInfo4Log 0"));
}

TEST_F(FirHelperTest, CustomEventsReachTheAnalyticsSinkWithOrWithoutTheSocialHelper) {
  // No FIRhelper exists in this test at all: logEvent is static and needs only the world's
  // analytics service.
  FIRhelper::logEvent("alone");
  world.createObject("Fb")->addComponent<vexra::sdk::FBHelper>();
  FIRhelper::logEvent("with_int", "level", 3);
  FIRhelper::logEvent("with_text", "where", "shop \"front\"");
  ASSERT_EQ(events().size(), 3u);
  EXPECT_EQ(events()[0].name, "alone");
  EXPECT_TRUE(events()[0].params.empty());
  EXPECT_EQ(events()[1].params.at("level"), "3");
  EXPECT_EQ(events()[2].params.at("where"), "shop \"front\"");
  EXPECT_TRUE(log.contains("mysdk: fir log1 event=alone"));
  EXPECT_TRUE(log.contains("mysdk: fir log2 event=with_int"));
  EXPECT_TRUE(log.contains("mysdk: fir log3 event=with_text"));
}

TEST_F(FirHelperTest, ThePromotedGameRotatesThroughTheList) {
  settings().setString("cf_my_game_promo", kPromoList);
  FIRhelper* fir = makeFir();
  EXPECT_EQ(pkg(fir->getGamePromo()), "com.game.alpha");
  EXPECT_EQ(next(), "com.game.beta");
  EXPECT_EQ(pkg(fir->getGamePromo()), "com.game.alpha") << "kept until cleared";
  EXPECT_EQ(fir->getGamePromo()->icon, "http://127.0.0.1/a.png");
  // nextGamePromo takes the game stored as next and moves the stored name one further, while
  // getGamePromo keeps returning the current choice.
  EXPECT_EQ(pkg(fir->nextGamePromo()), "com.game.beta");
  EXPECT_EQ(next(), "com.game.gamma");
  EXPECT_EQ(pkg(fir->nextGamePromo()), "com.game.gamma");
  // Gamma is the last entry, so the name stored after it wraps round to the first.
  EXPECT_EQ(next(), "com.game.alpha");
  EXPECT_EQ(pkg(fir->nextGamePromo()), "com.game.alpha");
}

TEST_F(FirHelperTest, AClickOpensTheGameAndExcludesItForADay) {
  settings().setString("cf_my_game_promo", kPromoList);
  FIRhelper* fir = makeFir();
  ASSERT_EQ(pkg(fir->getGamePromo()), "com.game.alpha");
  log.clear();
  fir->onClickPromoGame();
  // Each click adds an entry made of a semicolon, the package, a comma and the time in
  // milliseconds.
  EXPECT_EQ(settings().getString("mem_game_promo_click", ""), ";com.game.alpha," + std::to_string(kNow));
  EXPECT_TRUE(log.contains("mysdk: gotoLink url=market://details?id=com.game.alpha")) << "no link: its store page";
  EXPECT_EQ(events().back().name, "click_promo");
  EXPECT_EQ(pkg(fir->gamePromoCurr), "com.game.beta") << "the next choice is made at once";

  fir->onClickPromoGame();
  EXPECT_TRUE(log.contains("mysdk: gotoLink url=https://example.com/beta")) << "a link of 11 or more characters";
  EXPECT_EQ(pkg(fir->gamePromoCurr), "com.game.gamma");
  // Alpha and beta are both excluded by now, so the rotation finds gamma again although it is
  // already the current game.
  EXPECT_EQ(pkg(fir->nextGamePromo()), "com.game.gamma") << "the clicked games are skipped";
}

TEST_F(FirHelperTest, ClicksOlderThanADayArePrunedAtStartUp) {
  settings().setString("cf_my_game_promo", kPromoList);
  // One click is 25 hours old and one is an hour old, on either side of the one-day limit. The
  // last two entries are malformed: one has no comma, the other has no number as its time.
  settings().setString("mem_game_promo_click", ";com.game.alpha," + std::to_string(kNow - 25 * kHour) +
                                                   ";com.game.beta," + std::to_string(kNow - kHour) + ";junk;x,y");
  FIRhelper* fir = makeFir();
  // Since alpha has expired the text is rebuilt from the entries still valid, which also drops the
  // malformed ones and the leading semicolon.
  EXPECT_EQ(settings().getString("mem_game_promo_click", ""), "com.game.beta," + std::to_string(kNow - kHour));
  EXPECT_EQ(pkg(fir->getGamePromo()), "com.game.alpha") << "clicked yesterday: promoted again";
  EXPECT_EQ(next(), "com.game.gamma") << "beta is still excluded";
}

TEST_F(FirHelperTest, WithoutAnExpiredClickTheClickTextIsLeftAlone) {
  // Nothing here is older than a day, so the text is not rewritten and even the malformed entry
  // stays.
  const std::string clicks = ";com.game.beta," + std::to_string(kNow - kHour) + ";junk";
  settings().setString("mem_game_promo_click", clicks);
  makeFir();
  EXPECT_EQ(settings().getString("mem_game_promo_click", ""), clicks);
}

TEST_F(FirHelperTest, AListThatCannotBeReadPromotesNothing) {
  FIRhelper* fir = makeFir();
  for (const char* list : {"", "0123456789", "{\"games\": 5, \"x\": 1}", "[1, 2, 3, 4, 5, 6]", "{not json at all}",
                           "{\"games\": [1, \"two\", null]}"}) {
    settings().setString("cf_my_game_promo", list);
    // A game once chosen is kept until cleared, so without the reset a choice from one list could
    // hide the result of the next.
    fir->gamePromoCurr.reset();
    EXPECT_EQ(fir->getGamePromo(), nullptr) << list;  // games without a "pkg" are never promoted
  }
  settings().setString("cf_my_game_promo", "0123456789");
  EXPECT_EQ(fir->nextGamePromo(), nullptr);
  fir->onClickPromoGame();  // nothing promoted: nothing to open
  EXPECT_TRUE(log.contains("mysdk: onClickPromoGame: no game promoted"));
}

TEST_F(FirHelperTest, TheUpdateCheckGates) {
  // kNow is in milliseconds, while the time of the last prompt is stored as a whole number of
  // minutes.
  const int nowMinutes = static_cast<int>(kNow / 60000);
  struct Case {
    const char* name;
    // A value of -1 means the setting is not written at all, which differs from a stored 0.
    int ver, status, verShow, memMinutesAgo;
    const char* gameid;
    const char* link;
    int shownStatus;  // 0: not shown
  };
  // The 601 and 599 minute rows lie on either side of a ten-hour pause between prompts. The pause
  // does not hold back the "never shown" row, whose last time is now but whose shown version is 0.
  // Status 2 ignores the pause: it is shown with a last time of now. In the last row a game id of
  // 3 characters and a link of 10 are both too short to offer, whereas an id of 4 is enough.
  const Case cases[] = {
      {"nothing stored", -1, -1, -1, -1, "", "", 0},
      {"older version", 100, 2, 0, 0, "", "https://example.com/u", 0},
      {"status 0", 101, 0, 0, 0, "", "https://example.com/u", 0},
      {"status 1, never shown", 101, 1, 0, 0, "", "https://example.com/u", 1},
      {"status 1, shown 601 minutes ago", 102, 1, 101, 601, "", "https://example.com/u", 1},
      {"status 1, shown 599 minutes ago", 101, 1, 101, 599, "", "https://example.com/u", 0},
      {"status 2 with a game id", 101, 2, 101, 0, "abcd", "", 2},
      {"short game id and link", 101, 2, 0, 0, "abc", "http://a.b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir caseDir;
    engine::World run{{.assetRoot = caseDir.path(), .dataDir = caseDir.path()}};
    auto& s = run.service<engine::Settings>();
    s.setString("mem_countryCode", "vn");
    s.setString("key_ads_identify", "known");
    if (c.ver >= 0) s.setInt("update_ver", c.ver);
    if (c.status >= 0) s.setInt("update_status", c.status);
    if (c.verShow >= 0) s.setInt("update_ver_show", c.verShow);
    if (c.memMinutesAgo >= 0) s.setInt("update_memtime_show", nowMinutes - c.memMinutesAgo);
    s.setString("update_gameid", c.gameid);
    s.setString("update_link", c.link);
    s.setString("update_title", "New");

    engine::Object* root = run.createObject("Sdk");
    auto* prompt = root->addComponent<vexra::sdk::UpdateGameController>();
    // The prompt is attached before FIRhelper is added and before the frame runs, so it is in
    // place whenever the check happens.
    root->addComponent<GameHelper>()->updateGameController = prompt;
    root->addComponent<FIRhelper>();
    run.frame(1.0f / 60);

    EXPECT_EQ(prompt->shownCount, c.shownStatus ? 1 : 0);
    if (c.shownStatus) {
      EXPECT_EQ(prompt->lastOffer.status, c.shownStatus);
      EXPECT_EQ(prompt->lastOffer.ver, c.ver);
      EXPECT_EQ(prompt->lastOffer.title, "New");
    }
    // Showing a status 1 offer uses it up: the status drops to 0 and the time is noted. A status 2
    // offer stays stored as it was.
    if (c.shownStatus == 1) {
      EXPECT_EQ(s.getInt("update_status", -1), 0);
      // 101 is expected for the row offering version 102 too, so this setting does not hold the
      // offered version.
      EXPECT_EQ(s.getInt("update_ver_show", -1), 101);
      EXPECT_EQ(s.getInt("update_memtime_show", -1), nowMinutes);
    } else if (c.status >= 0) {
      EXPECT_EQ(s.getInt("update_status", -1), c.status) << "left as it was";
    }
  }
}

using AnalyticCountersTest = sdk_test::SdkTestWorld;

TEST_F(AnalyticCountersTest, CountersAreStoredAndTheAttributionCallDoesNothing) {
  auto* counters = world.createObject("Analytics")->addComponent<vexra::sdk::AnalyticCommonParam>();
  EXPECT_EQ(vexra::sdk::AnalyticCommonParam::Instance(), counters);
  EXPECT_EQ(counters->countShowAdsFull(), 0);
  counters->setCountShowAdsFull(3);
  counters->setSpendMoneyBuyGun(70);
  counters->setSpendMoneyBuySkin(20);
  // The setter writes through to the settings at once; no frame or save call is needed.
  EXPECT_EQ(settings().getInt("analy_pr_countShowAdsFull", 0), 3);
  EXPECT_EQ(counters->totalSpendMoney(), 70) << "the gun spending only";

  log.clear();
  vexra::sdk::AdjustHelper::LogEvent(vexra::sdk::AdjustEventName::Show_ads, {{"where", "menu"}});
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(vexra::sdk::AdjustHelper::IsEditor());
  // Of the two tokens after the event name, the first is the one returned.
  EXPECT_EQ(vexra::sdk::MyAdjustEvent({"Show_ads", "tok-a", "tok-i"}).getEventToken(), "tok-a");
}

}  // namespace
