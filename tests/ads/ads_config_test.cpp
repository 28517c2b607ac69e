// The region configuration: step strings, intervals, configuration texts,
// stored settings round trips and the low-memory banner rule.
#include "ads/ads_test_world.h"
#include "sdk/ads/ads_config.h"

namespace {

using V = std::vector<int>;

class AdsConfigTest : public ads_test::AdsTestWorld {
 protected:
  // The default marks a key that was never written, so a test can tell it from a key stored as an
  // empty string.
  std::string stored(const char* key) { return settings().getString(key, "<absent>"); }
};

TEST_F(AdsConfigTest, StepStringsFillRotationAndFallback) {
  struct Case {
    const char* text;
    V circle, re;
  };
  // A list changes only when its own piece is present: "cir:3" leaves the fallback at 8. A piece
  // that is present replaces its whole list, so "re:y", which holds no readable number, empties
  // it.
  const Case cases[] = {
      {"cir:3#re:0", {3}, {0}},
      {"cir:3,1#re:0,10", {3, 1}, {0, 10}},
      {"#re:0", {9}, {0}},  // no rotation piece: the rotation keeps what it had
      {"re:0", {9}, {0}},
      {"cir:3", {3}, {8}},
      {"cir:1#cir:2", {2}, {8}},  // the later piece wins
      {"cir:3,x,,1#re:y", {3, 1}, {}},  // entries that are not numbers are skipped
      {"foo#re:5", {9}, {5}},
      {"", {9}, {8}},
  };
  ObjectAdsCf cf("default");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // One object serves the whole table, so both lists go back to marker values first; a 9 or 8 in
    // the result means the text did not touch that list.
    cf.fullStepShowCircle = {9};
    cf.fullStepShowRe = {8};
    cf.parSerStepFull(c.text);
    EXPECT_EQ(cf.fullStepShowCircle, c.circle);
    EXPECT_EQ(cf.fullStepShowRe, c.re);
  }
  EXPECT_TRUE(log.contains("mysdk: parSerStepFull=cir:3,x,,1#re:y"));
  EXPECT_TRUE(log.contains("mysdk: parSerStepFull skips entry=x"));

  EXPECT_EQ(ObjectAdsCf::stepToString({3}, {0}), "cir:3#re:0");
  EXPECT_EQ(ObjectAdsCf::stepToString({3, 1}, {}), "cir:3,1");
  EXPECT_EQ(ObjectAdsCf::stepToString({}, {0}), "re:0");
  EXPECT_EQ(ObjectAdsCf::stepToString({}, {}), "");
}

TEST_F(AdsConfigTest, LoadingAndSavingRoundTrip) {
  settings().setString("cf_step_full", "cir:3");
  settings().setString("cf_step_banner", "");
  settings().setString("cf_step_gift", "re:1,2");
  settings().setString("cf_step_native", "0,x,10");
  settings().setString("cf_fullNumover", "2,10,2;11,100,3");
  settings().setInt("cf_fullTotalOfday", 7);
  // The constructor reads the settings, so the strings above have to be stored before this line.
  ObjectAdsCf cf("default");
  EXPECT_EQ(cf.fullStepShowRe, V{}) << "cir:3 alone leaves the fallback empty";
  EXPECT_EQ(cf.bnStepShowCircle, V{3}) << "an empty banner string gives the default";
  EXPECT_EQ(cf.bnStepShowRe, V{0});
  EXPECT_EQ(cf.nativeStepShow, (V{0, 10}));
  EXPECT_EQ(cf.giftTotalOfday, 200);
  EXPECT_EQ(cf.fullTotalOfday, 7);
  ASSERT_EQ(cf.listIntervalShow.size(), 2u);

  // Changed after the object has loaded: if saving wrote the two emptied gift lists, this text
  // would be gone.
  settings().setString("cf_step_gift", "unchanged");
  cf.giftStepShowCircle.clear();
  cf.giftStepShowRe.clear();
  cf.saveAllConfig();
  EXPECT_EQ(stored("cf_step_full"), "cir:3");
  EXPECT_EQ(stored("cf_step_banner"), "cir:3#re:0");
  EXPECT_EQ(stored("cf_step_gift"), "unchanged") << "two empty lists write nothing";
  EXPECT_EQ(stored("cf_fullNumover"), "2,10,2;11,100,3");
  // Nothing was stored under this key, so 30000 is the default written out by the save; a missing
  // write would give 0 here.
  EXPECT_EQ(settings().getInt("cf_fullDeltatime", 0), 30000);
  EXPECT_EQ(settings().getInt("cf_wait_splash", 0), 6);
  EXPECT_EQ(stored("cf_step_native"), "0,x,10") << "never written";
  EXPECT_EQ(stored("cf_countrycode"), "<absent>");
}

TEST_F(AdsConfigTest, LowMemoryDevicesGetTheAdMobBannerAlone) {
  settings().setString("cf_step_banner", "cir:3,1#re:0");
  for (const long long mb : {2999LL, 3000LL}) {
    SCOPED_TRACE(mb);
    // Set before the object is built, because construction reads the memory size. The two sizes
    // stand on either side of the limit: 2999 gets the static banner, 3000 keeps the stored steps.
    AdsDevice::memoryOverride = [mb] { return mb; };
    log.clear();
    ObjectAdsCf cf("default");
    EXPECT_TRUE(log.contains("mysdk: systemMemorySize=" + std::to_string(mb)));
    if (mb < 3000) {
      EXPECT_EQ(cf.bnStepShowCircle, V{0});
      EXPECT_EQ(cf.bnStepShowRe, V{}) << "the fallback keeps its (empty) content";
      EXPECT_TRUE(log.contains("mysdk: Android changeTypeBanner to static banner"));
      EXPECT_TRUE(log.contains("mysdk: parSerStepBN=cir:0"));
    } else {
      EXPECT_EQ(cf.bnStepShowCircle, (V{3, 1}));
      EXPECT_EQ(cf.bnStepShowRe, V{0});
    }
  }
}

TEST_F(AdsConfigTest, IntervalsRejectWhatDoesNotRead) {
  struct Case {
    const char* text;
    size_t kept;
  };
  // An entry needs exactly three numbers, a start below its end and a last number that is not
  // negative, so "10,10,2" and "2,10,-1" fail. An empty entry between semicolons is dropped
  // without harming its neighbours.
  const Case cases[] = {
      {"2,10,2;11,100,3", 2}, {"10,10,2", 0}, {"2,10,-1", 0}, {"2,10", 0},
      {"a,10,2", 0},          {"2,10,2;;5,9,1", 2}, {"2,10,2,4", 0}, {"", 0},
  };
  ObjectAdsCf cf("default");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cf.parserIntervalnumoverfull(c.text);
    EXPECT_EQ(cf.listIntervalShow.size(), c.kept);
  }
  cf.parserIntervalnumoverfull("2,10,2;11,100,3");
  EXPECT_EQ(cf.listIntervalShow[1].startlevel, 11);
  EXPECT_EQ(cf.listIntervalShow[1].endLevel, 100);
  EXPECT_EQ(cf.listIntervalShow[1].deltal4Show, 3);
  EXPECT_EQ(cf.listIntervaltoString(), "2,10,2;11,100,3");
}

TEST_F(AdsConfigTest, ConfigurationTexts) {
  ObjectAdsCf cf("default");
  // "&" separates the fields, and only the first colon ends a name, since the step value holds
  // colons of its own. "del" is in seconds, so 45 is kept as 45000 ms; the unknown "zz" is
  // ignored.
  cf.parConfigFull("to:10&lv:3&ov:2,10,2;11,100,3&del:45&step:cir:3,1#re:0&typestart:4&zz:1");
  EXPECT_EQ(cf.fullTotalOfday, 10);
  EXPECT_EQ(cf.fullLevelStart, 3);
  EXPECT_EQ(cf.listIntervalShow.size(), 2u);
  EXPECT_EQ(cf.fullDeltatime, 45000);
  EXPECT_EQ(cf.typeLoadStart, 4);
  EXPECT_EQ(cf.fullStepShowCircle, (V{3, 1}));
  EXPECT_EQ(cf.fullStepShowRe, V{0});

  // Runs on the values left by the first text. 9999999 s would be 9999999000 ms, beyond the
  // 2147483647 that a 32-bit int can hold.
  cf.parConfigFull("to:abc&del:9999999&lv:");
  EXPECT_EQ(cf.fullTotalOfday, 10) << "a number that does not read changes nothing";
  EXPECT_EQ(cf.fullDeltatime, 45000) << "seconds that overflow as milliseconds are refused";
  EXPECT_EQ(cf.fullLevelStart, 3);
  EXPECT_TRUE(log.contains("mysdk: parConfigFull skips value=abc"));

  cf.parConfigGift("to:5&del:30&step:re:10");
  EXPECT_EQ(cf.giftTotalOfday, 5);
  EXPECT_EQ(cf.giftDeltatime, 30000);
  EXPECT_EQ(cf.giftStepShowRe, V{10});
}

}  // namespace
