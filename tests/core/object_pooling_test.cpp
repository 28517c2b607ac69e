// ObjectPooling: name-keyed reuse of deactivated instances across scene loads.
#include <gtest/gtest.h>

#include "core/object_pooling.h"
#include "core_test_world.h"
#include "engine/assets/component_registry.h"

namespace {

// Checks a pool that hands out instances of a template, keeping them in lists keyed by the
// template object's name. A request reuses an inactive instance if the list has one and otherwise
// makes a new one, so callers return an instance just by deactivating it. The lists are static and
// outlive a scene, so the fixture clears them around each test.
class PooledDropForTest : public engine::Component {};

class ObjectPoolingTest : public CoreTestWorld {
 protected:
  // A template like a loaded prefab: never live itself.
  PooledDropForTest* makeTemplate(const char* name, engine::Vec3 position, engine::Vec3 euler) {
    engine::Object* t = world.createTemplate(name, nullptr);
    t->transform.setPosition(position);
    t->transform.setEulerAngles(euler);
    return t->addComponent<PooledDropForTest>();
  }
  // Uses at(), which throws for an unknown key, so an instance must have been requested under that
  // name first.
  size_t pooled(const std::string& key) { return ObjectPooling::dic_PoolingObject.at(key).size(); }
};

void expectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ObjectPoolingTest, ReusesADeactivatedInstanceWhereItWasLeft) {
  auto* tpl = makeTemplate("Drop", {1, 2, 3}, {0, 90, 0});

  auto* first = ObjectPooling::CreatePooling(tpl);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, tpl);
  EXPECT_EQ(first->object().name, "Drop");
  EXPECT_EQ(first->object().parent(), nullptr);
  EXPECT_TRUE(first->object().activeInHierarchy());
  expectNear(first->transform().position(), {1, 2, 3});
  expectNear(first->transform().eulerAngles(), {0, 90, 0});
  EXPECT_EQ(pooled("Drop"), 1u);

  auto* second = ObjectPooling::CreatePooling(tpl);
  EXPECT_NE(second, first) << "the first is still active";
  EXPECT_EQ(pooled("Drop"), 2u);

  // Moved away from the template's {1, 2, 3} so that reuse can be told from a new placement. The
  // pool activates the instance but leaves its position alone, so callers must place it
  // themselves.
  first->transform().setPosition({7, 8, 9});
  first->object().setActive(false);
  auto* again = ObjectPooling::CreatePooling(tpl);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->object().activeSelf());
  expectNear(again->transform().position(), {7, 8, 9});
  EXPECT_EQ(pooled("Drop"), 2u);
}

TEST_F(ObjectPoolingTest, TemplatesWithTheSameObjectNameShareOneList) {
  auto* a = makeTemplate("Rain", {0, 0, 0}, {0, 0, 0});
  auto* b = makeTemplate("Rain", {5, 0, 0}, {0, 0, 0});
  auto* fromA = ObjectPooling::CreatePooling(a);
  fromA->object().setActive(false);
  // Asking with b returns the instance made from a, since only the name is compared. Templates
  // that differ need different names.
  EXPECT_EQ(ObjectPooling::CreatePooling(b), fromA);
  EXPECT_EQ(ObjectPooling::dic_PoolingObject.size(), 1u);
}

TEST_F(ObjectPoolingTest, DestroyedEntriesAreDroppedAndAFreshInstanceMade) {
  auto* tpl = makeTemplate("Drop", {0, 0, 0}, {0, 0, 0});
  auto* a = ObjectPooling::CreatePooling(tpl);
  auto* b = ObjectPooling::CreatePooling(tpl);
  // An inactive entry looks reusable, so destroying one active and one inactive instance checks
  // that both are dropped. The single entry counted at the end is the new one.
  b->object().setActive(false);
  // What a scene load does to every instance of the previous scene.
  world.destroy(&a->object());
  world.destroy(&b->object());
  frame();

  auto* fresh = ObjectPooling::CreatePooling(tpl);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->object().activeInHierarchy());
  EXPECT_EQ(pooled("Drop"), 1u);
}

}  // namespace

// Placed after the unnamed namespace closes. The type's plain name is still visible here because
// both are in the same translation unit.
DRAWGUARD_COMPONENT(PooledDropForTest)
