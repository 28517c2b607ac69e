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

TEST(ScreenToDesignPixel, InvertsTheStrokeFilesMappingOnAnyScreen) {
  for (Vec2 size : {Vec2(720, 1280), Vec2(540, 960), Vec2(1080, 2400)}) {
    for (Vec2 design : {Vec2(0, 0), Vec2(720, 1280), Vec2(120, 700)}) {
      const Vec2 back = screenToDesignPixel(StrokeFile::toScreen(design, size.x, size.y), size.x, size.y);
      EXPECT_NEAR(back.x, design.x, 1e-3);
      EXPECT_NEAR(back.y, design.y, 1e-3);
    }
  }
  EXPECT_EQ(screenToDesignPixel({0, 960}, 540, 960), Vec2(0, 0));  // top-left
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
    cameraObject_ = world_.createObject("Main Camera");
    cameraObject_->tag = "MainCamera";
    cameraObject_->addComponent<Camera>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_.frame(1.0f / 60.0f);
      recorder_.update(world_);
    }
  }
  // Screen pixels of a design pixel on this 540x960 screen.
  static Vec2 screen(float x, float y) { return StrokeFile::toScreen({x, y}, 540, 960); }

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
  input_.pointerDown(screen(100, 700));
  frames(1);
  input_.pointerMove(screen(160, 700));
  frames(6);  // held still for a while: the file keeps the pause
  input_.pointerMove(screen(160, 640));
  frames(1);
  input_.pointerUp(screen(160, 640));
  frames(3);

  ASSERT_TRUE(recorder_.lastStroke());
  const auto file = recorder_.save(dir_.path() / "strokes", error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->filename(), "stroke-1.json");
  const StrokeFile loaded = loadStrokeFile(*file);

  const auto samples = loaded.samples();
  ASSERT_GE(samples.size(), 3u);
  EXPECT_NEAR(samples.front().time, 31.0 / 60, 1e-3);  // the down's frame, counted from the load
  EXPECT_NEAR(samples.front().designPixel.x, 100, 0.01);
  EXPECT_NEAR(samples.front().designPixel.y, 700, 0.01);
  EXPECT_NEAR(samples.back().time, 39.0 / 60, 1e-3);  // the up's frame
  EXPECT_NEAR(samples.back().designPixel.x, 160, 0.01);
  EXPECT_NEAR(samples.back().designPixel.y, 640, 0.01);
  // Where the finger rested.
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const StrokeSample& s) {
    return std::abs(s.designPixel.x - 160) < 0.01 && std::abs(s.designPixel.y - 700) < 0.01;
  }));

  EXPECT_EQ(recorder_.save(dir_.path() / "strokes", error)->filename(), "stroke-2.json");
}

TEST_F(StrokeRecorderTest, TimesCountFromTheLatestSceneLoadAndAStrokeCutByALoadIsDropped) {
  frames(10);
  input_.pointerDown(screen(50, 50));
  frames(2);
  newScene();  // the stroke in progress belongs to the old scene
  frames(1);
  input_.pointerUp(screen(60, 50));
  frames(1);
  EXPECT_FALSE(recorder_.lastStroke());

  frames(12);
  input_.pointerDown(screen(300, 300));
  frames(1);
  input_.pointerUp(screen(300, 300));  // a tap is a one-point stroke
  frames(1);
  ASSERT_TRUE(recorder_.lastStroke());
  EXPECT_EQ(recorder_.lastStroke()->points.size(), 1u);
  EXPECT_NEAR(recorder_.lastStroke()->start, 14.0 / 60, 1e-3);
}

TEST(StrokeFileText, RoundTripsThroughTheParser) {
  StrokeFile s;
  s.interval = 0.02;
  s.start = 1.25;
  s.hold = 0.1;
  s.points = {{10.5f, 20.25f}, {30, 40}};
  const StrokeFile back = parseStrokeFile(strokeFileText(s), "test");
  EXPECT_EQ(back.interval, s.interval);
  EXPECT_EQ(back.start, s.start);
  EXPECT_EQ(back.hold, s.hold);
  EXPECT_EQ(back.points, s.points);
}

}  // namespace
