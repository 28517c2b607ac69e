// Singleton<T>: lazy lookup, stale references after a reload, the creation check.
#include <gtest/gtest.h>

#include "core/player_data.h"
#include "core/singleton.h"
#include "core/user_data.h"
#include "core_test_world.h"

namespace {

// A singleton with its own creation step, which therefore skips the check.
class OwnCreationStep : public Singleton<OwnCreationStep> {
 public:
  // Counts onCreate calls for one component only, so the test adds the counters of both components
  // together.
  int created = 0;
  void onCreate() override { ++created; }
};

using SingletonTest = CoreTestWorld;

// Each lookup that finds nothing writes one line carrying the name of the type asked for. Two
// types looked up once each must therefore give one line each.
TEST_F(SingletonTest, MissingInstanceLogsTypeNameAndYieldsNone) {
  EXPECT_EQ(PlayerData::Instance(), nullptr);
  EXPECT_EQ(UserData::Instance(), nullptr);
  EXPECT_EQ(log.count("PlayerData == Null"), 1);
  EXPECT_EQ(log.count("UserData == Null"), 1);
  EXPECT_EQ(world.objectCount(), 0u) << "Instance must never create an object";
}

TEST_F(SingletonTest, FindsOnlyActiveComponentsAndCachesTheLiveOne) {
  engine::Object* off = world.createObject("Off");
  off->setActive(false);
  off->addComponent<PlayerData>();
  EXPECT_EQ(PlayerData::Instance(), nullptr);

  // The failed lookup just before must not be remembered: this call has to search again and pick
  // up the component added since.
  auto* live = world.createObject("GM")->addComponent<PlayerData>();
  EXPECT_EQ(PlayerData::Instance(), live);
  EXPECT_EQ(PlayerData::instance, live);
  // The cache answers even when its object is later switched off.
  live->object().setActive(false);
  EXPECT_EQ(PlayerData::Instance(), live);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedByTheNewOne) {
  auto* first = world.createObject("GM")->addComponent<PlayerData>();
  ASSERT_EQ(PlayerData::Instance(), first);
  // The Ref turns empty once its component is destroyed, so it can be tested after the frame, when
  // the raw pointer can no longer be used.
  engine::Ref<PlayerData> old = first;
  world.destroy(&first->object());
  frame();
  ASSERT_FALSE(old);
  EXPECT_FALSE(PlayerData::instance) << "a destroyed component reads as absent";

  auto* second = world.createObject("GM")->addComponent<PlayerData>();
  EXPECT_EQ(PlayerData::Instance(), second);
  // Both lookups in this test find a component. The check in between reads the instance field
  // directly instead of calling Instance, so it cannot log a null line.
  EXPECT_FALSE(log.contains("== Null"));
}

TEST_F(SingletonTest, ReloadedSceneYieldsItsOwnComponentWithSceneFields) {
  dir.write("scenes/Game.json", R"({"objects": [{"name": "GM", "components": [
      {"type": "PlayerData", "firstCoin": 500}, {"type": "UserData"}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Game")) << ::testing::PrintToString(world.assetErrors());
  engine::Ref<PlayerData> before = PlayerData::Instance();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->coin(), 500);

  // Unlike loadSceneNow, this only asks for the scene; the old component is gone once the next
  // frame has run.
  world.loadScene("Game");
  frame();
  EXPECT_FALSE(before);
  PlayerData* after = PlayerData::Instance();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, world.findFirstActive<PlayerData>());
  // The outgoing and the incoming component must not be counted together during the reload, or the
  // new one would be taken for a duplicate.
  EXPECT_EQ(log.count("Singleton = 2"), 0);
}

TEST_F(SingletonTest, SecondComponentLogsCountAndDestroysOnlyItself) {
  auto* first = world.createObject("GM")->addComponent<PlayerData>();
  engine::Object* other = world.createObject("Other");
  engine::Ref<PlayerData> second = other->addComponent<PlayerData>();
  // No frame has run yet, so the creation check works while the component is being added; its
  // removal is tested after the frame.
  EXPECT_EQ(log.count("Singleton = 2"), 1);
  frame();
  EXPECT_FALSE(second);
  ASSERT_TRUE(other->alive());
  EXPECT_EQ(other->getComponent<PlayerData>(), nullptr);
  EXPECT_EQ(world.countActive<PlayerData>(), 1);
  EXPECT_EQ(PlayerData::Instance(), first);
}

TEST_F(SingletonTest, OwnCreationStepReplacesTheCheck) {
  auto* a = world.createObject("A")->addComponent<OwnCreationStep>();
  auto* b = world.createObject("B")->addComponent<OwnCreationStep>();
  frame();
  EXPECT_EQ(world.countActive<OwnCreationStep>(), 2);
  EXPECT_EQ(a->created + b->created, 2);
  // The text is matched without a number, so a line reporting any count would fail the test.
  EXPECT_FALSE(log.contains("Singleton ="));
}

}  // namespace
