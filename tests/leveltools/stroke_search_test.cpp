// The search against a judge of our own making, whose outcome depends only
// on where the stroke is: it has to climb the survival score to a win, keep
// searching for a robust one, repeat itself for a seed, and give up at the
// budget when nothing wins.
#include <gtest/gtest.h>

#include <cmath>

#include "leveltools/drawn_stroke.h"
#include "leveltools/stroke_search.h"

namespace {

// Wins when the stroke's middle sample is within `radius` pixels of a spot;
// otherwise the character survives longer the closer it is.
class SpotJudge : public leveltools::AttemptJudge {
 public:
  SpotJudge(engine::Vec2 spot, float radius) : spot_(spot), radius_(radius) {}
  std::vector<AttemptReport> judge(const std::vector<AttemptSetup>& setups) override {
    std::vector<AttemptReport> out;
    for (const auto& s : setups) {
      ++played;
      const auto& points = s.stroke->points;
      const float d = glm::distance(points[points.size() / 2], spot_);
      AttemptReport r;
      const double release = leveltools::releaseTime(*s.stroke);
      if (d < radius_) {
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
  SpotJudge judge({360, 800}, 30);
  const auto a = leveltools::searchWinningStroke(settings(5), judge);
  ASSERT_TRUE(a.solved) << a.attempts << " attempts, best survival " << a.bestSurvival;
  EXPECT_TRUE(a.robust);
  EXPECT_EQ(a.shiftsWon, a.shiftsTried);
  EXPECT_EQ(a.attempts, judge.played);
  EXPECT_GT(a.attemptsToFirstWin, 0);
  EXPECT_LE(a.attemptsToFirstWin, a.attempts);
  const auto& points = a.stroke.points;
  EXPECT_LT(glm::distance(points[points.size() / 2], engine::Vec2{360, 800}), 30 - leveltools::kShiftPixels);

  SpotJudge again({360, 800}, 30);
  const auto b = leveltools::searchWinningStroke(settings(5), again);
  EXPECT_EQ(b.attempts, a.attempts);
  EXPECT_EQ(b.stroke.points, a.stroke.points);
}

TEST(StrokeSearch, StopsAtTheFirstWinWhenRobustnessIsNotAsked) {
  SpotJudge judge({360, 800}, 30);
  auto s = settings(5);
  s.untilRobust = false;
  const auto r = leveltools::searchWinningStroke(s, judge);
  ASSERT_TRUE(r.solved);
  EXPECT_EQ(r.shiftsTried, 0);
  EXPECT_LT(r.attempts - r.attemptsToFirstWin, 32) << "at most the rest of the batch of the first win";
}

TEST(StrokeSearch, GivesUpAtTheBudgetWhenNothingWins) {
  SpotJudge judge({-5000, -5000}, 1);  // off the screen: never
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

  SpotJudge judge({360, 800}, 30);
  auto missing = settings(1);
  missing.level = 999;
  const auto m = leveltools::searchWinningStroke(missing, judge);
  EXPECT_NE(m.fault.find("Level 999.json"), std::string::npos) << m.fault;
  EXPECT_EQ(judge.played, 0);
}

}  // namespace
