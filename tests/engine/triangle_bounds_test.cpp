// The box gathered while a mesh's triangles are added is the one Bullet's
// triangle mesh shape would find for itself, to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/triangle_bounds.h"

namespace {

using engine::detail::TriangleBounds;

std::string bits(const btVector3& v) {
  std::string out;
  for (int i = 0; i < 3; ++i) {
    uint32_t u;
    const btScalar c = v[i];
    std::memcpy(&u, &c, sizeof u);
    out += std::to_string(c) + "/" + std::to_string(u) + " ";
  }
  return out;
}

struct Case {
  const char* name;
  std::vector<btVector3> corners;  // three per triangle
};

TEST(TriangleBoundsTest, MatchesTheBoxBulletFindsForItself) {
  const float nz = -0.0f;
  const std::vector<Case> cases = {
      {"one triangle", {{0, 0, 0}, {1, 2, 3}, {-1, 0.5f, -2}}},
      {"largest in a later triangle", {{0, 0, 0}, {1, 1, 1}, {0, 1, 0}, {5, -3, 0.25f}, {2, 7, -9}, {0, 0, 4}}},
      // Ties: the first of equal coordinates is kept, and only its bits tell.
      {"negative zero first", {{nz, nz, nz}, {0, 0, 0}, {0, 0, 0}}},
      {"positive zero first", {{0, 0, 0}, {nz, nz, nz}, {nz, nz, nz}}},
      {"equal corners", {{0.3f, -0.7f, 2}, {0.3f, -0.7f, 2}, {0.3f, -0.7f, 2}}},
      {"all below zero", {{-3, -2, -1}, {-1, -5, -2}, {-2, -1, -6}}},
  };
  for (const Case& c : cases) {
    btTriangleMesh measured(true, false);
    btTriangleMesh premade(true, false);
    TriangleBounds bounds;
    for (size_t i = 0; i < c.corners.size(); i += 3) {
      measured.addTriangle(c.corners[i], c.corners[i + 1], c.corners[i + 2], false);
      premade.addTriangle(c.corners[i], c.corners[i + 1], c.corners[i + 2], false);
      for (size_t k = i; k < i + 3; ++k) bounds.add(c.corners[k]);
    }
    ASSERT_TRUE(bounds.usable()) << c.name;
    premade.setPremadeAabb(bounds.min(), bounds.max());
    const btBvhTriangleMeshShape bullet(&measured, true);
    const btBvhTriangleMeshShape ours(&premade, true);
    EXPECT_EQ(bits(ours.getLocalAabbMin()), bits(bullet.getLocalAabbMin())) << c.name;
    EXPECT_EQ(bits(ours.getLocalAabbMax()), bits(bullet.getLocalAabbMax())) << c.name;
    // The same box gives the same tree: a query finds the same triangles in the same order.
    struct Order : btTriangleCallback {
      std::vector<int> found;
      void processTriangle(btVector3*, int, int index) override { found.push_back(index); }
    } a, b;
    bullet.processAllTriangles(&a, btVector3(-100, -100, -100), btVector3(100, 100, 100));
    ours.processAllTriangles(&b, btVector3(-100, -100, -100), btVector3(100, 100, 100));
    EXPECT_EQ(a.found, b.found) << c.name;
  }
}

TEST(TriangleBoundsTest, LeavesMeshesOutsideFiniteValuesToBullet) {
  for (const float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 2e18f}) {
    TriangleBounds bounds;
    bounds.add(btVector3(0, 0, 0));
    bounds.add(btVector3(1, odd, 0));
    bounds.add(btVector3(0, 1, 1));
    EXPECT_FALSE(bounds.usable()) << odd;
  }
}

}  // namespace
