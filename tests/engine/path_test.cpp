// The Bezier path, its scene component and the tube mesh that follows it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/path/bezier_path.h"
#include "engine/path/curve_path.h"
#include "engine/path/path_tube_mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Checks cubic Bezier paths, the tubes built along them and the components that join the two in a
// scene. expectNear compares vectors by their distance, so one tolerance covers all three
// coordinates and a failure prints both points. The first tests use a bare BezierPath, then
// buildTubeMesh on a straight path, where vertex positions can be worked out by hand. The
// CurvePath tests need a World: there the path is edited, triggerPathUpdate announces the change,
// and a listening PathTubeMesh rebuilds the mesh held by the object's MeshFilter.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
  EXPECT_NEAR(glm::distance(a, b), 0, tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                                 << ", " << b.y << ", " << b.z << ")";
}

TEST(BezierPathTest, PointsAreAddressedByIndexInAnchorControlLayout) {
  // The constructor takes only the two anchors and puts the controls at thirds of the line between
  // them: x = 1 and x = 2 for 0 to 3.
  BezierPath path({0, 0, 0}, {3, 0, 0});
  ASSERT_EQ(path.numPoints(), 4);
  expectNear(path.getPoint(1), {1, 0, 0});
  expectNear(path.getPoint(2), {2, 0, 0});

  // A segment adds two controls and one anchor, so n segments have 3n + 1 points (4, then 7) and
  // the anchors sit at the multiples of 3.
  path.appendSegment({3, 3, 0});
  ASSERT_EQ(path.numPoints(), 7);
  EXPECT_EQ(path.numSegments(), 2);
  EXPECT_EQ(path.numAnchors(), 3);
  EXPECT_TRUE(BezierPath::isAnchor(3));
  EXPECT_TRUE(BezierPath::isAnchor(6));
  EXPECT_FALSE(BezierPath::isAnchor(4));
  // Worked out: 2 * (3, 0, 0) - (2, 0, 0) = (4, 0, 0), and the mean of that and the new anchor (3,
  // 3, 0) is (3.5, 1.5, 0).
  expectNear(path.getPoint(4), {4, 0, 0});      // the last control mirrored through the anchor
  expectNear(path.getPoint(5), {3.5f, 1.5f, 0});  // midway to the new anchor
  expectNear(path.getPoint(6), {3, 3, 0});
  expectNear(path.evaluate(1, 0), {3, 0, 0});
  expectNear(path.evaluate(1, 1), {3, 3, 0});
  // Smooth at the shared anchor.
  expectNear(glm::normalize(path.derivative(0, 1)), glm::normalize(path.derivative(1, 0)));
}

TEST(BezierPathTest, MovePointMovesThatPointAlone) {
  BezierPath path({0, 0, 0}, {3, 0, 0});
  path.appendSegment({6, 0, 0});
  // This has to be a copy: a reference to the points would show the edits below and the comparison
  // would prove nothing.
  const std::vector<Vec3> before = path.points();
  const uint64_t version = path.version();

  path.movePoint(3, {3, 2, 0});  // an anchor: its controls stay
  for (int i = 0; i < path.numPoints(); ++i)
    expectNear(path.getPoint(i), i == 3 ? Vec3(3, 2, 0) : before[static_cast<size_t>(i)]);
  EXPECT_GT(path.version(), version);
  expectNear(path.evaluate(0, 1), {3, 2, 0});

  // With 7 points the valid indices are 0 to 6. A move outside them, or to a coordinate that is
  // not finite, is dropped without changing the count or a point.
  path.movePoint(-1, {9, 9, 9});
  path.movePoint(7, {9, 9, 9});
  path.movePoint(1, {NAN, 0, 0});
  EXPECT_EQ(path.numPoints(), 7);
  expectNear(path.getPoint(1), before[1]);
  expectNear(path.getPoint(7), {0, 0, 0});  // out of range reads as the origin
}

TEST(BezierPathTest, SetPointsNeedsWholeSegments) {
  BezierPath path;
  // Only 3n + 1 points with n of at least 1 make a path. A single point fits the formula with n =
  // 0 but has no segment, so it is refused too.
  for (size_t n : {0u, 1u, 3u, 5u, 6u}) EXPECT_FALSE(path.setPoints(std::vector<Vec3>(n))) << n;
  EXPECT_FALSE(path.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {INFINITY, 0, 0}}));
  // The path holds the four points of one segment after all these refusals, so a refused call does
  // not leave it empty.
  EXPECT_EQ(path.numPoints(), 4);
  EXPECT_TRUE(path.setPoints(std::vector<Vec3>(7)));
  EXPECT_EQ(path.numSegments(), 2);
}

TEST(BezierPathTest, SamplesAreEvenlySpacedAlongTheCurve) {
  BezierPath path({0, 0, 0}, {4, 0, 0});
  EXPECT_NEAR(path.length(), 4, 1e-4f);
  path.movePoint(1, {0, 4, 0});  // a strongly bent segment: equal t would bunch up
  path.movePoint(2, {4, 4, 0});
  path.resetEditingData();
  const float length = path.length();
  // The curve peaks at (2, 3), and the two straight chords to that point alone measure 2 *
  // sqrt(13) = 7.2, so 6 is a loose lower bound.
  EXPECT_GT(length, 6);

  // The samples include both ends, so 21 of them make 20 gaps of length / 20. A straight distance
  // is a little shorter than the arc it spans, hence the 3 % tolerance.
  const auto samples = path.evenlySpacedSamples(21);
  ASSERT_EQ(samples.size(), 21u);
  expectNear(samples.front().position, {0, 0, 0});
  expectNear(samples.back().position, {4, 0, 0});
  for (size_t i = 1; i < samples.size(); ++i) {
    EXPECT_NEAR(glm::distance(samples[i].position, samples[i - 1].position), length / 20, length / 20 * 0.03f) << i;
    EXPECT_NEAR(glm::length(samples[i].tangent), 1, 1e-4f);
  }
  expectNear(samples.front().tangent, {0, 1, 0});
  expectNear(samples.back().tangent, {0, -1, 0});
}

TEST(TubeMeshTest, RingsOfVerticesAroundTheCurveFacingOutward) {
  BezierPath path({0, 0, 0}, {2, 0, 0});
  TubeSettings settings{.radius = 0.25f, .ringVertices = 6, .spacing = 0.5f};
  Mesh mesh;
  const int rings = buildTubeMesh(path, settings, mesh);
  // A length of 2 at a spacing of 0.5 gives 4 gaps and so 5 rings. Each gap is closed by 6 quads
  // of two triangles, 48 triangles in all.
  EXPECT_EQ(rings, 5);
  EXPECT_EQ(mesh.vertexCount(), rings * 6);
  EXPECT_EQ(mesh.triangleCount(), (rings - 1) * 6 * 2);
  EXPECT_EQ(mesh.normals().size(), mesh.vertices().size());
  EXPECT_EQ(mesh.uvs().size(), mesh.vertices().size());

  const auto& v = mesh.vertices();
  for (int k = 0; k < rings; ++k)
    for (int j = 0; j < 6; ++j) {
      const Vec3 p = v[static_cast<size_t>(k * 6 + j)];
      EXPECT_NEAR(p.x, 0.5f * static_cast<float>(k), 1e-4f);
      EXPECT_NEAR(std::hypot(p.y, p.z), 0.25f, 1e-4f);
    }
  expectNear(v[0], {0, 0, -0.25f});  // the first vertex of a ring faces a viewer looking along +z

  // The tube's axis is the x axis, so (0, y, z) of a triangle's centre points straight outward. A
  // triangle wound the wrong way round gives a negative product here.
  const auto& tris = mesh.triangles();
  for (size_t t = 0; t < tris.size(); t += 3) {
    const Vec3 a = v[static_cast<size_t>(tris[t])], b = v[static_cast<size_t>(tris[t + 1])],
               c = v[static_cast<size_t>(tris[t + 2])];
    const Vec3 centre = (a + b + c) / 3.0f;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vec3(0, centre.y, centre.z)), 0) << "triangle " << t / 3;
  }

  EXPECT_EQ(tubeRingCount(2, 0.3f), 8);  // 6.67 spacings -> 7, never farther apart than asked
  EXPECT_EQ(tubeRingCount(0.01f, 1), 2);
  // Four equal points make a path without length. The mesh still holds the 30 vertices of the
  // build above, so this also shows that a failed build empties it.
  path.setPoints(std::vector<Vec3>(4, Vec3(1, 1, 1)));
  EXPECT_EQ(buildTubeMesh(path, settings, mesh), 0);
  EXPECT_EQ(mesh.vertexCount(), 0);
}

class CurvePathTest : public ::testing::Test {
 protected:
  // The directory is declared before the world because the world's constructor takes its path;
  // destruction runs in reverse, so the directory outlives the world.
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
};

TEST_F(CurvePathTest, TubeRebuildsOnRequestOrOnUpdateAndEachCopyHasItsOwnMesh) {
  Object* o = world.createObject("Path");
  auto* curve = o->addComponent<CurvePath>();
  curve->path().setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  auto* tube = o->addComponent<PathTubeMesh>();
  // The path is 3 long, so a spacing of 1 gives 4 rings, and 4 vertices on each make the 16
  // expected below.
  tube->spacing = 1;
  tube->ringVertices = 4;

  curve->triggerPathUpdate();  // not listening: nothing built
  EXPECT_EQ(curve->updateCount(), 1);
  EXPECT_EQ(tube->rebuildCount(), 0);
  ASSERT_TRUE(tube->rebuild());
  auto* filter = o->getComponent<MeshFilter>();  // added on demand
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->mesh, tube->mesh());
  EXPECT_EQ(filter->mesh->vertexCount(), 4 * 4);

  curve->path().appendSegment({3, 3, 0});
  EXPECT_EQ(filter->mesh->vertexCount(), 4 * 4);  // only rebuilt when asked

  // The copy is taken after the append, so it starts with 7 points while the original tube's mesh
  // still shows the first segment only.
  Object* copy = world.instantiate(*o);
  auto* copyTube = copy->getComponent<PathTubeMesh>();
  copyTube->autoUpdate = true;
  copy->setActive(false);
  copy->setActive(true);  // listens from its next enable
  auto* copyCurve = copy->getComponent<CurvePath>();
  EXPECT_EQ(copyCurve->path().numPoints(), 7);
  copyCurve->triggerPathUpdate();
  EXPECT_EQ(copyTube->rebuildCount(), 1);
  ASSERT_TRUE(copyTube->mesh());
  EXPECT_NE(copyTube->mesh(), tube->mesh());
  EXPECT_GT(copyTube->mesh()->vertexCount(), 4 * 4);

  copyTube->setEnabled(false);
  copyCurve->triggerPathUpdate();
  EXPECT_EQ(copyTube->rebuildCount(), 1);
}

TEST_F(CurvePathTest, SceneDataGivesThePointsAndRejectsAPartialSegment) {
  dir.write("scenes/Good.json", R"({"objects": [{"name": "P", "components": [
      {"type": "CurvePath", "points": [[0,0,0],[0,1,0],[1,1,0],[1,0,0]]}]}]})");
  dir.write("scenes/Bad.json", R"({"objects": [{"name": "P", "components": [
      {"type": "CurvePath", "points": [[0,0,0],[0,1,0],[1,1,0],[1,0,0],[2,0,0]]}]}]})");
  ASSERT_TRUE(world.loadSceneNow("Good"));
  auto* curve = world.findFirstActive<CurvePath>();
  ASSERT_TRUE(curve);
  expectNear(curve->path().getPoint(2), {1, 1, 0});

  EXPECT_FALSE(world.loadSceneNow("Bad"));
  ASSERT_FALSE(world.assetErrors().empty());
  // Five points are not 3n + 1. The error names the place in the scene data, component 0 and its
  // field, so the author of a scene can find it.
  EXPECT_NE(world.assetErrors().back().find("/components/0/points"), std::string::npos)
      << world.assetErrors().back();
}

}  // namespace
