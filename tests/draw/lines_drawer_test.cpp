// The line drawer: lines from pointer drags, stopping at finished lines, with
// a curve path and a tube once a line has six points.
#include <gtest/gtest.h>

#include <vector>

#include "draw/line.h"
#include "draw/lines_drawer.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/path/curve_path.h"
#include "engine/path/path_tube_mesh.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Pointer positions pass through pixels, so points come back within rounding.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(glm::distance(a, b), 0, 1e-4f) << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

constexpr int kCantDrawOver = 10;

// An orthographic camera looking along +z at the x-y plane, a drawer at the
// origin and its inactive line template (renderer, path, tube, edge collider).
class LinesDrawerTest : public ::testing::Test {
 public:
  LinesDrawerTest() {
    world.layers().define(kCantDrawOver, "CantDrawOver");
    engine::Object* camObject = world.createObject("Camera");
    camObject->tag = "MainCamera";
    camObject->transform.localPosition = {0, 0, -10};
    camera = camObject->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;

    engine::Object* drawerObject = world.createObject("LinesDrawer");
    engine::Object* templ = world.createObject("LineTemplate", drawerObject);
    templ->setActive(false);
    templ->addComponent<engine::LineRenderer>();
    templ->addComponent<engine::CurvePath>();
    templ->addComponent<engine::MeshFilter>();
    templ->addComponent<engine::PathTubeMesh>()->radius = 0.1f;
    templ->addComponent<engine::EdgeCollider2D>()->setEdgeRadius(0.1f);
    templ->addComponent<Line>();

    drawer = drawerObject->addComponent<LinesDrawer>();
    drawer->lineTemplate = templ->getComponent<Line>();
    drawer->cantDrawOverLayer.names = {"CantDrawOver"};
    drawer->lineWidth = 0.3f;  // cast radius 0.1
    drawer->linePointsMinDistance = 0.1f;
    frame();
  }

  void frame() { world.frame(1.0f / 60); }
  engine::Input& input() { return world.service<engine::Input>(); }
  Vec2 pixel(Vec2 p) const {
    const Vec3 s = camera->worldToScreenPoint({p.x, p.y, 0});
    return {s.x, s.y};
  }
  void press(Vec2 p) { input().pointerDown(pixel(p)); }
  void moveTo(Vec2 p) { input().pointerMove(pixel(p)); }
  void release(Vec2 p) { input().pointerUp(pixel(p)); }
  // Presses at the first point, one frame on each, released at the last.
  void drag(const std::vector<Vec2>& points) {
    press(points.front());
    for (Vec2 p : points) {
      moveTo(p);
      frame();
    }
    release(points.back());
    frame();
  }
  std::vector<Line*> lines() const { return world.findAllActive<Line>(); }
  static std::vector<Vec2> straight(Vec2 from, Vec2 to, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) out.push_back(from + (to - from) * (static_cast<float>(i) / steps));
    return out;
  }

  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  engine::LogCapture log{world.log()};
  engine::Camera* camera = nullptr;
  LinesDrawer* drawer = nullptr;
};

TEST_F(LinesDrawerTest, ATapMakesAOnePointLineAndDiscardsItOnRelease) {
  EXPECT_EQ(drawer->cantDrawOverLayerIndex, kCantDrawOver);
  press({1, 1});
  frame();
  ASSERT_EQ(lines().size(), 1u);
  Line* line = drawer->currentLine.get();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->object().parent(), &drawer->object());
  EXPECT_EQ(line->pointsCount, 1);  // added in the frame of the press
  EXPECT_NEAR(line->points[0].x, 1, 1e-4f);
  EXPECT_NEAR(line->points[0].y, 1, 1e-4f);
  frame();
  frame();
  EXPECT_EQ(line->pointsCount, 1);  // holding still adds nothing

  release({1, 1});
  frame();
  EXPECT_FALSE(drawer->currentLine);
  EXPECT_TRUE(lines().empty());

  // Down and up within one frame: the same, in that one frame.
  press({2, 2});
  release({2, 2});
  frame();
  EXPECT_FALSE(drawer->currentLine);
  EXPECT_TRUE(lines().empty());
}

TEST_F(LinesDrawerTest, SamplesCloserThanTheMinimumDistanceAreDropped) {
  EXPECT_FLOAT_EQ(Line().pointsMinDistance, 0.1f);
  drawer->linePointsMinDistance = 0.25f;
  press({0, 0});
  frame();
  for (float x : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.56f, 0.6f}) {
    moveTo({x, 0});
    frame();
  }
  Line* line = drawer->currentLine.get();
  ASSERT_TRUE(line);
  EXPECT_FLOAT_EQ(line->pointsMinDistance, 0.25f);
  EXPECT_FLOAT_EQ(line->circleColliderRadius, 0.15f);  // half the line width
  ASSERT_EQ(line->pointsCount, 3);  // 0, 0.3 and 0.56: each at least 0.25 from the last kept
  EXPECT_NEAR(line->points[1].x, 0.3f, 1e-4f);
  EXPECT_NEAR(line->points[2].x, 0.56f, 1e-4f);
  EXPECT_EQ(line->GetLastPoint(), line->points[2]);
  auto* renderer = line->object().getComponent<engine::LineRenderer>();
  ASSERT_EQ(renderer->positionCount(), 3);
  EXPECT_EQ(renderer->getPosition(2), Vec3(line->points[2], 0));

  release({0.6f, 0});
  frame();
  EXPECT_EQ(line->object().layer(), kCantDrawOver);  // kept: two points or more
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(LinesDrawerTest, ADragIntoAFinishedLineEndsThereAndDoesNotRestart) {
  drag(straight({0, -2}, {0, 2}, 20));
  ASSERT_EQ(lines().size(), 1u);
  Line* wall = lines()[0];
  EXPECT_EQ(wall->object().layer(), kCantDrawOver);

  // Across the first line from the left, then on past it and back.
  press({-2, 0});
  for (Vec2 p : straight({-2, 0}, {2, 0}, 20)) {
    moveTo(p);
    frame();
  }
  EXPECT_FALSE(drawer->currentLine);
  ASSERT_EQ(lines().size(), 2u);
  Line* stopped = lines()[1];
  EXPECT_EQ(stopped->object().layer(), kCantDrawOver);  // ended by the wall, kept
  ASSERT_GE(stopped->pointsCount, 2);
  for (Vec2 p : stopped->points) EXPECT_LT(p.x, -0.2f + 1e-4f);  // edge radius 0.1 + cast radius 0.1
  const int kept = stopped->pointsCount;

  moveTo({1, 1});
  frame();
  release({1, 1});
  frame();
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_EQ(stopped->pointsCount, kept);

  // A press on a finished line makes a line that ends at once and is discarded.
  drag({{0, 1}, {0.5f, 1}});
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(LinesDrawerTest, FivePointsGiveAPathAndTheSixthBuildsTheTube) {
  const std::vector<Vec2> pts = {{0, 0}, {0.5f, 0}, {1, 0.5f}, {1.5f, 0.5f}, {2, 0}, {2.5f, -0.5f}};
  press(pts[0]);
  for (size_t i = 0; i < 5; ++i) {
    moveTo(pts[i]);
    frame();
  }
  Line* line = drawer->currentLine.get();
  ASSERT_TRUE(line);
  ASSERT_EQ(line->pointsCount, 5);
  auto* curve = line->object().getComponent<engine::CurvePath>();
  auto* tube = line->object().getComponent<engine::PathTubeMesh>();
  const engine::BezierPath& path = curve->path();
  // Line point i went to path point i; the fifth needed a new segment ending there.
  ASSERT_EQ(path.numPoints(), 7);
  for (int i = 0; i < 4; ++i) expectNear(path.getPoint(i), Vec3(pts[static_cast<size_t>(i)], 0));
  expectNear(path.getPoint(6), Vec3(pts[4], 0));
  EXPECT_EQ(curve->updateCount(), 0);
  EXPECT_EQ(tube->rebuildCount(), 0);
  EXPECT_FALSE(line->object().getComponent<engine::MeshFilter>()->mesh);

  moveTo(pts[5]);
  frame();
  ASSERT_EQ(line->pointsCount, 6);
  ASSERT_EQ(path.numPoints(), 7);
  for (int i = 0; i < 6; ++i) expectNear(path.getPoint(i), Vec3(pts[static_cast<size_t>(i)], 0));
  expectNear(path.getPoint(6), Vec3(pts[4], 0));
  EXPECT_EQ(curve->updateCount(), 1);
  EXPECT_EQ(tube->rebuildCount(), 1);
  auto mesh = line->object().getComponent<engine::MeshFilter>()->mesh;
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexCount(), tube->ringCount() * tube->ringVertices);
  EXPECT_GT(tube->ringCount(), 2);
}

TEST_F(LinesDrawerTest, TheFinishedLinesColliderFollowsItsPoints) {
  drag(straight({-1, 1}, {1, 1}, 4));
  ASSERT_EQ(lines().size(), 1u);
  auto* edge = lines()[0]->object().getComponent<engine::EdgeCollider2D>();
  ASSERT_EQ(edge->points().size(), 5u);
  expectNear(Vec3(edge->points()[4], 0), {1, 1, 0});
}

// The Lines scene loads without a window and lines drawn in it stop at its block.
TEST(LinesSceneTest, LoadsHeadlessAndDrawsLinesThatStopAtTheBlock) {
  testing_support::TempDir data;
  engine::World world{{.dataDir = data.path()}};
  ASSERT_TRUE(world.loadSceneNow("Lines")) << (world.assetErrors().empty() ? "" : world.assetErrors().back());
  EXPECT_EQ(world.layers().index("CantDrawOver"), 10);
  world.frame(1.0f / 60);
  auto* drawer = world.findFirstActive<LinesDrawer>();
  ASSERT_TRUE(drawer);
  ASSERT_TRUE(drawer->cam);
  ASSERT_TRUE(drawer->lineTemplate);
  engine::Object* block = world.find("Block");
  ASSERT_TRUE(block);
  const Vec3 top = block->transform.position();

  auto& input = world.service<engine::Input>();
  auto pixel = [&](Vec2 p) {
    const Vec3 s = drawer->cam->worldToScreenPoint({p.x, p.y, 0});
    return Vec2(s.x, s.y);
  };
  // From below the block straight up through it.
  input.pointerDown(pixel({top.x, top.y - 2}));
  for (float y = top.y - 2; y <= top.y + 1; y += 0.05f) {
    input.pointerMove(pixel({top.x, y}));
    world.frame(1.0f / 60);
  }
  input.pointerUp(pixel({top.x, top.y + 1}));
  world.frame(1.0f / 60);
  auto lines = world.findAllActive<Line>();
  ASSERT_EQ(lines.size(), 1u);
  Line* line = lines[0];
  EXPECT_EQ(line->object().layer(), 10);
  EXPECT_GE(line->pointsCount, 6);
  EXPECT_LT(line->points.back().y, top.y - block->transform.lossyScale().y / 2);
  EXPECT_GT(line->object().getComponent<engine::PathTubeMesh>()->ringCount(), 0);
}

}  // namespace
