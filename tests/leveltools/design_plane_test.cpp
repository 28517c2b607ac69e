// The map from design pixels to the drawing plane, against the level's own
// camera: a mapped point replays onto the pixel it came from, anywhere on the
// design screen, so a candidate written in world units is the stroke judged.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/camera.h"
#include "harness/attempt_runner.h"
#include "leveltools/design_plane.h"
#include "support/temp_dir.h"

namespace {

using engine::StrokeFile;
using engine::Vec2;

TEST(DesignToPlane, AMappedPointReplaysOntoItsDesignPixelThroughTheLevelsCamera) {
  const leveltools::DesignToPlane map = leveltools::designToPlane(1, {}, DRAWGUARD_ASSET_DIR);
  testing_support::TempDir data;
  AttemptSetup setup;
  setup.level = 1;
  setup.dataDir = data.path();
  setup.maxSeconds = setup.frameTime;
  int checked = 0;
  setup.afterFrame = [&](engine::World& world) {
    StrokeFile world_units;  // version 2
    for (Vec2 design : {Vec2(0, 0), Vec2(24, 345), Vec2(360, 640), Vec2(696, 1140), Vec2(517.3f, 902.6f)}) {
      const std::optional<Vec2> pixel = world_units.toScreen(map(design), world);
      ASSERT_TRUE(pixel);
      const Vec2 expected = StrokeFile::designPixelToScreen(design, 720, 1280);
      EXPECT_NEAR(pixel->x, expected.x, 0.02) << design.x << ", " << design.y;
      EXPECT_NEAR(pixel->y, expected.y, 0.02) << design.x << ", " << design.y;
      ++checked;
    }
  };
  ASSERT_TRUE(runAttempt(setup).ok());
  EXPECT_EQ(checked, 5);
}

TEST(DesignToPlane, ALevelThatCannotBeLoadedIsAFault) {
  EXPECT_THROW(leveltools::designToPlane(1, "/nonexistent/level.json", DRAWGUARD_ASSET_DIR), std::runtime_error);
}

}  // namespace
