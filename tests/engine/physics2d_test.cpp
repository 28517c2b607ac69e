// 2D colliders and the circle cast on Box2D.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Probes 2D colliders with circle casts through the Physics2D service of a World that is new for
// each test. The fixture places circles and edges on a layer, and touches asks with a zero
// direction whether a circle at some spot overlaps one of them. Several tests ask, change a shape,
// transform, layer or switch, and ask again without a frame in between, so queries have to see
// such changes at once. The last test casts along a real path and checks where the hit lies.
constexpr int kWallLayer = 10;
constexpr int kOtherLayer = 11;
// A mask has one bit for each layer, so the layer number is the shift and not the mask itself.
constexpr uint32_t kWallMask = 1u << kWallLayer;

class Physics2DTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  // This refers to a service that belongs to the world, so it must stay declared after it.
  Physics2D& physics = world.service<Physics2D>();

  Object* make(const std::string& name, Vec3 position, int layer = kWallLayer) {
    Object* o = world.createObject(name);
    o->transform.localPosition = position;
    o->setLayer(layer);
    return o;
  }
  CircleCollider2D* circle(Vec3 at, float radius, int layer = kWallLayer) {
    auto* c = make("Circle", at, layer)->addComponent<CircleCollider2D>();
    c->setRadius(radius);
    return c;
  }
  EdgeCollider2D* edge(std::vector<Vec2> points, float radius) {
    auto* e = make("Edge", {0, 0, 0})->addComponent<EdgeCollider2D>();
    e->setPoints(std::move(points));
    e->setEdgeRadius(radius);
    return e;
  }
  // With a zero direction the circle stays where it is, so the distance of 1 passed here does not
  // widen the search.
  bool touches(Vec2 at, float radius, uint32_t mask = kWallMask) {
    return physics.circleCast(at, radius, {0, 0}, 1, mask).has_value();
  }
};

TEST_F(Physics2DTest, ZeroDirectionCastReportsAnOverlapAtTheOrigin) {
  CircleCollider2D* c = circle({2, 0, 5}, 0.5f);  // z plays no part
  // The centres are 0.6 apart and the radii add up to 0.7, so the circles overlap. The point
  // reported is on the collider's surface, x = 2 + 0.5.
  auto hit = physics.circleCast({2.6f, 0}, 0.2f, {0, 0}, 1, kWallMask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, c);
  EXPECT_FLOAT_EQ(hit->distance, 0);
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, 1, 1e-4f);  // from the collider towards the caster

  EXPECT_FALSE(touches({2.75f, 0}, 0.2f));  // 0.05 clear of the surface
  EXPECT_TRUE(touches({2.65f, 0}, 0.2f));
  EXPECT_TRUE(touches({2, 0}, 0));  // a point inside
}

TEST_F(Physics2DTest, CastsRespectTheLayerMaskAsTheLayerIsNow) {
  CircleCollider2D* c = circle({0, 0, 0}, 1);
  EXPECT_TRUE(touches({0, 0}, 0.1f, kWallMask));
  EXPECT_FALSE(touches({0, 0}, 0.1f, 1u << kOtherLayer));
  EXPECT_FALSE(touches({0, 0}, 0.1f, 0));

  c->object().setLayer(kOtherLayer);  // takes effect without a step
  EXPECT_FALSE(touches({0, 0}, 0.1f, kWallMask));
  EXPECT_TRUE(touches({0, 0}, 0.1f, 1u << kOtherLayer | kWallMask));
}

TEST_F(Physics2DTest, OverlapsTakeTheFirstColliderInCreationOrder) {
  CircleCollider2D* first = circle({0, 0, 0}, 1);
  circle({0.5f, 0, 0}, 1);
  circle({0.2f, 0, 0}, 1, kOtherLayer);
  // The caster is 0.4, 0.1 and 0.2 away from the three centres and overlaps all three circles. The
  // first one made is reported although it is the farthest, so creation order decides and not
  // depth.
  auto hit = physics.circleCast({0.4f, 0}, 0.1f, {0, 0}, 1, kAllLayers2D);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, first);
  EXPECT_EQ(physics.overlapCircleAll({0.4f, 0}, 0.1f, kWallMask).size(), 2u);
}

// Shapes placed by their object's transform, probed with a zero-direction cast.
TEST_F(Physics2DTest, ShapesFollowTheirObjectsTransform) {
  // The unit box becomes 2 by 0.5 and then stands upright, so around (4, 0) it reaches 0.25
  // sideways and 1 up and down.
  Object* boxObject = make("Box", {4, 0, 0});
  boxObject->transform.localScale = {2, 0.5f, 1};
  boxObject->transform.setLocalEulerAngles({0, 0, 90});  // now 0.5 wide, 2 tall
  boxObject->addComponent<BoxCollider2D>()->setSize({1, 1});
  Object* parent = make("Parent", {0, -4, 0});
  Object* child = world.createObject("Ring", parent);
  child->setLayer(kWallLayer);
  child->transform.localScale = {3, 3, 3};
  auto* ring = child->addComponent<CircleCollider2D>();
  ring->setRadius(0.5f);
  ring->setOffset({0.5f, 0});  // scaled too: centre at (1.5, -4), radius 1.5

  struct Case {
    Vec2 at;
    bool hit;
  };
  // Each pair of probes brackets a surface. For the ring, (1.5, -2.6) is 1.4 from the centre and
  // inside the radius of 1.5; (1.5, -2.4) and (-0.1, -4) are 1.6 away and outside.
  for (const Case& c : std::vector<Case>{{{4, 0.9f}, true},
                                         {{4, 1.1f}, false},
                                         {{4.2f, 0}, true},
                                         {{4.3f, 0}, false},
                                         {{1.5f, -2.6f}, true},
                                         {{1.5f, -2.4f}, false},
                                         {{-0.1f, -4}, false}})
    EXPECT_EQ(touches(c.at, 0.01f), c.hit) << c.at.x << ", " << c.at.y;

  // Only the parent moves, yet the ring has to follow: its centre goes from (1.5, -4) to (1.5,
  // -10).
  parent->transform.localPosition = {0, -10, 0};
  EXPECT_FALSE(touches({1.5f, -4}, 0.01f));
  EXPECT_TRUE(touches({1.5f, -10}, 0.01f));
}

TEST_F(Physics2DTest, EdgeColliderFollowsItsPoints) {
  // The line's own radius and the caster's add up to a reach of 0.2, so a probe 0.15 off an edge
  // hits and one 0.25 off misses.
  EdgeCollider2D* e = edge({{0, 0}, {2, 0}, {2, 2}}, 0.1f);
  EXPECT_TRUE(touches({1, 0.15f}, 0.1f));
  EXPECT_FALSE(touches({1, 0.25f}, 0.1f));
  EXPECT_TRUE(touches({2.15f, 1}, 0.1f));
  EXPECT_FALSE(touches({1, 1}, 0.1f));  // an open polyline has no inside

  e->setPoints({{0, 5}, {2, 5}});
  EXPECT_FALSE(touches({1, 0}, 0.1f));
  EXPECT_TRUE(touches({1, 5}, 0.1f));

  e->setPoints({{3, 3}, {3, 3}});  // every point on one spot: a circle of the edge radius
  EXPECT_TRUE(touches({3.15f, 3}, 0.1f));
  // Without points there is no shape left, so even a caster of radius 1 at the old spot finds
  // nothing.
  e->setPoints({});
  EXPECT_FALSE(touches({3, 3}, 1));
}

TEST_F(Physics2DTest, DisabledOrDestroyedCollidersLeaveTheWorld) {
  CircleCollider2D* c = circle({0, 0, 0}, 1);
  c->setEnabled(false);
  EXPECT_FALSE(touches({0, 0}, 0.1f));
  c->setEnabled(true);
  EXPECT_TRUE(touches({0, 0}, 0.1f));
  c->object().setActive(false);
  EXPECT_FALSE(touches({0, 0}, 0.1f));
  c->object().setActive(true);
  // Unlike the two switches above, destruction is deferred, so a frame has to pass before the
  // collider is gone and the count drops to 0.
  world.destroy(&c->object());
  world.frame(1.0f / 60);
  EXPECT_FALSE(touches({0, 0}, 0.1f));
  EXPECT_EQ(physics.colliderCount(), 0);
}

TEST_F(Physics2DTest, MovingCastFindsTheNearestColliderAlongTheWay) {
  circle({6, 0, 0}, 1);                      // made first, farther
  CircleCollider2D* near = circle({3, 0.5f, 0}, 1);
  circle({3, 3, 0}, 1);                      // beside the path

  // The caster first touches the near circle at x = 1.85, after 2.85 units. The farther one would
  // be reached at x = 4.75, and the third lies 3 off the path where 1.25 would be needed.
  auto hit = physics.circleCast({-1, 0}, 0.25f, {4, 0}, 20, kWallMask);  // direction of any length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  // Touching when the centres are 1.25 apart: x = 3 - sqrt(1.25^2 - 0.5^2).
  const float expected = 3 - std::sqrt(1.25f * 1.25f - 0.25f) + 1;
  EXPECT_NEAR(hit->distance, expected, 1e-3f);
  EXPECT_NEAR(hit->fraction, hit->distance / 20, 1e-4f);
  // The hit point is tied down from both sides: 1 from the collider's centre here, and 0.25 from
  // the caster's centre at the moment of touch in the next check.
  EXPECT_NEAR(glm::length(hit->point - Vec2(3, 0.5f)), 1, 1e-3f);
  EXPECT_NEAR(glm::length(hit->point - (Vec2(-1 + hit->distance, 0))), 0.25f, 1e-3f);  // on the caster too
  EXPECT_LT(hit->normal.x, 0);  // facing back at the caster
  EXPECT_NEAR(glm::length(hit->normal), 1, 1e-3f);

  EXPECT_FALSE(physics.circleCast({-1, 0}, 0.25f, {1, 0}, 2, kWallMask));       // too short
  EXPECT_FALSE(physics.circleCast({-1, 0}, 0.25f, {-1, 0}, 20, kWallMask));     // the other way
  EXPECT_FALSE(physics.circleCast({-1, 0}, 0.25f, {1, 0}, 20, 1u << kOtherLayer));
  // Starting inside: distance 0 whatever the direction.
  auto inside = physics.circleCast({3, 0.5f}, 0.1f, {1, 0}, 20, kWallMask);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->collider, near);
  EXPECT_FLOAT_EQ(inside->distance, 0);
}

}  // namespace
