// Tweens: stepping and exact completion, delays, fades, moves, easing
// curves, and tweens ending silently with their owners.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Steps a whole world by hand at a fixed 60 frames a second, so results depend on how many frames
// ran and not on real time. The tests make tweens through the world's service, run frames up to
// the moment of interest, then check what the callbacks recorded or where the target stands.
// Seconds turn into frame counts at 60 to one, so 0.75 s is 45 frames. The ease curves are tested
// on their own, without a world.
constexpr float kFrame = 1.0f / 60.0f;

// Runs an action from its first onFrame, as game code making tweens does.
class OnFirstFrame : public Component {
 public:
  std::function<void()> action;
  void onFrame() override {
    // The callable is moved to a local before it runs. A moved-from std::function is left in an
    // unspecified state, so the reset below is what keeps a later frame from running it again.
    if (auto a = std::move(action)) a();
    action = nullptr;
  }
};

// Member order matters: world is built from dir's path and tweens and owner come from world, so
// each must follow what it uses. Destruction runs in reverse, so the world goes before its
// directory.
class TweenTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  World world{{.dataDir = dir.path()}};
  Tweens& tweens = world.service<Tweens>();
  Object* owner = world.createObject("Owner");

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }
};

TEST_F(TweenTest, IntStepsEndExactlyOnTheTargetWithOneCompletion) {
  std::vector<int> values;
  std::vector<double> times;
  int completions = 0;
  double start = -1, completedAt = -1;
  owner->addComponent<OnFirstFrame>()->action = [&] {
    start = world.clock().time;
    tweens.intValue(*owner, 80, 100, 1.0f)
        .onUpdate([&](int v) { values.push_back(v); times.push_back(world.clock().time); })
        .onComplete([&] { ++completions; completedAt = world.clock().time; });
  };
  // The 29 frames past the end would expose a second completion or a late update.
  frames(90);

  ASSERT_EQ(values.size(), 61u);  // the frame it was made in, then 60 frames to 1 s
  EXPECT_EQ(values.front(), 80);
  EXPECT_EQ(values.back(), 100);
  // Sorted allows repeats, which must occur: 61 updates share the 21 whole numbers from 80 to 100.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completedAt - start, 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(times.back(), completedAt);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  std::vector<float> values;
  tweens.floatValue(*owner, 0, 1, 1.0f).onUpdate([&](float v) { values.push_back(v); });
  frames(30);  // the frame at 0.5 s
  // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give 0.5.
  EXPECT_NEAR(values.back(), 0.75f, 1e-3f);
}

TEST_F(TweenTest, DelayHoldsTheFirstStep) {
  const double start = world.clock().time;
  double firstAt = -1, doneAt = -1;
  int first = -1;
  tweens.intValue(*owner, 100, 0, 0.75f)
      .delay(0.75f)
      .onUpdate([&](int v) {
        if (firstAt < 0) {
          firstAt = world.clock().time;
          first = v;
        }
      })
      .onComplete([&] { doneAt = world.clock().time; });
  // The delay is 45 frames, so after 44 nothing may have been reported; the next frame must report
  // the start value, 100.
  frames(44);
  EXPECT_LT(firstAt, 0);
  frames(1);
  EXPECT_NEAR(firstAt - start, 0.75, 1e-6);
  EXPECT_EQ(first, 100);
  frames(60);
  EXPECT_NEAR(doneAt - start, 1.5, 1e-6);
}

TEST_F(TweenTest, FadeStartsFromTheAlphaAtItsFirstStep) {
  auto* image = owner->addComponent<Image>();
  image->color.a = 0;
  bool done = false;
  tweens.fade(*image, 1.0f, 0.5f).delay(0.1f).ease(Ease::Linear).onComplete([&] { done = true; });
  image->color.a = 0.5f;  // changed before the delay ends: the fade starts here
  frames(6);              // 0.1 s: first step, still 0.5
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  frames(15);  // 0.35 s: half way
  // Half way from 0.5 to 1 is 0.75; a fade that had kept the alpha of 0 from its creation would
  // read 0.5 here.
  EXPECT_NEAR(image->color.a, 0.75f, 1e-3f);
  frames(30);
  EXPECT_TRUE(done);
  EXPECT_EQ(image->color.a, 1.0f);
}

TEST_F(TweenTest, MovesObjectsAndInterfaceElements) {
  owner->transform.setPosition({1, 2, 3});
  auto* rect = world.createObject("Coin")->addComponent<RectTransform>();
  tweens.move(*owner, {5, 2, -1}, 0.5f).ease(Ease::InOutCubic);
  tweens.moveAnchored(*rect, {100, -50}, 0.5f).ease(Ease::Linear);
  frames(15);
  const Vec3 mid = owner->transform.position();
  EXPECT_NEAR(mid.x, 3, 1e-3f);  // in-out cubic is half way at half time
  EXPECT_NEAR(mid.z, 1, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3f);
  frames(20);
  EXPECT_EQ(owner->transform.position(), Vec3(5, 2, -1));
  EXPECT_EQ(rect->anchoredPosition, Vec2(100, -50));
}

TEST_F(TweenTest, EndsSilentlyWithItsOwnerOrWhenKilled) {
  int steps[3] = {}, completions = 0;
  Object* doomed = world.createObject("Doomed");
  // Tween 0 belongs to the doomed object and 1 and 2 to the owner; i is captured by value because
  // the callbacks run after the loop ends.
  for (int i = 0; i < 3; ++i)
    tweens.intValue(i == 0 ? *doomed : *owner, 0, 10, 1.0f)
        .onUpdate([&steps, i](int) { ++steps[i]; })
        .onComplete([&] { ++completions; });
  auto byId = tweens.intValue(*owner, 0, 1, 1.0f).onComplete([&] { ++completions; });
  frames(10);
  world.destroy(doomed);
  byId.kill();
  const int before0 = steps[0];
  frames(1);
  // Two and not three, since the tween killed through its handle no longer counts.
  EXPECT_EQ(tweens.killOwnedBy(*owner), 2);
  // Twice the tweens' duration, so any survivor would step again and complete.
  frames(120);
  EXPECT_EQ(steps[0], before0);
  EXPECT_EQ(steps[1], steps[2]);
  // Ten frames before the destroy and one after it, one step each.
  EXPECT_EQ(steps[1], 11);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(byId.running());
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, ACompletionCanStartTheNextTween) {
  // Scatter, then fly home, as a coin burst does.
  owner->transform.localPosition = {0, 0, 0};
  double homeAt = -1;
  const double start = world.clock().time;
  tweens.moveLocal(*owner, {1, 1, 0}, 0.25f).onComplete([&] {
    tweens.moveLocal(*owner, {0, 5, 0}, 0.35f).delay(1.0f).onComplete([&] { homeAt = world.clock().time; });
  });
  frames(120);
  // The sum is 1.6 s, or 15 + 60 + 21 = 96 frames. One frame lost between the tweens would add
  // about 0.017 s, far beyond the tolerance.
  EXPECT_NEAR(homeAt - start, 0.25 + 1.0 + 0.35, 1e-6);
  EXPECT_EQ(owner->transform.localPosition, Vec3(0, 5, 0));
}

TEST(EaseTest, CurvesAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    float mid;
  } cases[] = {
      {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f},  {Ease::InOutQuad, 0.5f},
      {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},  {Ease::InOutCubic, 0.5f},
      {Ease::OutBack, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(evaluate(c.ease, 0), 0.0f);
    EXPECT_NEAR(evaluate(c.ease, 0.5f), c.mid, 1e-5f);
    EXPECT_EQ(evaluate(c.ease, 1), 1.0f);
    // Times outside 0 to 1 are held to the end values, even for out-back, which passes 1 on its
    // way.
    EXPECT_EQ(evaluate(c.ease, -1), 0.0f);
    EXPECT_EQ(evaluate(c.ease, 2), 1.0f);
  }
  EXPECT_EQ(Ease::Default, Ease::OutQuad);
}

}  // namespace
