// The waterfall every format shares: the order of load attempts under both
// walks, and a list rebuilt shorter while a load is in flight.
#include "ads/ads_test_world.h"
#include "sdk/ads/ad_waterfall.h"

namespace {

using ads_test::ScriptedAd;
using Walk = AdWaterfall::Walk;

class AdWaterfallTest : public ads_test::AdsTestWorld {
 protected:
  AdWaterfallTest() {
    for (const char* tag : {"A", "B", "C", "D"}) registry[static_cast<int>(registry.size())] = makeAd(tag, 0);
  }
  // The tags of a whole load, attempt by attempt ("-" for an attempt with no adapter).
  static std::vector<std::string> drain(AdWaterfall& waterfall) {
    std::vector<std::string> tags;
    while (waterfall.loadsLeft > 0) {
      AdsBase* ad = waterfall.nextCandidate().get();
      tags.push_back(ad ? ad->getname() : "-");
    }
    return tags;
  }
  std::map<int, engine::Ref<AdsBase>> registry;  // keys 0..3: A..D
};

TEST_F(AdWaterfallTest, LoadsWalkTheRotationFromTheNextToShowThenTheFallback) {
  for (const Walk walk : {Walk::OwnCursor, Walk::ShowPosition}) {
    SCOPED_TRACE(static_cast<int>(walk));
    AdWaterfall waterfall(walk);
    waterfall.build(registry, {0, 1, 2, 9}, {3, 0});  // 9: not registered, skipped
    waterfall.showPosition = 1;
    waterfall.startLoad();
    EXPECT_EQ(drain(waterfall), (std::vector<std::string>{"B", "C", "A", "D", "A"}));
    EXPECT_EQ(waterfall.showPosition, 1) << "after once round the rotation";
  }
  AdWaterfall banner(Walk::ShowPosition);
  banner.build(registry, {0, 1, 2}, {});
  banner.startLoad();
  banner.nextCandidate();
  EXPECT_EQ(banner.showPosition, 1) << "a banner attempt moves the next-to-show position";
  AdWaterfall full(Walk::OwnCursor);
  full.build(registry, {0, 1, 2}, {});
  full.startLoad();
  full.nextCandidate();
  EXPECT_EQ(full.showPosition, 0) << "an interstitial load leaves it";

  AdWaterfall noRotation(Walk::OwnCursor);
  noRotation.build(registry, {}, {2});
  noRotation.startLoad();
  EXPECT_EQ(drain(noRotation), std::vector<std::string>{"C"}) << "straight to the fallback";
}

TEST_F(AdWaterfallTest, AListRebuiltShorterDuringALoad) {
  for (const Walk walk : {Walk::OwnCursor, Walk::ShowPosition}) {
    SCOPED_TRACE(static_cast<int>(walk));
    AdWaterfall waterfall(walk);
    waterfall.build(registry, {0}, {1, 2, 3});
    waterfall.startLoad();
    for (const char* tag : {"A", "B", "C"}) ASSERT_EQ(waterfall.nextCandidate()->getname(), tag);
    waterfall.build(registry, {0}, {3});  // a new region's lists while the load waits for C
    const std::string last = walk == Walk::OwnCursor ? "-"   // the position is past the end: no adapter
                                                     : "D";  // past the end reads as the first
    EXPECT_EQ(drain(waterfall), std::vector<std::string>{last});
  }
}

TEST_F(AdWaterfallTest, NextLoadableSkipsAdaptersGoneSinceTheListWasBuilt) {
  AdWaterfall waterfall(Walk::OwnCursor);
  waterfall.build(registry, {0, 1}, {2});
  world.destroyImmediate(&registry[1]->object());
  waterfall.startLoad();
  EXPECT_EQ(waterfall.nextLoadable()->getname(), "A");
  EXPECT_EQ(waterfall.nextLoadable()->getname(), "C");
  EXPECT_EQ(waterfall.nextLoadable(), nullptr);
}

}  // namespace
