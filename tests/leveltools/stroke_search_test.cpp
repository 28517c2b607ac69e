// The search against a judge of our own making, whose outcome depends only
// on where the stroke is: it has to climb the survival score to a win, keep
// searching for one that wins shifted and on every screen, repeat itself for
// a seed, and give up at the budget when nothing wins.
#include <gtest/gtest.h>

#include <cmath>

#include "leveltools/drawn_stroke.h"
#include "leveltools/stroke_search.h"

namespace {

// Where the design screen's pixel (360, 800) lands on level 1's drawing
// plane, and about how many world units a design pixel is there.
const engine::Vec2 kSpot{0, -0.93f};
constexpr float kUnitsPerPixel = 1 / 83.1f;

// Wins when the stroke's middle sample is within `radius` world units of a
// spot (and, if asked, loses on every screen of another width); otherwise the
// character survives longer the closer it is.
class SpotJudge : public leveltools::AttemptJudge {
 public:
  SpotJudge(engine::Vec2 spot, float radius, int loseOnWidth = 0)
      : spot_(spot), radius_(radius), loseOnWidth_(loseOnWidth) {}
  std::vector<AttemptReport> judge(const std::vector<AttemptSetup>& setups) override {
    std::vector<AttemptReport> out;
    for (const auto& s : setups) {
      ++played;
      EXPECT_EQ(s.stroke->version, engine::StrokeFile::kWorldUnits);
      const auto& points = s.stroke->points;
      const float d = glm::distance(points[points.size() / 2], spot_) / kUnitsPerPixel;
      AttemptReport r;
      const double release = leveltools::releaseTime(*s.stroke);
      if (d < radius_ / kUnitsPerPixel && s.screenWidth != loseOnWidth_) {
        r.result = AttemptResult::Win;
        r.time = release + 3.5;
      } else {
        r.result = AttemptResult::Lose;
        r.time = release + 3.0 * std::exp(-d / 150.0);
      }
      out.push_back(r);
    }
    return out;
  }
  bool stopRequested() const override { return false; }
  int played = 0;

 private:
  engine::Vec2 spot_;
  float radius_;
  int loseOnWidth_;
};

class FaultyJudge : public leveltools::AttemptJudge {
 public:
  std::vector<AttemptReport> judge(const std::vector<AttemptSetup>& setups) override {
    std::vector<AttemptReport> out(setups.size());
    for (auto& r : out) r.assetErrors.push_back("scenes/Game.json: broken");
    return out;
  }
  bool stopRequested() const override { return false; }
};

leveltools::SearchSettings settings(uint64_t seed, double budget = 30) {
  leveltools::SearchSettings s;
  s.level = 1;
  s.assetRoot = DRAWGUARD_ASSET_DIR;
  s.seed = seed;
  s.budgetSeconds = budget;
  return s;
}

TEST(StrokeSearch, ClimbsToARobustWinAndRepeatsItselfForASeed) {
  SpotJudge judge(kSpot, 30 * kUnitsPerPixel);
  const auto a = leveltools::searchWinningStroke(settings(5), judge);
  ASSERT_TRUE(a.solved) << a.attempts << " attempts, best survival " << a.bestSurvival;
  EXPECT_TRUE(a.robust);
  EXPECT_EQ(a.shiftsWon, a.shiftsTried);
  EXPECT_TRUE(a.screensTried);
  EXPECT_TRUE(a.screensLost.empty());
  EXPECT_EQ(a.attempts, judge.played);
  EXPECT_GT(a.attemptsToFirstWin, 0);
  EXPECT_LE(a.attemptsToFirstWin, a.attempts);
  const auto& points = a.stroke.points;
  EXPECT_LT(glm::distance(points[points.size() / 2], kSpot), (30 - leveltools::kShiftPixels) * kUnitsPerPixel);

  SpotJudge again(kSpot, 30 * kUnitsPerPixel);
  const auto b = leveltools::searchWinningStroke(settings(5), again);
  EXPECT_EQ(b.attempts, a.attempts);
  EXPECT_EQ(b.stroke.points, a.stroke.points);
}

TEST(StrokeSearch, AWinThatLosesOnAnotherScreenIsNotRobust) {
  SpotJudge judge(kSpot, 30 * kUnitsPerPixel, 1080);
  const auto r = leveltools::searchWinningStroke(settings(5, 2), judge);
  ASSERT_TRUE(r.solved);
  EXPECT_FALSE(r.robust);
  EXPECT_EQ(r.shiftsWon, r.shiftsTried);
  EXPECT_EQ(r.screensLost, std::vector<std::string>{"1080x2340"});
}

TEST(StrokeSearch, StopsAtTheFirstWinWhenRobustnessIsNotAsked) {
  SpotJudge judge(kSpot, 30 * kUnitsPerPixel);
  auto s = settings(5);
  s.untilRobust = false;
  const auto r = leveltools::searchWinningStroke(s, judge);
  ASSERT_TRUE(r.solved);
  EXPECT_EQ(r.shiftsTried, 0);
  EXPECT_LT(r.attempts - r.attemptsToFirstWin, 32) << "at most the rest of the batch of the first win";
}

TEST(StrokeSearch, GivesUpAtTheBudgetWhenNothingWins) {
  SpotJudge judge({-5000, -5000}, 0.01f);  // off the screen: never
  const auto r = leveltools::searchWinningStroke(settings(1, 0.3), judge);
  EXPECT_FALSE(r.solved);
  EXPECT_GT(r.attempts, 0);
  EXPECT_GE(r.wallSeconds, 0.3);
  EXPECT_EQ(r.attemptsToFirstWin, 0);
}

TEST(StrokeSearch, ALevelThatCannotBePlayedIsAFaultNotAnEndlessSearch) {
  FaultyJudge faulty;
  const auto r = leveltools::searchWinningStroke(settings(1, 30), faulty);
  EXPECT_FALSE(r.solved);
  EXPECT_NE(r.fault.find("broken"), std::string::npos);
  EXPECT_LT(r.wallSeconds, 5);

  SpotJudge judge(kSpot, 30 * kUnitsPerPixel);
  auto missing = settings(1);
  missing.level = 999;
  const auto m = leveltools::searchWinningStroke(missing, judge);
  EXPECT_NE(m.fault.find("Level 999.json"), std::string::npos) << m.fault;
  EXPECT_EQ(judge.played, 0);
}

}  // namespace
