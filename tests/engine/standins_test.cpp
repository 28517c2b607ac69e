// The data side of rendering, sound and platform services: camera projection,
// animation states, particle and sound bookkeeping, built-in meshes,
// materials from scene files, and the analytics sink.
#include <algorithm>
#include <cmath>
#include <optional>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_db.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/analytics.h"
#include "engine/platform/screen.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitives.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/screen_rect_of.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// The asset and data folders are separate here, so asset files are written under "assets/" and the
// analytics file appears under "data/". dir comes first because world uses the folder until it is
// destroyed.
class StandinsTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  World world{{.assetRoot = dir.path() / "assets", .dataDir = dir.path() / "data"}};
  LogCapture log{world.log()};

  // Adds the camera with its default settings and no tag. Tests that need an orthographic view or
  // the main camera change that afterwards.
  Camera* makeCamera(Vec3 position, Vec3 euler = {0, 0, 0}) {
    Object* o = world.createObject("Camera");
    o->transform.setPosition(position);
    o->transform.setEulerAngles(euler);
    return o->addComponent<Camera>();
  }
};

// Compares axis by axis with a tolerance, since most values here have passed through trigonometry
// or matrices. A mismatch on one axis does not stop the other two from being reported.
void expectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Where a ray meets the plane z = planeZ.
Vec3 hitZPlane(const Ray& ray, float planeZ) {
  // Solves origin.z + t * direction.z = planeZ for t. From z = -10 with direction z = 1 and the
  // plane at 0, t is 10. The ray must not run parallel to the plane, as direction.z would then be
  // zero.
  return ray.point((planeZ - ray.origin.z) / ray.direction.z);
}

// ------------------------------------------------------------------ camera

TEST_F(StandinsTest, PerspectiveRaysGoThroughTheirPixels) {
  Camera* cam = makeCamera({0, 0, -10});  // fov 60, screen 720 x 1280
  Ray centre = cam->screenPointToRay({360, 640});
  expectNear(centre.direction, {0, 0, 1});
  // A ray starts on the near plane, not at the camera's own position.
  expectNear(centre.origin, {0, 0, -10 + cam->nearClip});

  // 10 units ahead the view is tan(30 deg) * 10 high each way, times the aspect wide.
  const float halfH = std::tan(30 * kDeg2Rad) * 10, halfW = halfH * 720.0f / 1280.0f;
  // Pixel (0, 0) is the bottom left corner. With these numbers halfH is about 5.77 and halfW about
  // 3.25, so the two opposite corners meet z = 0 at (-3.25, -5.77) and (3.25, 5.77).
  expectNear(hitZPlane(cam->screenPointToRay({0, 0}), 0), {-halfW, -halfH, 0});
  expectNear(hitZPlane(cam->screenPointToRay({720, 1280}), 0), {halfW, halfH, 0});
  // The third value of a screen point is the distance ahead of the camera, here from z = -10 to z
  // = 0. The tolerance is wider because pixel values run into the hundreds.
  expectNear(cam->worldToScreenPoint({halfW, -halfH, 0}), {720, 0, 10}, 1e-3f);

  // Turned and tilted, the centre still looks along forward, and every point
  // of a ray projects back onto its pixel.
  Camera* turned = makeCamera({3, 4, 5}, {30, 45, 10});
  expectNear(turned->screenPointToRay({360, 640}).direction, turned->transform().forward());
  for (Vec2 pixel : {Vec2(0, 0), Vec2(100, 1200), Vec2(719, 3)}) {
    Ray ray = turned->screenPointToRay(pixel);
    Vec3 far = turned->worldToScreenPoint(ray.point(25));
    EXPECT_NEAR(far.x, pixel.x, 1e-2f);
    EXPECT_NEAR(far.y, pixel.y, 1e-2f);
  }
}

TEST_F(StandinsTest, OrthographicRaysAreParallel) {
  Camera* cam = makeCamera({1, 2, -10});
  cam->orthographic = true;
  // This is half the height of the view: 5 makes it reach from y = -3 to y = 7 around the camera's
  // y of 2. The half width follows from the aspect, 5 * 720 / 1280 = 2.8125.
  cam->orthographicSize = 5;
  Ray corner = cam->screenPointToRay({0, 0});
  expectNear(corner.direction, {0, 0, 1});
  const float halfW = 5 * 720.0f / 1280.0f;
  expectNear(hitZPlane(corner, 0), {1 - halfW, 2 - 5, 0});
  // The z passed in is a depth from the camera, so 10 from z = -10 lands on z = 0.
  expectNear(cam->screenToWorldPoint({720, 1280, 10}), {1 + halfW, 2 + 5, 0});

  // A square screen makes the view as wide as it is high.
  world.service<Screen>().setSize(1000, 1000);
  expectNear(hitZPlane(cam->screenPointToRay({1000, 500}), 0), {1 + 5, 2, 0});
  expectNear(cam->viewportToWorldPoint({0.5f, 0.5f, 3}), {1, 2, -7});
}

TEST_F(StandinsTest, MainCameraIsTheFirstActiveTaggedOne) {
  EXPECT_EQ(Camera::main(world), nullptr);
  makeCamera({0, 0, 0});  // untagged
  // Created before the active tagged camera, so a search that overlooked the inactive state would
  // return this one instead.
  Camera* hidden = makeCamera({0, 0, 0});
  hidden->object().tag = "MainCamera";
  hidden->object().setActive(false);
  Camera* tagged = makeCamera({0, 0, 0});
  tagged->object().tag = "MainCamera";
  EXPECT_EQ(Camera::main(world), tagged);
}

// ------------------------------------------------------------------ animation, particles, sound

// The rectangle of an object on the screen takes every active, enabled mesh
// below it, each through its own chain of parents, exactly as the transforms
// and the camera place its corners one by one.
TEST_F(StandinsTest, ScreenRectOfTakesEveryDrawnMeshBelowAnObject) {
  // The camera is turned, and the objects below are rotated and unevenly scaled, so that a
  // shortcut through axis-aligned boxes or a skipped parent would give a different rectangle.
  Camera* cam = makeCamera({0, 1, -12}, {8, -5, 0});
  Object* root = world.createObject("Hazard");
  root->transform.localPosition = {0.5f, -1, 2};
  root->transform.localScale = {1.5f, 0.7f, 1};
  root->transform.setLocalEulerAngles({0, 0, 20});
  // Makes an object that counts as drawn: a MeshFilter supplies the cube and a MeshRenderer draws
  // it. The rotation keeps the cube's corners off the axes of its parent.
  auto drawn = [&](const char* name, Object* parent, Vec3 at) {
    Object* o = world.createObject(name, parent);
    o->transform.localPosition = at;
    o->transform.setLocalEulerAngles({10, 30, -15});
    o->addComponent<MeshFilter>()->mesh = makeCube();
    o->addComponent<MeshRenderer>();
    return o;
  };
  // Arm has no mesh itself but adds its own turn, so Hand must be placed through Arm and then
  // Hazard.
  Object* arm = world.createObject("Arm", root);
  arm->transform.localPosition = {1, 0.3f, 0};
  arm->transform.setLocalEulerAngles({0, 45, 0});
  Object* hand = drawn("Hand", arm, {0.8f, 0.2f, 0.1f});
  Object* body = world.createObject("Body", root);
  body->transform.localPosition = {-1, -0.5f, 0.4f};
  // A skinned renderer holds its mesh itself, so Body counts without a MeshFilter.
  body->addComponent<SkinnedMeshRenderer>()->sharedMesh = makeSphere();
  // None of these counts: far off, so that any of them would widen the rectangle.
  Object* hidden = drawn("Hidden", arm, {40, 0, 0});
  hidden->setActive(false);
  drawn("Switched off", root, {-40, 0, 0})->getComponent<MeshRenderer>()->setEnabled(false);
  // No frame runs between this call and screenRectOf, so a renderer that has been destroyed must
  // be left out at once.
  world.destroy(drawn("Going", body, {0, 40, 0})->getComponent<MeshRenderer>());
  // A renderer with no mesh to draw adds no corners and must not upset the search.
  world.createObject("Empty", arm)->addComponent<MeshRenderer>();

  // Starts as an inside-out rectangle, so the first projected corner sets all four limits.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Object* o : {hand, body}) {
    const MeshBounds& b = o == hand ? o->getComponent<MeshFilter>()->mesh->bounds()
                                    : o->getComponent<SkinnedMeshRenderer>()->sharedMesh->bounds();
    // The three bits of corner choose min or max for x, y and z: 5 is binary 101, giving max.x,
    // min.y, max.z. The eight values cover the whole box.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
      const Vec3 p = cam->worldToScreenPoint(o->transform.transformPoint(local));
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  }
  const std::optional<PixelRect> rect = screenRectOf(*root, *cam);
  ASSERT_TRUE(rect);
  // Compared exactly, not within a tolerance, so screenRectOf must get the same floats as the
  // corner-by-corner way above. Reordering its arithmetic can fail this test by a last-digit
  // difference.
  EXPECT_EQ(rect->x, x0);
  EXPECT_EQ(rect->y, y0);
  EXPECT_EQ(rect->width, x1 - x0);
  EXPECT_EQ(rect->height, y1 - y0);

  EXPECT_FALSE(screenRectOf(*hidden, *cam));
  root->setActive(false);
  // Arm itself is still switched on; it yields no rectangle because its parent is inactive.
  EXPECT_FALSE(screenRectOf(*arm, *cam));
}

TEST_F(StandinsTest, AnimatorPlaysKnownStatesOnly) {
  Object* o = world.createObject("Enemy");
  auto* anim = o->addComponent<Animator>();
  anim->states = {"Idle", "Run", "Attack"};
  // The Animator was added before it had any states, so the object is switched off and on to make
  // it start again with the list in place.
  o->setActive(false);
  o->setActive(true);  // enters the first state when no default is named
  EXPECT_EQ(anim->currentState(), "Idle");

  EXPECT_TRUE(anim->play("Run"));
  // The new state is current as soon as the fade begins; isInTransition() alone tells that the 0.1
  // seconds are still running. Advancing by 0.15 passes their end.
  EXPECT_TRUE(anim->crossFade("Attack", 0.1f));
  EXPECT_EQ(anim->currentState(), "Attack");
  EXPECT_TRUE(anim->isInTransition());
  world.advance(0.15);
  EXPECT_FALSE(anim->isInTransition());

  // An unknown state is refused: the call returns false, a line is logged, the current state
  // stays, and the history below gets no entry for it.
  EXPECT_FALSE(anim->play("Fly"));
  EXPECT_EQ(anim->currentState(), "Attack");
  EXPECT_TRUE(log.contains("no state 'Fly'"));
  EXPECT_EQ(anim->history(), (std::vector<std::string>{"Idle", "Run", "Attack"}));

  anim->setTrigger("hit");
  anim->setFloat("speed", 2.5f);
  // A trigger reads as a true bool until it is reset. A parameter that was not set reads as zero,
  // as "absent" shows below.
  EXPECT_TRUE(anim->getBool("hit"));
  anim->resetTrigger("hit");
  EXPECT_FALSE(anim->getBool("hit"));
  EXPECT_EQ(anim->getFloat("speed"), 2.5f);
  EXPECT_EQ(anim->getInteger("absent"), 0);

  // A named default takes precedence over the first in the list, and reactivation starts from it
  // instead of resuming "Attack".
  anim->defaultState = "Run";
  o->setActive(false);
  o->setActive(true);
  EXPECT_EQ(anim->currentState(), "Run");
}

TEST_F(StandinsTest, ParticleEffectCountsPlaysAndEndsAfterItsDuration) {
  Object* o = world.createObject("Smoke");
  auto* fx = o->addComponent<ParticleEffect>();  // plays on awake
  EXPECT_EQ(fx->playCount(), 1);
  fx->loop = false;
  fx->duration = 0.5f;
  // Playing again while already playing counts as another play. The duration set just before
  // applies to it: 0.6 seconds later it has run past its 0.5.
  fx->play();
  EXPECT_EQ(fx->playCount(), 2);
  EXPECT_TRUE(fx->isPlaying());
  world.advance(0.6);
  EXPECT_FALSE(fx->isPlaying());

  // With this off, reactivating the object starts nothing, so the count stays at 2.
  fx->playOnAwake = false;
  o->setActive(false);
  o->setActive(true);
  EXPECT_EQ(fx->playCount(), 2);
}

TEST_F(StandinsTest, AudioRecordsWhatSounded) {
  // The contents hardly matter, since the test checks the path the clip resolves to and not its
  // sound.
  dir.write("assets/audio/Win.wav", "RIFF");
  Object* o = world.createObject("Sound");
  auto* source = o->addComponent<AudioSource>();
  source->clip = "audio/Win";
  source->volume = 0.8f;
  auto& audio = world.service<Audio>();
  EXPECT_TRUE(audio.plays().empty());  // no clip when it was enabled

  // The one-shot names its own clip and leaves source->clip alone. Its volume is multiplied by the
  // source's: 0.8 * 0.5 = 0.4.
  source->playOneShot("audio/sfx/Coin", 0.5f);
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip, "audio/Win");
  ASSERT_EQ(audio.plays().size(), 2u);
  EXPECT_EQ(audio.plays()[0].clip, "Coin");
  EXPECT_TRUE(audio.plays()[0].oneShot);
  EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.4f);
  EXPECT_EQ(audio.plays()[1].clip, "Win");
  EXPECT_FALSE(audio.plays()[1].oneShot);
  EXPECT_EQ(audio.clip("audio/Win").file, dir.path() / "assets/audio/Win.wav");
  // No file was written for Coin, so its path is empty, yet its play was recorded above under the
  // last part of its name.
  EXPECT_TRUE(audio.clip("audio/sfx/Coin").file.empty());

  o->setActive(false);  // stops; playOnAwake starts it again on activation
  EXPECT_FALSE(source->isPlaying());
  o->setActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.plays().size(), 3u);

  // Muting stops plays from being recorded but not the source's state: play() still makes it
  // report that it is playing.
  source->mute = true;
  source->playOneShot("audio/sfx/Coin");
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.plays().size(), 3u);  // a muted source is silent
}

// ------------------------------------------------------------------ meshes

TEST(PrimitiveTest, FacesAndNormalsPointOutward) {
  struct Case {
    const char* name;
    int vertices, triangles;  // -1: not checked
    Vec3 extents;
    // A flat shape needs a given direction because its centre is the origin: its points lie in one
    // plane with it, so their positions say nothing about which side is the front.
    Vec3 flatNormal;  // for a flat shape; zero for a closed one
  };
  // The counts follow from unshared corners and grids: a cube has 6 faces of 4 vertices and 2
  // triangles, and the plane is a grid of 11 x 11 vertices, so 10 x 10 squares of 2 triangles.
  const Case cases[] = {
      {"Cube", 24, 12, {0.5f, 0.5f, 0.5f}, {}},
      {"Sphere", -1, -1, {0.5f, 0.5f, 0.5f}, {}},
      {"Capsule", -1, -1, {0.5f, 1, 0.5f}, {}},
      {"Cylinder", -1, -1, {0.5f, 1, 0.5f}, {}},
      {"Plane", 121, 200, {5, 0, 5}, {0, 1, 0}},
      {"Quad", 4, 2, {0.5f, 0.5f, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = makePrimitive(c.name);
    ASSERT_TRUE(mesh);
    if (c.vertices >= 0) {
      EXPECT_EQ(mesh->vertexCount(), c.vertices);
    }
    if (c.triangles >= 0) {
      EXPECT_EQ(mesh->triangleCount(), c.triangles);
    }
    expectNear(mesh->bounds().center(), {0, 0, 0});
    expectNear(mesh->bounds().extents(), c.extents);
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());

    const bool flat = c.flatNormal != Vec3(0);
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    int inward = 0, degenerate = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      // The cross product of two edges points to the side from which the triangle's winding makes
      // it face, and its length is twice the area, so a length near zero marks a collapsed
      // triangle.
      Vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (glm::length(face) < 1e-7f) ++degenerate;
      // The closed shapes are convex and centred on the origin, so the triangle's centroid, taken
      // as a vector, points outward. A face turned the other way gives a negative dot product.
      Vec3 out = flat ? c.flatNormal : (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      if (glm::dot(face, out) <= 0) ++inward;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      // The same reasoning for vertices: the position itself serves as the outward direction. The
      // test is for the same half-space, not for equality, as a cube's corner normals do not run
      // along the diagonal.
      Vec3 out = flat ? c.flatNormal : v[i];
      if (glm::dot(mesh->normals()[i], out) <= 0) ++inward;
      EXPECT_NEAR(glm::length(mesh->normals()[i]), 1, 1e-4f);
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(degenerate, 0);
  }
  EXPECT_EQ(makePrimitive("Torus"), nullptr);
}

TEST(MeshTest, EditsAreCheckedAndCounted) {
  Mesh mesh;
  mesh.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 2}});
  expectNear(mesh.bounds().center(), {0.5f, 0.5f, 1});
  const auto before = mesh.version();
  // A refused list must leave the version alone, or whoever watches it would take up a change that
  // did not happen. With four vertices the highest valid index is 3.
  EXPECT_FALSE(mesh.setTriangles({0, 1}));     // not whole triangles
  EXPECT_FALSE(mesh.setTriangles({0, 1, 4}));  // past the vertices
  EXPECT_EQ(mesh.version(), before);
  EXPECT_TRUE(mesh.setTriangles({0, 1, 2}));
  // Naming submesh 2 creates the missing ones on the way, so submesh 1 exists but is empty and
  // adds nothing to allTriangles().
  EXPECT_TRUE(mesh.setTriangles({1, 3, 2}, 2));  // grows to three submeshes
  EXPECT_EQ(mesh.subMeshCount(), 3);
  EXPECT_TRUE(mesh.triangles(1).empty());
  EXPECT_EQ(mesh.allTriangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
  EXPECT_GT(mesh.version(), before);

  mesh.recalculateNormals();
  expectNear(mesh.normals()[0], {0, 0, -1});  // (0,1,0) x (1,0,0) faces -z
}

TEST(MeshTest, AppendingGrowsTheMeshAsSettingTheLongerListsWould) {
  Mesh grown, whole;
  // All away from the origin, so that bounds grown from a zero box show.
  grown.appendVertices(std::vector<Vec3>{{1, 1, 1}, {2, 1.5f, 1}});
  grown.appendVertices(std::vector<Vec3>{{1.5f, 3, 2}});
  // Built in one step as the yardstick. Its box runs from (1, 1, 1) to (2, 3, 2); a grown box that
  // had started at zero would have its minimum at the origin.
  whole.setVertices({{1, 1, 1}, {2, 1.5f, 1}, {1.5f, 3, 2}});
  EXPECT_EQ(grown.vertices(), whole.vertices());
  expectNear(grown.bounds().min, whole.bounds().min);
  expectNear(grown.bounds().max, whole.bounds().max);

  EXPECT_TRUE(grown.appendTriangles(std::vector<int>{0, 1, 2}));
  const auto before = grown.version();
  EXPECT_FALSE(grown.appendTriangles(std::vector<int>{0, 1}));     // not whole triangles
  EXPECT_FALSE(grown.appendTriangles(std::vector<int>{2, 1, 3}));  // past the vertices
  EXPECT_EQ(grown.version(), before);
  // Indices count from the mesh's first vertex, not from the last appended block, and the new
  // triangle goes after the existing ones.
  EXPECT_TRUE(grown.appendTriangles(std::vector<int>{2, 1, 0}));
  EXPECT_EQ(grown.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 0}));
}

TEST(MeshTest, AMeshGrownAtItsEndTellsWhereItChangedSinceAVersion) {
  Mesh mesh;
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.setTriangles({0, 1, 2});
  mesh.recalculateNormals();
  const uint64_t copied = mesh.version();
  // Asked about the current version, the mesh reports an empty tail: it starts at 3, one past the
  // last vertex.
  EXPECT_FALSE(mesh.changedSince(copied).whole);
  EXPECT_EQ(mesh.changedSince(copied).firstVertex, 3u) << "nothing changed";

  mesh.appendVertices(std::vector<Vec3>{{1, 1, 0}});
  mesh.appendTriangles(std::vector<int>{2, 1, 3});
  // Recalculates from vertex 3 and index 3 on, where the appended parts begin. Unlike
  // recalculateNormals(), this leaves the change describable as a tail.
  mesh.recalculateNormalsOfEnd(3, 3);
  Mesh::Tail tail = mesh.changedSince(copied);
  EXPECT_FALSE(tail.whole);
  EXPECT_EQ(tail.firstVertex, 3u);
  EXPECT_EQ(tail.firstIndex, 3u);
  EXPECT_TRUE(mesh.changedSince(copied - 1).whole) << "recalculateNormals changed every normal";

  const uint64_t grown = mesh.version();
  // Setting the vertices counts as a whole change even when the values are the same.
  mesh.setVertices(mesh.vertices());
  EXPECT_TRUE(mesh.changedSince(grown).whole);

  const uint64_t before = mesh.version();
  // Once the history no longer reaches back to the asked version, the mesh has to answer "whole",
  // though each step was a mere append.
  for (int i = 0; i < 20; ++i) mesh.appendVertices(std::vector<Vec3>{{2, 2, 0}});
  EXPECT_TRUE(mesh.changedSince(before).whole) << "more changes than the mesh remembers";
}

// Everything a mesh shows, to tell whether an edit of another mesh reached it.
struct MeshState {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<std::vector<int>> triangles;
  Vec3 boundsMin, boundsMax;
  // Part of the comparison, so two meshes match only if their versions do. A copy must therefore
  // carry the version over, and the same edit must advance it by the same amount in both.
  uint64_t version;

  // Copies the lists, so the state stays valid and unchanged after the mesh is edited or
  // destroyed.
  explicit MeshState(const Mesh& m)
      : vertices(m.vertices()), normals(m.normals()), uvs(m.uvs()), colors(m.colors()),
        boundsMin(m.bounds().min), boundsMax(m.bounds().max), version(m.version()) {
    for (int s = 0; s < m.subMeshCount(); ++s) triangles.push_back(m.triangles(s));
  }
  bool operator==(const MeshState&) const = default;
};

// Four vertices, two triangles and every per-vertex list, the normals not
// yet the recalculated ones.
Mesh sampleMesh() {
  Mesh m;
  m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}});
  m.setTriangles({0, 2, 1, 1, 2, 3});
  // Deliberately not what the triangles would give; otherwise recalculateNormals would change no
  // normals in the test that uses this mesh.
  m.setNormals(std::vector<Vec3>(4, Vec3{0, 1, 0}));
  m.setUvs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  m.setColors(std::vector<Color>(4, Color{1, 0, 0, 1}));
  return m;
}

TEST(MeshTest, ACopyChangedLeavesTheOriginalAsItWasAndTheOtherWayRound) {
  // Each entry pairs a label for the failure trace with a lambda that captures nothing, which is
  // why it converts to a plain function pointer. A new way to change a mesh needs an entry here.
  const std::pair<const char*, void (*)(Mesh&)> edits[] = {
      {"setVertices", [](Mesh& m) { m.setVertices({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {6, 6, 6}}); }},
      {"appendVertices", [](Mesh& m) { m.appendVertices(std::vector<Vec3>{{9, 9, 9}}); }},
      {"setNormals", [](Mesh& m) { m.setNormals({}); }},
      {"setUvs", [](Mesh& m) { m.setUvs({}); }},
      {"setColors", [](Mesh& m) { m.setColors({}); }},
      {"setTriangles", [](Mesh& m) { m.setTriangles({3, 2, 1}); }},
      {"appendTriangles", [](Mesh& m) { m.appendTriangles(std::vector<int>{0, 1, 3}); }},
      {"setSubMeshCount", [](Mesh& m) { m.setSubMeshCount(2); }},
      {"recalculateNormals", [](Mesh& m) { m.recalculateNormals(); }},
      {"recalculateNormalsOfEnd", [](Mesh& m) {
         m.appendVertices(std::vector<Vec3>{{2, 2, 0}});
         m.appendTriangles(std::vector<int>{3, 2, 4});
         // The sample has six indices, so the triangle appended just before begins at index 6.
         m.recalculateNormalsOfEnd(3, 6);
       }},
      {"clear", [](Mesh& m) { m.clear(); }},
  };
  const MeshState sample(sampleMesh());
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    // Edits a mesh that was not copied to learn the right outcome, which the edited copy and the
    // edited original must then both match.
    Mesh alone = sampleMesh();
    edit(alone);
    const MeshState wanted(alone);
    // Guards the test itself: an edit without effect would pass the checks below even if copies
    // shared everything.
    ASSERT_NE(wanted, sample) << "the edit changes nothing";

    const Mesh original = sampleMesh();
    Mesh copy = original;
    edit(copy);
    EXPECT_EQ(MeshState(copy), wanted);
    EXPECT_EQ(MeshState(original), sample) << "the copy's edit reached the original";

    // The other way round, with a copy made by assignment whose lists are
    // held while the original changes and goes.
    Mesh assigned;
    const std::vector<Vec3>* held = nullptr;
    {
      Mesh changed = sampleMesh();
      assigned = changed;
      // Keeps the address of the copy's list, not its contents. It is read after the original has
      // been edited and destroyed, so the list must neither move nor vanish with the original.
      held = &assigned.vertices();
      edit(changed);
      EXPECT_EQ(MeshState(changed), wanted);
    }
    EXPECT_EQ(MeshState(assigned), sample) << "the original's edit reached its copy";
    EXPECT_EQ(*held, sample.vertices);
  }
}

TEST(MeshTest, ABuiltInChangedLeavesTheNextOneBuiltWhole) {
  // The temporary mesh is gone after this line; the state taken from it holds its own lists.
  const MeshState built(*makePrimitive("Cube"));
  auto changed = makePrimitive("Cube");
  changed->setVertices({{1, 2, 3}});
  changed->appendTriangles(std::vector<int>{0, 0, 0});
  changed->clear();
  // Had the edits above reached data shared between built-in cubes, this new cube would show them.
  EXPECT_EQ(MeshState(*makePrimitive("Cube")), built);
}

TEST(MeshTest, AGrownCopyTellsItsTailAsTheOriginalWould) {
  Mesh original;
  original.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  original.setTriangles({0, 1, 2});
  original.recalculateNormals();
  const uint64_t copied = original.version();  // as a renderer took it
  original.appendVertices(std::vector<Vec3>{{1, 1, 0}});

  // Grown before the copy and after it: the tail counts both.
  Mesh grown = original;
  // Changes the copy alone. Its tail since the copied version combines the vertex inherited from
  // the original with its own triangle, so it starts at vertex 3 and index 3.
  grown.appendTriangles(std::vector<int>{2, 1, 3});
  grown.recalculateNormalsOfEnd(3, 3);
  const Mesh::Tail tail = grown.changedSince(copied);
  EXPECT_FALSE(tail.whole);
  EXPECT_EQ(tail.firstVertex, 3u);
  EXPECT_EQ(tail.firstIndex, 3u);

  // The original's tail also starts at vertex 3, for its own append. Its index start of 3 equals
  // its index count, meaning that no triangle was added.
  const Mesh::Tail own = original.changedSince(copied);
  EXPECT_FALSE(own.whole);
  EXPECT_EQ(own.firstVertex, 3u);
  EXPECT_EQ(own.firstIndex, 3u) << "the copy's triangle is not the original's";
  EXPECT_EQ(original.triangles().size(), 3u);
}

// ------------------------------------------------------------------ scene files and services

TEST_F(StandinsTest, SceneFilesBuildMeshesAndShareMaterials) {
  dir.write("assets/materials/Bg.json", R"({"color": [0, 0, 1], "texture": "sprites/Sky"})");
  dir.write("assets/scenes/Game.json", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                 {"type": "MeshRenderer", "materials": ["materials/Bg"]}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["materials/Bg"]}]},
    {"name": "C", "components": [{"type": "MeshRenderer", "materials": ["materials/Bg"], "color": "#ff0000"}]}
  ]})");
  ASSERT_TRUE(world.loadSceneNow("Game")) << (world.assetErrors().empty() ? "" : world.assetErrors().back());
  auto* a = world.find("A")->getComponent<MeshRenderer>();
  auto* b = world.find("B")->getComponent<MeshRenderer>();
  auto* c = world.find("C")->getComponent<MeshRenderer>();
  EXPECT_EQ(world.find("A")->getComponent<MeshFilter>()->mesh->vertexCount(), 24);

  ASSERT_TRUE(a->sharedMaterial());
  // Compares the pointers: naming the same material file gives both renderers one material, not
  // two equal ones.
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial()->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(a->sharedMaterial()->texture, "sprites/Sky");
  // The colour shortcut tints a copy; the shared one keeps its colour.
  EXPECT_EQ(c->sharedMaterial()->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(c->sharedMaterial()->texture, "sprites/Sky");

  // material() copies once, then keeps handing out that copy.
  auto own = a->material();
  EXPECT_NE(own, b->sharedMaterial());
  EXPECT_EQ(a->material(), own);
  // After material() the renderer of A owns its material, so this colour must not show on B, which
  // still uses the shared one.
  own->color = {0, 1, 0, 1};
  EXPECT_EQ(b->sharedMaterial()->color, (Color{0, 0, 1, 1}));

  // A copy of the object keeps sharing the shared material and rebuilds its cube.
  Object* copy = world.instantiate(*world.find("B"));
  EXPECT_EQ(copy->getComponent<MeshRenderer>()->sharedMaterial(), b->sharedMaterial());
  Object* cubeCopy = world.instantiate(*world.find("A"));
  EXPECT_EQ(cubeCopy->getComponent<MeshFilter>()->mesh->vertexCount(), 24);
  // A was copied after its own material turned green, so the copy shows that colour and not the
  // blue of the file.
  EXPECT_EQ(cubeCopy->getComponent<MeshRenderer>()->sharedMaterial()->color, (Color{0, 1, 0, 1}));
}

TEST_F(StandinsTest, AnUnknownPrimitiveIsAnAssetFault) {
  dir.write("assets/scenes/Bad.json",
            R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter", "primitive": "Torus"}]}]})");
  EXPECT_FALSE(world.loadSceneNow("Bad"));
  // back() on an empty list would be undefined, so the test stops here if no error was recorded.
  ASSERT_FALSE(world.assetErrors().empty());
  EXPECT_NE(world.assetErrors().back().find("unknown primitive 'Torus'"), std::string::npos)
      << world.assetErrors().back();
}

TEST_F(StandinsTest, AnalyticsKeepsEventsAndAppendsJsonLines) {
  auto& analytics = world.service<Analytics>();
  // The value contains quotes and a line break. Both must be escaped in the file, or the event
  // would spread over two lines and break the reading below.
  analytics.customEvent("level_start", {{"level", "3"}, {"quote", "a \"b\"\n"}});
  analytics.customEvent("open_app");
  ASSERT_EQ(analytics.events().size(), 2u);
  EXPECT_EQ(analytics.events()[0].params.at("level"), "3");

  // Read while the world is still alive, so each event must have reached the file by the time
  // customEvent returned.
  std::ifstream in(dir.path() / "data/analytics.jsonl");
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  EXPECT_FALSE(std::getline(in, extra));
  auto j = nlohmann::json::parse(first);
  EXPECT_EQ(j["name"], "level_start");
  EXPECT_EQ(j["params"]["quote"], "a \"b\"\n");
  // An event without parameters is written with an empty object, not with null or a missing key.
  EXPECT_EQ(nlohmann::json::parse(second)["params"], nlohmann::json::object());
}

TEST_F(StandinsTest, ScreenDefaultsToTheDesignScreen) {
  auto& screen = world.service<Screen>();
  EXPECT_EQ(screen.width(), 720);
  EXPECT_EQ(screen.height(), 1280);
  EXPECT_EQ(screen.dpi(), 320);
  EXPECT_EQ(screen.safeArea(), (PixelRect{0, 0, 720, 1280}));
  screen.setSize(1080, 2340);
  EXPECT_EQ(screen.safeArea(), (PixelRect{0, 0, 1080, 2340}));  // follows the size until set
  screen.setSafeArea({0, 100, 1080, 2140});
  screen.setSize(1080, 2400);
  // Once set, the area no longer follows the size: its upper edge stays at 100 + 2140 = 2240,
  // although the screen is now 2400 high.
  EXPECT_EQ(screen.safeArea().yMax(), 2240);
}

}  // namespace
