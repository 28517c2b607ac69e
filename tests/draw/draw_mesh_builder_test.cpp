// The stroke's geometry: tube vertices and indices, the collider boxes, the
// mirror, and how the pieces are named, tagged, layered and surfaced.
#include <gmock/gmock.h>

#include <cmath>

#include "draw/draw_controller.h"
#include "draw/mesh_draw.h"
#include "draw/stroke_section.h"
#include "draw_test_world.h"
#include "engine/physics/mesh_collider.h"

namespace {

using engine::Vec3;
using ::testing::ElementsAreArray;

// The documented index list of every collider box.
const std::vector<int> kBoxTriangles = {0, 1, 2, 2, 1, 3, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                        1, 5, 3, 3, 5, 7, 3, 7, 2, 2, 7, 6, 2, 6, 0, 0, 6, 4};

// Compares each component within 1e-5, since corners come from float arithmetic; the text tells
// which corner failed.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Every triangle of a convex shape faces away from a point inside it.
void expectOutward(const std::vector<Vec3>& v, const std::vector<int>& t, Vec3 inside, const std::string& what) {
  // A failed ASSERT leaves only this helper, not the calling test. It guards the loop, which reads
  // three indices at a time.
  ASSERT_EQ(t.size() % 3, 0u);
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    // The winding order gives the direction of this vector. It is not normalised because only the
    // sign of the product below matters; a triangle without area gives 0 and fails.
    const Vec3 facing = glm::cross(b - a, c - a);
    // For the start cap 0, 1, 2 of a tube along x the cross product is (-0.4, 0, 0). Seen from (1,
    // 0, 0) the centre lies at x = -1, so the product is 0.4 and the face points outward.
    EXPECT_GT(glm::dot(facing, (a + b + c) / 3.0f - inside), 0.0f)
        << what << ": triangle " << i / 3 << " (" << t[i] << ", " << t[i + 1] << ", " << t[i + 2] << ")";
  }
}

class DrawMeshBuilderTest : public DrawTestWorld {
 protected:
  // The builder's calls for a stroke with these samples, in the order the
  // input makes them; closed as when released on the drawing surface.
  void buildStroke(const std::vector<Vec3>& s, bool closed = true) {
    // The first sample has no predecessor to give a direction, so +x is passed, which puts its
    // side vector at (0, 1, 0).
    draw->AddVerticesInfo(s[0], {1, 0, 0});
    draw->CreateFirstQuad();
    for (size_t k = 1; k < s.size(); ++k) {
      // The new section's vertices must exist before CreateNextQuad2 joins them to the previous
      // section. The direction need not have unit length, as sideVector normalises it.
      draw->AddVerticesInfo(s[k], s[k] - s[k - 1]);
      draw->CreateAMesh(s[k], s[k - 1]);
      draw->CreateNextQuad2();
    }
    if (closed) draw->CreateLastQuad();
  }
  std::vector<engine::Object*> pieces() const { return draw->object().children(); }
  // Requires a piece with a filter and a mesh; the reference points into the mesh held by that
  // filter, so it lasts only as long as the mesh does.
  static const engine::Mesh& meshOf(engine::Object* o) { return *o->getComponent<engine::MeshFilter>()->mesh; }
  engine::Object* mirror() const { return draw->mirror.get(); }
  // The collider boxes, in the order they were made.
  std::vector<engine::Object*> boxes() const {
    std::vector<engine::Object*> out;
    // Relies on children being listed in creation order, so that index 0 is the first segment and
    // the last entry the newest.
    for (engine::Object* p : pieces())
      if (p != mirror()) out.push_back(p);
    return out;
  }
};

TEST_F(DrawMeshBuilderTest, TubeMeshIsMadeAtCreationAndShownByTheControllersFilter) {
  ASSERT_NE(draw->meshRender, nullptr);
  EXPECT_EQ(draw->meshRender->name, "DrawObject");
  // Both sides must refer to the same mesh, so that later changes to the stroke show without
  // assigning it again.
  EXPECT_EQ(draw->object().getComponent<engine::MeshFilter>()->mesh, draw->meshRender);
  EXPECT_EQ(draw->meshRender->vertexCount(), 0);
}

TEST_F(DrawMeshBuilderTest, OneSampleIsOneSectionWithBothCapsAndNoCollider) {
  buildStroke({{1, 2, 0}});
  // Half width 0.2 along the side vector (0, 1, 0), half depth 0.5 along z.
  const std::vector<Vec3> corners = {{1, 2.2f, 0.5f}, {1, 2.2f, -0.5f}, {1, 1.8f, 0.5f}, {1, 1.8f, -0.5f}};
  ASSERT_EQ(draw->verticesRenderer.size(), 4u);
  for (size_t i = 0; i < 4; ++i) expectNear(draw->verticesRenderer[i], corners[i], "corner " + std::to_string(i));
  EXPECT_THAT(draw->trianglesRenderer, ElementsAreArray({0, 1, 2, 2, 1, 3, 0, 2, 1, 1, 2, 3}));
  // Twelve indices are present but the counter stands at 6: the start cap advances it and the end
  // cap does not.
  EXPECT_EQ(draw->triangleId, 6);
  // The controller's lists and the mesh's own data are separate, so each change has to be handed
  // over to the mesh; these checks show that the last one was.
  EXPECT_EQ(draw->meshRender->vertices(), draw->verticesRenderer);
  EXPECT_EQ(draw->meshRender->triangles(), draw->trianglesRenderer);
  EXPECT_TRUE(pieces().empty());
  EXPECT_FALSE(draw->mirror);
}

TEST_F(DrawMeshBuilderTest, ThreeSamplesAlongXMakeTheTubeTwoSharedBoxesAndOneMirror) {
  buildStroke({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});

  // Each sample adds a section of four corners, and neighbouring segments share the section
  // between them: 3 x 4 = 12.
  EXPECT_EQ(draw->verticesRenderer.size(), 12u);
  EXPECT_THAT(draw->trianglesRenderer,
              ElementsAreArray({0, 1, 2, 2, 1, 3,                                           // start cap
                                0, 4, 1, 1, 4, 5, 1, 5, 3, 3, 5, 7, 3, 7, 2, 2, 7, 6, 2, 6, 0, 0, 6, 4,  // 0 -> 1
                                4, 8, 5, 5, 8, 9, 5, 9, 7, 7, 9, 11, 7, 11, 6, 6, 11, 10, 6, 10, 4, 4, 10, 8,
                                8, 10, 9, 9, 10, 11}));  // end cap
  // 6 for the start cap plus 2 x 24 for the segments gives 54, while the list itself has 60
  // entries.
  EXPECT_EQ(draw->triangleId, 54);  // the end cap does not advance it
  EXPECT_EQ(draw->meshRender->triangles(), draw->trianglesRenderer);
  EXPECT_EQ(draw->meshRender->normals().size(), 12u);

  ASSERT_TRUE(draw->mirror);
  // Two boxes, one for each segment, and a single mirror however many segments there are.
  ASSERT_EQ(pieces().size(), 3u);
  const auto box = boxes();
  ASSERT_EQ(box.size(), 2u);
  // First box: from the first sample to the second, half width 0.15.
  const std::vector<Vec3> first = {{0, 0.15f, 0.5f}, {0, 0.15f, -0.5f}, {0, -0.15f, 0.5f}, {0, -0.15f, -0.5f},
                                   {1, 0.15f, 0.5f}, {1, 0.15f, -0.5f}, {1, -0.15f, 0.5f}, {1, -0.15f, -0.5f}};
  const auto& v0 = meshOf(box[0]).vertices();
  const auto& v1 = meshOf(box[1]).vertices();
  ASSERT_EQ(v0.size(), 8u);
  ASSERT_EQ(v1.size(), 8u);
  for (size_t i = 0; i < 8; ++i) expectNear(v0[i], first[i], "first box corner " + std::to_string(i));
  // Exact equality is meant: the second box takes over the end corners of the first instead of
  // computing its own, so the two meet without a gap.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(v1[i], v0[i + 4]) << "shared corner " << i;
  expectNear(v1[4], {2, 0.15f, 0.5f}, "second box corner 4");
  for (engine::Object* b : box) EXPECT_EQ(meshOf(b).triangles(), kBoxTriangles);

  // The mirror holds the tube as it was before the last segment's faces.
  const engine::Mesh& m = meshOf(mirror());
  // The third section's vertices are already in the mirror although the faces that use them are
  // not.
  EXPECT_EQ(m.vertexCount(), 12);
  // The first 30 indices are the start cap and the first segment, 6 + 24. The second segment's 24
  // and the end cap's 6 are left out.
  EXPECT_EQ(m.triangles(), std::vector<int>(draw->trianglesRenderer.begin(), draw->trianglesRenderer.begin() + 30));
  auto* mirrorCollider = mirror()->getComponent<engine::MeshCollider>();
  ASSERT_NE(mirrorCollider, nullptr);
  EXPECT_FALSE(mirrorCollider->convex());
  EXPECT_EQ(mirrorCollider->vertices(), m.vertices());
  EXPECT_EQ(mirrorCollider->triangles(), m.triangles());
  auto* mirrorBody = mirror()->getComponent<engine::Rigidbody>();
  // The mirror has a body of its own, unlike the boxes, which belong to the controller's body.
  ASSERT_NE(mirrorBody, nullptr);
  EXPECT_TRUE(mirrorBody->isKinematic());
  EXPECT_TRUE(mirrorBody->detectCollisions());
  EXPECT_EQ(mirrorBody->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
}

TEST_F(DrawMeshBuilderTest, ReleasedOffTheSurfaceTheTubeStaysOpen) {
  buildStroke({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, /*closed=*/false);
  // 6 + 2 x 24 = 54: the start cap is present, the end cap is not.
  EXPECT_EQ(draw->trianglesRenderer.size(), 54u);
  EXPECT_EQ(draw->meshRender->triangles().size(), 54u);
}

TEST_F(DrawMeshBuilderTest, TubeAndBoxTrianglesFaceOutward) {
  buildStroke({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The helper only works for convex shapes, which this tube is because the stroke is straight.
  // The point (1, 0, 0) lies at its middle, and closing the stroke puts both caps under test.
  expectOutward(draw->verticesRenderer, draw->trianglesRenderer, {1, 0, 0}, "tube");
  const auto box = boxes();
  expectOutward(meshOf(box[0]).vertices(), meshOf(box[0]).triangles(), {0.5f, 0, 0}, "first box");
}

TEST_F(DrawMeshBuilderTest, TubeNormalsKeptSampleBySampleAreThoseOfTheWholeTube) {
  // Each sample recomputes only the end's normals; a winding stroke must end
  // with exactly the normals of one computation over the whole tube.
  std::vector<Vec3> samples;
  // The sine makes the stroke bend at each sample, so adding a segment really changes the normals
  // of the section it starts from. On a straight stroke a stale normal could go unnoticed.
  for (int k = 0; k < 40; ++k) samples.push_back({0.3f * k, std::sin(0.4f * k), 0});
  buildStroke(samples, false);
  const std::vector<Vec3> kept = draw->meshRender->normals();
  // Works on a copy, so recalculating leaves the controller's mesh as the stroke built it.
  engine::Mesh whole = *draw->meshRender;
  whole.recalculateNormals();
  ASSERT_EQ(kept.size(), whole.normals().size());
  // Compared exactly, without a tolerance, so even the rounding of the two ways of computing must
  // agree.
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], whole.normals()[i]) << "vertex " << i;
}

struct BoxCase {
  const char* name;
  Vec3 from, to;
};

TEST_F(DrawMeshBuilderTest, BoxesFaceOutwardWhicheverWayTheSegmentGoes) {
  const BoxCase cases[] = {{"+x", {0, 0, 0}, {1, 0, 0}},
                           {"+y", {3, 0, 0}, {3, 1, 0}},
                           {"-x", {6, 0, 0}, {5, 0, 0}},
                           {"down-left", {9, 9, 0}, {8.4f, 8.2f, 0}}};
  for (const BoxCase& c : cases) {
    const size_t before = boxes().size();
    draw->vertices = {};  // each case's box starts its own chain
    // The newer point comes first in the call, the reverse of the order in BoxCase.
    draw->CreateAMesh(c.to, c.from);
    ASSERT_EQ(boxes().size(), before + 1) << c.name;
    const engine::Mesh& m = meshOf(boxes().back());
    // The segment's midpoint lies inside its box whichever way the segment runs, so it serves as
    // the inner point for all cases.
    expectOutward(m.vertices(), m.triangles(), (c.from + c.to) * 0.5f, c.name);
  }
}

// The result is (-y, x, 0) divided by the length in the x-y plane. For (3, 4, 7) that length is 5,
// which gives (-0.8, 0.6, 0).
TEST_F(DrawMeshBuilderTest, SideVectorIsTheDirectionTurnedAQuarterCounterClockwise) {
  const std::pair<Vec3, Vec3> cases[] = {
      {{1, 0, 0}, {0, 1, 0}},      {{0, 1, 0}, {-1, 0, 0}},  {{0, -2, 0}, {1, 0, 0}},
      {{3, 4, 7}, {-0.8f, 0.6f, 0}},  // z is ignored, the result has unit length
      {{0, 0, 5}, {0, 0, 0}},      {{1e-6f, 0, 0}, {0, 0, 0}},  // too short: the section collapses
  };
  for (const auto& [direction, side] : cases) {
    const Vec3 got = stroke_section::sideVector(direction);
    expectNear(got, side, "direction " + std::to_string(direction.x) + ", " + std::to_string(direction.y));
  }
}

TEST_F(DrawMeshBuilderTest, SegmentGoingUpPutsCornersZeroAndOneAtMinusX) {
  buildStroke({{0, 0, 0}, {0, 1, 0}});
  const auto& v = meshOf(boxes().front()).vertices();
  // Going up, the side vector is (-1, 0, 0); times the collider's half width of 0.15 it puts
  // corner 0 at x = -0.15.
  expectNear(v[0], {-0.15f, 0, 0.5f}, "box corner 0");
  expectNear(v[1], {-0.15f, 0, -0.5f}, "box corner 1");
  expectNear(v[4], {-0.15f, 1, 0.5f}, "box corner 4");
  // The tube uses its own width, 0.4 against the collider's 0.3, so its corner lies at -0.2 and
  // the boxes stay slightly inside the visible tube.
  expectNear(draw->verticesRenderer[4], {-0.2f, 1, 0.5f}, "tube corner 4");
  // The first tube section keeps the side vector (0, 1, 0) whatever way the stroke goes.
  expectNear(draw->verticesRenderer[0], {0, 0.2f, 0.5f}, "tube corner 0");
}

TEST_F(DrawMeshBuilderTest, EveryPieceIsAFrictionlessObstacleOnTheDrawObjectLayer) {
  buildStroke({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}});
  frame();  // let the simulation take the pieces in
  // Three segments give three boxes, and the mirror makes four.
  ASSERT_EQ(pieces().size(), 4u);
  for (engine::Object* p : pieces()) {
    const std::string what = p == mirror() ? "mirror" : "box";
    EXPECT_EQ(p->name, "Mesh") << what;
    EXPECT_EQ(p->tag, "Obstacle") << what;
    EXPECT_EQ(p->layer(), kDrawObjectLayer) << what;
    EXPECT_NE(p->getComponent<MeshDraw>(), nullptr) << what;
    // Pieces serve collisions only; what is seen is the tube mesh on the controller's own object.
    EXPECT_EQ(p->getComponent<engine::MeshRenderer>(), nullptr) << what;
    auto* collider = p->getComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr) << what;
    EXPECT_EQ(collider->sharedMaterial(), material) << what;
    // The material stays the shared one, yet the friction in effect is zero, so the zero is set
    // for the collider and not in the material.
    EXPECT_EQ(collider->effectiveMaterial().dynamicFriction, 0.0f) << what;
    EXPECT_EQ(collider->effectiveMaterial().staticFriction, 0.0f) << what;
    if (p != mirror()) {
      EXPECT_TRUE(collider->convex());
      EXPECT_EQ(p->getComponent<engine::Rigidbody>(), nullptr);
      // Having no body of its own, a box attaches to the body on its parent, so the boxes move
      // together as one drawing.
      EXPECT_EQ(collider->attachedRigidbody(), body) << "a box is part of the controller's body";
    }
  }
  // The shared material keeps its original values, so anything else using it is not made
  // frictionless by a stroke.
  EXPECT_EQ(material->dynamicFriction, 0.4f);
  EXPECT_EQ(material->staticFriction, 0.5f);
}

}  // namespace
