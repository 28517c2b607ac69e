// The stroke input, driven through the real input path: when a stroke begins,
// when samples are taken, and what release does.
#include <gmock/gmock.h>

#include "draw_test_world.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using ::testing::ElementsAreArray;

class DrawInputTest : public DrawTestWorld {
 protected:
  // CountingHazard raises this counter in Action, so a value above zero means that the level has
  // started its hazards.
  bool hazardsStarted() const { return hazard->actions > 0; }
};

TEST_F(DrawInputTest, OnlyOneFingerIsReportedOnceTheControllerRuns) {
  // The fixture's constructor has already run one frame, so the controller has started by the time
  // this is read.
  EXPECT_FALSE(input().multiTouchEnabled);
}

struct BeginCase {
  const char* name;
  // A plain function pointer, so each case's lambda captures nothing and reaches the scene through
  // the fixture it is given. That is why the fixture's helpers are public.
  void (*touchDown)(DrawInputTest&);
  bool begins;
};

class DrawBeginTest : public DrawInputTest, public ::testing::WithParamInterface<BeginCase> {};

// One frame is enough here: holding starts in the frame of the press, while the first sample still
// has to wait for the delay.
TEST_P(DrawBeginTest, AStrokeBeginsOnlyFromALoneFirstTouchOffTheInterface) {
  GetParam().touchDown(*this);
  frame();
  EXPECT_EQ(draw->isHoldMouse, GetParam().begins);
  EXPECT_EQ(menu->activeSelf(), !GetParam().begins) << "the menu hides when the stroke begins";
}

INSTANTIATE_TEST_SUITE_P(
    Touches, DrawBeginTest,
    ::testing::Values(
        BeginCase{"LoneTouchOnThePlane", [](DrawInputTest& t) { t.press(1, 1); }, true},
        BeginCase{"TouchOnAButton",
                  [](DrawInputTest& t) {
                    const Vec2 button = t.pixel(1, 1);
                    // The button's pixel is captured by value because the input keeps this
                    // callback after the lambda that set it has returned. The press lands exactly
                    // on that pixel, at distance 0 and so within the radius of 20.
                    t.input().pointerOverInterface = [button](Vec2 p) { return glm::distance(p, button) < 20; };
                    t.press(1, 1);
                  },
                  false},
        BeginCase{"AnotherFingerAlreadyDown",
                  [](DrawInputTest& t) {
                    t.input().touch(1, TouchPhase::Began, t.pixel(2, 2));
                    // This frame makes the other finger's touch older than the press that follows,
                    // which sets the case apart from two touches arriving together.
                    t.frame();
                    t.press(1, 1);
                  },
                  false},
        BeginCase{"TwoFingersInOneFrameWhileSeveralAreReported",
                  [](DrawInputTest& t) {
                    // Reporting of several touches is off once the controller runs, so it is
                    // turned on again to let both fingers arrive in the same frame.
                    t.input().multiTouchEnabled = true;
                    t.press(1, 1);
                    t.input().touch(1, TouchPhase::Began, t.pixel(2, 2));
                  },
                  false}),
    [](const ::testing::TestParamInfo<BeginCase>& info) { return std::string(info.param.name); });

TEST_F(DrawInputTest, AQuickTapTakesNoSampleStartsNothingAndAllowsANewStroke) {
  press(1, 1);
  // One frame lasts about 0.017 s, short of the 0.05 s sampling delay, so the release comes before
  // any sample.
  frame();
  release(1, 1);
  frame();
  EXPECT_EQ(samples(), 0);
  EXPECT_FALSE(draw->isHoldMouse);
  EXPECT_TRUE(draw->isFirstTouch);
  // The menu gave way to the play screen when the stroke began, and an empty stroke does not bring
  // it back, although the game state stays DRAW.
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(play->activeSelf());
  EXPECT_EQ(master->gameState, GameState::DRAW);
  EXPECT_FALSE(hazardsStarted());
  EXPECT_TRUE(body->isKinematic());

  press(2, 2);
  // Five frames make about 0.083 s, enough for one sample. It also shows that the tap left no
  // state behind that would stop a second attempt.
  frames(5);
  EXPECT_TRUE(draw->isHoldMouse);
  EXPECT_EQ(samples(), 1);
}

TEST_F(DrawInputTest, HoldingStillTakesOneSampleAndItsReleaseStartsTheLevel) {
  press(1, 1);
  // A whole second leaves time for many samples, so it is the missing movement, not the delay,
  // that keeps the count at one.
  frames(60);
  EXPECT_EQ(samples(), 1);
  release(1, 1);
  frame();
  EXPECT_THAT(draw->trianglesRenderer, ElementsAreArray({0, 1, 2, 2, 1, 3, 0, 2, 1, 1, 2, 3}));
  // Boxes and the mirror come with segments, and a single sample has none.
  EXPECT_TRUE(draw->object().children().empty());
  EXPECT_FALSE(draw->isFirstTouch);
  EXPECT_EQ(master->gameState, GameState::ACTION);
  EXPECT_EQ(hazard->actions, 1);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());

  // The one stroke is drawn: a new touch draws nothing.
  press(3, 3);
  // Ten frames are well past the sampling delay, so a stroke that was allowed to begin would show
  // up as a new sample.
  frames(10);
  EXPECT_EQ(samples(), 1);
  EXPECT_EQ(hazard->actions, 1);
}

TEST_F(DrawInputTest, TheFirstSampleIsWhereTheFingerIsOnceTheDelayHasPassed) {
  press(1, 1);
  // Two frames make about 0.033 s, below the delay of 0.05 s. The three after the move bring the
  // total to about 0.083 s, so the sample falls after the finger has left (1, 1).
  frames(2);
  EXPECT_EQ(samples(), 0);
  moveTo(2, 3);
  frames(3);
  ASSERT_EQ(samples(), 1);
  EXPECT_NEAR(draw->lastPosition.x, 2, 1e-3f);
  EXPECT_NEAR(draw->lastPosition.y, 3, 1e-3f);
}

// Each pair holds the distance between two points along x and the number of samples expected from
// them.
class DrawSpacingTest : public DrawInputTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(DrawSpacingTest, ASampleNeedsMoreThanAFifthOfAUnitFromTheLast) {
  const auto [step, expected] = GetParam();
  // The finger rests five frames on each point, so the delay has passed at both and only the
  // distance decides: 0.15 is dropped, 0.3 is kept.
  drawThrough({{1, 1}, {1 + step, 1}});
  EXPECT_EQ(samples(), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, DrawSpacingTest,
                         ::testing::Values(std::pair{0.15f, 1}, std::pair{0.3f, 2}));

TEST_F(DrawInputTest, AStrokeAlongXReleasedOnThePlaneIsClosed) {
  drawThrough({{0, 0}, {1, 0}, {2, 0}});
  release(2, 0);
  frame();
  EXPECT_EQ(samples(), 3);
  // 6 indices for the start cap, 24 for each of the two segments and 6 for the end cap: 6 + 48 + 6
  // = 60.
  EXPECT_EQ(draw->trianglesRenderer.size(), 60u);
  EXPECT_EQ(draw->object().children().size(), 3u);  // two boxes and the mirror
  EXPECT_EQ(master->gameState, GameState::ACTION);
}

TEST_F(DrawInputTest, ReleasedOffThePlaneTheStrokeHasNoEndCap) {
  drawThrough({{3, 0}, {4, 0}});
  moveTo(6, 0);  // onto the cover
  // The controller needs to see the pointer off the plane before the release, because whether the
  // stroke may be closed is tracked frame by frame.
  frames(2);
  release(6, 0);
  frame();
  EXPECT_EQ(samples(), 2);
  // 6 for the start cap and 24 for the one segment; the 6 of an end cap are absent.
  EXPECT_EQ(draw->trianglesRenderer.size(), 30u);
  EXPECT_EQ(master->gameState, GameState::ACTION);
}

// Each pair holds the x at which the finger returns to the plane and whether the stroke goes on
// from there.
class DrawResumeTest : public DrawInputTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(DrawResumeTest, AfterLeavingThePlaneTheStrokeResumesOnlyNearWhereItLeft) {
  const auto [backAt, resumes] = GetParam();
  drawThrough({{3, 0}, {4, 0}});
  ASSERT_EQ(samples(), 2);
  moveTo(6, 0);  // onto the cover
  frames(5);
  EXPECT_FALSE(draw->canDraw);
  EXPECT_FALSE(draw->canCreateLastDraw);
  EXPECT_EQ(samples(), 2);
  moveTo(backAt, 0);
  frames(10);
  EXPECT_EQ(samples(), resumes ? 3 : 2);
  // Two flags change separately: at x = 4.7 the finger is on the plane again, since the cover
  // starts at x = 5, yet canDraw stays false while canCreateLastDraw turns true.
  EXPECT_EQ(draw->canDraw, resumes);
  EXPECT_TRUE(draw->canCreateLastDraw) << "back on the plane, the stroke may be closed";
}

// 0.7 and 0.4 units from the last sample at x = 4.
INSTANTIATE_TEST_SUITE_P(ComingBack, DrawResumeTest,
                         ::testing::Values(std::pair{4.7f, false}, std::pair{4.4f, true}));

TEST_F(DrawInputTest, AnObstructionOnTheBlockingLayersIsNamedAndNotCrossed) {
  drawThrough({{-1, 0}, {-2, 0}});
  ASSERT_EQ(samples(), 2);
  // Drops earlier lines so that the count below covers just the six blocked frames.
  log.clear();
  const float timer = draw->timer;
  moveTo(-4, 0);  // the wall stands at x = -3
  frames(6);
  EXPECT_EQ(samples(), 2);
  EXPECT_EQ(log.count("Wall"), 6) << "one line per frame while blocked";
  EXPECT_EQ(draw->timer, timer) << "the sampling timer waits while blocked";

  moveTo(-2.5f, 0);  // back on this side of the wall
  frames(5);
  // At x = -2.5 the finger is 0.5 from the last sample at -2, more than the minimum spacing, and
  // the wall's near face at -2.9 is not between them.
  EXPECT_EQ(samples(), 3);
}

TEST_F(DrawInputTest, TheFirstSampleIsNeverBlocked) {
  // The segment from the origin (the last position before any sample) to the
  // finger crosses the wall, but a stroke without samples has nothing to cross from.
  press(-4, 0);
  frames(5);
  EXPECT_EQ(samples(), 1);
  EXPECT_EQ(log.count("Wall"), 0);
}

TEST_F(DrawInputTest, AnOpenShopSuspendsDrawingAndTheWinFreeze) {
  draw->isShoping = true;
  press(1, 1);
  frames(10);
  EXPECT_FALSE(draw->isHoldMouse);
  EXPECT_EQ(samples(), 0);
  EXPECT_TRUE(menu->activeSelf());

  // A won level freezes the falling drawing, but not while the shop is open.
  release(1, 1);
  frame();
  // No stroke was drawn, so the level never started; the won state and the falling body are set by
  // hand.
  master->gameState = GameState::COMPLETE;
  master->isWin = true;
  body->setKinematic(false);
  frame();
  EXPECT_FALSE(body->isKinematic());
  draw->isShoping = false;
  // Closing the shop is the only change since the previous check, so the freeze in this frame must
  // come from the shop flag.
  frame();
  EXPECT_TRUE(body->isKinematic());
}

}  // namespace
