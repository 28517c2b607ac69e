// Recording the player's stroke and saving it as a stroke file that replays
// the same path at the same moments after a scene load.
#include <gtest/gtest.h>

#include "engine/assets/fields.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window/stroke_recorder.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// A camera placed and framed as the Game scene does it for this screen.
Camera& gameCamera(World& world, int width, int height, bool orthographic = false) {
  world.service<Screen>().setSize(width, height);
  Object* o = world.createObject("Main Camera");
  o->tag = "MainCamera";
  const float ratio = static_cast<float>(height) / static_cast<float>(width);
  o->transform.setPosition({0, 1, ratio < 1.5f ? -16.0f : -11.0f});
  Camera* c = o->addComponent<Camera>();
  c->orthographic = orthographic;
  c->fieldOfView = 70 * (ratio / (1280.0f / 720.0f));
  return *c;
}

TEST(StrokePlacement, AWorldPointAndItsScreenPixelMapBothWaysOnEveryScreenAndCamera) {
  for (bool ortho : {false, true}) {
    for (Vec2 size : {Vec2(720, 1280), Vec2(1080, 2340), Vec2(1440, 1920)}) {
      World world;
      Camera& camera = gameCamera(world, static_cast<int>(size.x), static_cast<int>(size.y), ortho);
      StrokeFile stroke;  // world units
      for (Vec2 p : {Vec2(0, 1), Vec2(-3.5f, 6), Vec2(2.25f, -4)}) {
        const std::optional<Vec2> pixel = stroke.toScreen(p, world);
        ASSERT_TRUE(pixel);
        const std::optional<Vec2> back = screenToDrawingPlane(*pixel, camera);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, p.x, 1e-3) << size.x << "x" << size.y;
        EXPECT_NEAR(back->y, p.y, 1e-3) << size.x << "x" << size.y;
      }
      // The camera's own axis meets the plane at the middle of the screen.
      const Vec2 middle = *stroke.toScreen({0, 1}, world);
      EXPECT_NEAR(middle.x, size.x / 2, 0.01);
      EXPECT_NEAR(middle.y, size.y / 2, 0.01);
    }
  }
}

TEST(StrokePlacement, DesignPixelsOfAVersionOneFileScaleToTheScreenAndNoCameraPlacesNoWorldPoint) {
  World world;
  world.service<Screen>().setSize(540, 960);
  StrokeFile old;
  old.version = StrokeFile::kDesignPixels;
  EXPECT_EQ(*old.toScreen({0, 0}, world), Vec2(0, 960));  // top-left
  EXPECT_EQ(*old.toScreen({720, 640}, world), Vec2(540, 480));
  EXPECT_FALSE(StrokeFile{}.toScreen({0, 0}, world));
}

TEST(StrokePlacement, ARayAlongThePlaneOrAPlaneBehindTheCameraMeetsNothing) {
  World world;
  Camera& camera = gameCamera(world, 720, 1280);
  camera.transform().setPosition({0, 1, 5});  // past the plane, looking away from it
  EXPECT_FALSE(screenToDrawingPlane({360, 640}, camera));
  EXPECT_FALSE(StrokeFile{}.toScreen({0, 1}, world));
}

class StrokeRecorderTest : public ::testing::Test {
 protected:
  StrokeRecorderTest() : world_(config()), input_(world_.service<Input>()) {
    world_.service<Screen>().setSize(540, 960);
    newScene();
    recorder_.update(world_);
  }
  WorldConfig config() {
    WorldConfig c;
    c.dataDir = dir_.path();
    return c;
  }
  // What a scene load leaves: a new main camera.
  void newScene() {
    if (cameraObject_) world_.destroy(cameraObject_);
    cameraObject_ = &gameCamera(world_, 540, 960).object();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_.frame(1.0f / 60.0f);
      recorder_.update(world_);
    }
  }
  // The screen pixel of a point on the drawing plane, through the scene's camera.
  Vec2 screen(float x, float y) { return *StrokeFile{}.toScreen({x, y}, world_); }

  testing_support::TempDir dir_;
  World world_;
  Input& input_;
  Object* cameraObject_ = nullptr;
  StrokeRecorder recorder_;
};

TEST_F(StrokeRecorderTest, SavesTheLastStrokeSoThatItReplaysTheSamePathAndTiming) {
  EXPECT_FALSE(recorder_.lastStroke());
  std::string error;
  EXPECT_FALSE(recorder_.save(dir_.path(), error));
  EXPECT_FALSE(error.empty());

  frames(30);  // 0.5 s into the scene
  input_.pointerDown(screen(-1, 2));
  frames(1);
  input_.pointerMove(screen(1.5f, 2));
  frames(6);  // held still for a while: the file keeps the pause
  input_.pointerMove(screen(1.5f, 3.25f));
  frames(1);
  input_.pointerUp(screen(1.5f, 3.25f));
  frames(3);

  ASSERT_TRUE(recorder_.lastStroke());
  const auto file = recorder_.save(dir_.path() / "strokes", error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->filename(), "stroke-1.json");
  const StrokeFile loaded = loadStrokeFile(*file);
  EXPECT_EQ(loaded.version, StrokeFile::kWorldUnits);

  const auto samples = loaded.samples();
  ASSERT_GE(samples.size(), 3u);
  EXPECT_NEAR(samples.front().time, 31.0 / 60, 1e-3);  // the down's frame, counted from the load
  EXPECT_NEAR(samples.front().point.x, -1, 1e-3);  // where the finger was on the drawing plane
  EXPECT_NEAR(samples.front().point.y, 2, 1e-3);
  EXPECT_NEAR(samples.back().time, 39.0 / 60, 1e-3);  // the up's frame
  EXPECT_NEAR(samples.back().point.x, 1.5, 1e-3);
  EXPECT_NEAR(samples.back().point.y, 3.25, 1e-3);
  // Where the finger rested.
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const StrokeSample& s) {
    return std::abs(s.point.x - 1.5) < 1e-3 && std::abs(s.point.y - 2) < 1e-3;
  }));

  EXPECT_EQ(recorder_.save(dir_.path() / "strokes", error)->filename(), "stroke-2.json");
}

TEST_F(StrokeRecorderTest, TimesCountFromTheLatestSceneLoadAndAStrokeCutByALoadIsDropped) {
  frames(10);
  input_.pointerDown(screen(-3, 6));
  frames(2);
  newScene();  // the stroke in progress belongs to the old scene
  frames(1);
  input_.pointerUp(screen(-2.5f, 6));
  frames(1);
  EXPECT_FALSE(recorder_.lastStroke());

  frames(12);
  input_.pointerDown(screen(0.5f, 4));
  frames(1);
  input_.pointerUp(screen(0.5f, 4));  // a tap is a one-point stroke
  frames(1);
  ASSERT_TRUE(recorder_.lastStroke());
  EXPECT_EQ(recorder_.lastStroke()->points.size(), 1u);
  EXPECT_NEAR(recorder_.lastStroke()->start, 14.0 / 60, 1e-3);
}

TEST(StrokeFileText, RoundTripsThroughTheParserInEitherVersion) {
  for (int version : {StrokeFile::kDesignPixels, StrokeFile::kWorldUnits}) {
    StrokeFile s;
    s.version = version;
    s.interval = 0.02;
    s.start = 1.25;
    s.hold = 0.1;
    s.points = {{10.5f, -20.25f}, {30, 40}};
    const StrokeFile back = parseStrokeFile(strokeFileText(s), "test");
    EXPECT_EQ(back.version, version);
    EXPECT_EQ(back.interval, s.interval);
    EXPECT_EQ(back.start, s.start);
    EXPECT_EQ(back.hold, s.hold);
    EXPECT_EQ(back.points, s.points);
  }
  // A file from before versions holds design pixels.
  EXPECT_EQ(parseStrokeFile(R"({"points": [[1, 2]]})", "old").version, StrokeFile::kDesignPixels);
}

}  // namespace
