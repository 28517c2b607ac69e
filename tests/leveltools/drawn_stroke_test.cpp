// Candidate strokes look like hand input inside the drawable area, and the
// family of plausible strokes is the same for the same seed.
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/window/stroke_recorder.h"
#include "leveltools/drawn_stroke.h"
#include "leveltools/stroke_family.h"
#include "leveltools/win_share.h"

namespace {

using leveltools::kDrawArea;

// Checks the strokes that the level tools generate, from control points to sampled points to the
// text of a stroke file. Fixed shapes test the sampling and its limits, while seeded random
// generators supply many plausible strokes for the area, round trip and repeatability checks. The
// last test covers the interval put around a win share.
bool inside(engine::Vec2 p) {
  return p.x >= kDrawArea.left && p.x <= kDrawArea.right && p.y >= kDrawArea.top && p.y <= kDrawArea.bottom;
}

TEST(DrawnStroke, IsSampledEvenlyAlongThePathThroughEveryControlPoint) {
  leveltools::StrokeShape line;
  line.controls = {engine::Vec2{200, 700}, {300, 700}, {400, 700}, {500, 700}};
  const engine::StrokeFile s = leveltools::toStrokeFile(line);
  ASSERT_EQ(s.points.size(), 13u);  // 300 pixels at 25 a step
  for (size_t i = 1; i < s.points.size(); ++i) {
    EXPECT_NEAR(glm::distance(s.points[i - 1], s.points[i]), leveltools::kSampleSpacing, 0.5f);
    EXPECT_NEAR(s.points[i].y, 700, 0.01f);
  }
  // The start delay, twelve intervals between thirteen points, and the hold at the end: 0.5 + 0.48
  // + 0.05 = 1.03 seconds.
  EXPECT_NEAR(leveltools::releaseTime(s), 0.5 + 12 * 0.04 + 0.05, 1e-9);

  leveltools::StrokeShape bent;
  bent.controls = {engine::Vec2{200, 700}, {300, 500}, {400, 700}, {500, 500}};
  const engine::StrokeFile b = leveltools::toStrokeFile(bent);
  float nearest = 1e9f;
  for (auto p : b.points) nearest = std::min(nearest, glm::distance(p, engine::Vec2{300, 500}));
  // Samples lie one spacing apart along the path, so a point on the path is at most half a spacing
  // from the nearest one.
  EXPECT_LT(nearest, leveltools::kSampleSpacing / 2) << "the path passes through its controls";
}

TEST(DrawnStroke, IsJudgedWithExactlyThePointsItsFileReplays) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 50; ++i) {
    const engine::StrokeFile s = leveltools::toStrokeFile(leveltools::plausibleStroke(rng));
    const engine::StrokeFile back = engine::parseStrokeFile(engine::strokeFileText(s), "stroke");
    // Compared without a tolerance: the text must keep every digit, or the replayed stroke would
    // differ from the one that was judged.
    ASSERT_EQ(back.points, s.points);
    EXPECT_EQ(back.interval, s.interval);
    EXPECT_EQ(back.start, s.start);
    EXPECT_EQ(back.hold, s.hold);
  }
}

TEST(DrawnStroke, StaysInsideTheDrawableAreaAndShort) {
  leveltools::StrokeShape wild;
  // Every control lies outside the area and the path is far too long, so both the bounds and the
  // cap on samples come into play.
  wild.controls = {engine::Vec2{-500, -300}, {2000, 100}, {-100, 3000}, {900, 1500}};
  const engine::StrokeFile s = leveltools::toStrokeFile(wild);
  EXPECT_EQ(static_cast<int>(s.points.size()), leveltools::kMaxSamples);
  for (auto p : s.points) EXPECT_TRUE(inside(p)) << p.x << "," << p.y;
}

TEST(StrokeFamily, EveryKindFitsTheAreaAndTheSameSeedGivesTheSameStrokes) {
  using leveltools::StrokeKind;
  for (StrokeKind kind : {StrokeKind::Line, StrokeKind::Arc, StrokeKind::Dome, StrokeKind::Hook, StrokeKind::Wall,
                          StrokeKind::Bridge}) {
    // Seeded anew for each kind, so the strokes of one kind do not depend on how many numbers
    // another has drawn.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200; ++i) {
      const auto shape = leveltools::plausibleStroke(kind, rng);
      for (auto c : shape.controls) ASSERT_TRUE(inside(c)) << static_cast<int>(kind) << ": " << c.x << "," << c.y;
      ASSERT_GE(leveltools::toStrokeFile(shape).points.size(), 3u);
    }
  }
  // Two generators share a seed and must agree on every control, draw after draw. The third has
  // another seed.
  std::mt19937_64 a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 20; ++i) {
    const auto sa = leveltools::plausibleStroke(a), sb = leveltools::plausibleStroke(b);
    const auto sc = leveltools::plausibleStroke(c);
    for (int k = 0; k < leveltools::StrokeShape::kControls; ++k) {
      EXPECT_EQ(sa.controls[k], sb.controls[k]);
      // One differing control in all twenty strokes is enough, since single values may coincide.
      differs = differs || sa.controls[k] != sc.controls[k];
    }
  }
  EXPECT_TRUE(differs);
}

TEST(WinShare, WilsonIntervalIsHonestAtTheEnds) {
  struct Case {
    int wins, samples;
    double share, low, high;
  };
  // With no wins in 10 the upper end is z² / (n + z²), and z = 1.96 gives 3.84 / 13.84 = 0.2775.
  // Ten wins in 10 mirror this, with a lower end of 0.7225, so a small sample never claims
  // certainty.
  for (const Case& c : {Case{0, 10, 0, 0, 0.2775}, Case{10, 10, 1, 0.7225, 1}, Case{50, 100, 0.5, 0.4038, 0.5962},
                        Case{1, 1000, 0.001, 0.0002, 0.0057}}) {
    const auto w = leveltools::winShare(c.wins, c.samples);
    EXPECT_DOUBLE_EQ(w.share, c.share);
    EXPECT_NEAR(w.low, c.low, 1e-3) << c.wins << "/" << c.samples;
    EXPECT_NEAR(w.high, c.high, 1e-3) << c.wins << "/" << c.samples;
  }
}

}  // namespace
