// The component lifecycle, deferred destruction and safe references.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using engine::Component;
using engine::Object;
using engine::Ref;
using engine::World;

std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
 public:
  std::string id = "t";
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFixedStep() override { ++fixedSteps; }
  void onFrame() override { ++frames; }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  int frames = 0;
  int fixedSteps = 0;

 private:
  void note(const char* what) {
    if (g_trace) g_trace->push_back(id + ":" + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  std::vector<std::string> trace;
};

TEST_F(LifecycleTest, CreateEnableAtOnceStartBeforeFirstFrame) {
  Object* o = world.createObject("A");
  auto* t = o->addComponent<Tracer>();
  EXPECT_EQ(trace, (std::vector<std::string>{"t:create", "t:enable"}));
  EXPECT_EQ(t->frames, 0);
  world.frame(1.0f / 60);
  EXPECT_EQ(trace.back(), "t:start");
  EXPECT_EQ(t->frames, 1);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivation) {
  Object* parent = world.createObject("P");
  parent->setActive(false);
  Object* child = world.createObject("C", parent);
  child->addComponent<Tracer>();
  world.frame(1.0f / 60);
  EXPECT_TRUE(trace.empty());
  parent->setActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"t:create", "t:enable"}));
  parent->setActive(false);
  parent->setActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"t:create", "t:enable", "t:disable", "t:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabled) {
  Object* o = world.createObject("A");
  auto t = std::make_unique<Tracer>();
  t->setEnabled(false);
  auto* raw = static_cast<Tracer*>(o->attach(std::move(t)));
  world.frame(1.0f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"t:create"}));
  EXPECT_EQ(raw->frames, 0);
  raw->setEnabled(true);
  world.frame(1.0f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"t:create", "t:enable", "t:start"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  auto* t = world.createObject("A")->addComponent<Tracer>();
  world.frame(1.0f / 60);  // starts; first fixed step not due yet
  world.advance(1.0);
  // 1 s + 1/60 s of game time hold 50 full 0.02 s steps.
  EXPECT_EQ(t->fixedSteps, 50);
}

// Has one of the three per-step calls; Tracer has the other two.
class LateOnly : public Component {
 public:
  void onLateFrame() override { ++lateFrames; }
  int lateFrames = 0;
};

// The loop passes over the calls a type does not have, never over one it has,
// also after the component was switched off and on again (fixed steps: above).
TEST_F(LifecycleTest, EachPerStepCallReachesEveryTypeThatHasIt) {
  Object* a = world.createObject("A");
  auto* late = a->addComponent<LateOnly>();
  auto* t = a->addComponent<Tracer>();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  };
  frames(25);
  late->setEnabled(false);
  t->setEnabled(false);
  frames(10);
  late->setEnabled(true);
  t->setEnabled(true);
  frames(25);
  EXPECT_EQ(late->lateFrames, 50);
  EXPECT_EQ(t->frames, 50);
}

// Switches another component on or off from its own per-frame call.
class Switcher : public Component {
 public:
  Component* other = nullptr;
  bool turnOn = true;
  void onFrame() override {
    if (other) other->setEnabled(turnOn);
  }
};

// A component switched on by one before it in the list gets its call in the
// same pass; one switched off there does not.
TEST_F(LifecycleTest, ASwitchDuringAPassCountsForTheRestOfThatPass) {
  auto* on = world.createObject("A")->addComponent<Switcher>();
  auto* off = world.createObject("B")->addComponent<Switcher>();
  auto* woken = world.createObject("C")->addComponent<Tracer>();
  auto* stopped = world.createObject("D")->addComponent<Tracer>();
  world.frame(1.0f / 60);  // all started
  woken->setEnabled(false);
  world.createObject("E")->addComponent<Tracer>();  // the loop takes stock again without C
  world.frame(1.0f / 60);
  ASSERT_EQ(woken->frames, 1);
  on->other = woken;
  off->other = stopped;
  off->turnOn = false;
  world.frame(1.0f / 60);
  EXPECT_EQ(woken->frames, 2);
  EXPECT_EQ(stopped->frames, 2);
  world.frame(1.0f / 60);
  EXPECT_EQ(woken->frames, 3);
  EXPECT_EQ(stopped->frames, 2);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoStale) {
  Object* o = world.createObject("A");
  auto* t = o->addComponent<Tracer>();
  Ref<Object> ro(o);
  Ref<Tracer> rt(t);
  world.destroy(o);
  EXPECT_TRUE(ro);  // still there for the rest of this frame
  EXPECT_TRUE(o->destroyPending());
  world.frame(1.0f / 60);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rt);
  EXPECT_EQ(rt.get(), nullptr);
  // It still lives out the frame it was destroyed in.
  EXPECT_EQ(trace, (std::vector<std::string>{"t:create", "t:enable", "t:start", "t:disable", "t:destroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Object* o = world.createObject("A");
  auto* t = o->addComponent<Tracer>();
  world.destroy(t);
  world.frame(1.0f / 60);
  EXPECT_EQ(o->getComponent<Tracer>(), nullptr);
  EXPECT_EQ(world.find("A"), o);
}

TEST_F(LifecycleTest, LookupSeesActiveComponentsInLoadOrder) {
  auto* first = world.createObject("A")->addComponent<Tracer>();
  Object* b = world.createObject("B");
  auto* second = b->addComponent<Tracer>();
  EXPECT_EQ(world.findFirstActive<Tracer>(), first);
  EXPECT_EQ(world.countActive<Tracer>(), 2);
  first->object().setActive(false);
  EXPECT_EQ(world.findFirstActive<Tracer>(), second);
  EXPECT_EQ(world.countActive<Tracer>(), 1);
}

// A type with an interface before its component base: its component part sits
// at an offset, so a lookup that answers from memory must still adjust the pointer.
struct Noticed {
  virtual ~Noticed() = default;
  int notices = 7;
};
class NoticedTracer : public Noticed, public Tracer {};

TEST_F(LifecycleTest, LookupsByTypeAnswerAsCastsForEveryKindOfType) {
  Object* a = world.createObject("A");
  Object* b = world.createObject("B");
  auto* plain = a->addComponent<Tracer>();
  auto* derived = b->addComponent<NoticedTracer>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
    EXPECT_EQ(a->getComponent<NoticedTracer>(), nullptr);
    EXPECT_EQ(b->getComponent<Tracer>(), static_cast<Tracer*>(derived));
    EXPECT_EQ(b->getComponent<NoticedTracer>(), derived);
    EXPECT_EQ(b->getComponent<Noticed>(), static_cast<Noticed*>(derived));
    EXPECT_EQ(b->getComponent<Noticed>()->notices, 7);
    EXPECT_EQ(world.findFirstActive<NoticedTracer>(), derived);
    EXPECT_EQ(world.findFirstActive<Tracer>(), plain);
    EXPECT_EQ(world.countActive<Tracer>(), 2);
    EXPECT_EQ(world.countActive<Noticed>(), 1);
  }
}

TEST(CurrentWorld, IsACheckedErrorWhereNoWorldRuns) {
  // A thread that runs no world (as a plugin's own threads) gets an error, not a null to follow.
  std::string error;
  std::thread([&] {
    try {
      engine::currentWorld();
    } catch (const std::logic_error& e) {
      error = e.what();
    }
  }).join();
  EXPECT_EQ(error, "no world is running on this thread");
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
  Object* a = world.createObject("A");
  a->transform.localPosition = {10, 0, 0};
  a->transform.setEulerAngles({0, 90, 0});
  Object* b = world.createObject("B");
  b->transform.localPosition = {10, 0, 5};
  b->setParent(a);
  auto p = b->transform.position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  EXPECT_NEAR(b->transform.localPosition.x, -5, 1e-4);  // +z of a world is -x local after a 90 degree turn
}

TEST(EulerAngles, RoundTripAndNormalise) {
  struct Case { engine::Vec3 in, out; };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 370}, {0, 0, 10}},    {{45, 180, 5}, {45, 180, 5}},
  };
  for (const auto& c : cases) {
    engine::Vec3 e = engine::toEuler(engine::fromEuler(c.in));
    EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.y, c.out.y, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.z, c.out.z, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
  // A turn of 90 degrees about y takes forward (+z) to +x.
  engine::Vec3 f = engine::fromEuler({0, 90, 0}) * engine::Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5);
}

}  // namespace
