// The renderer's matrices agree with the camera's own point mapping (which
// input and drawing use), so what is drawn is where a touch finds it.
#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/scene/object.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Each test runs twice, once per value of the bool parameter: false for perspective, true for
// orthographic.
class ProjectionTest : public ::testing::TestWithParam<bool> {
 protected:
  ProjectionTest() : world_(config()) {
    world_.service<Screen>().setSize(540, 960);
    Object* o = world_.createObject("Main Camera");
    o->tag = "MainCamera";
    o->transform.localPosition = {0.5f, 1, -11};
    // With the camera off the origin and turned about two axes, a wrong sign or rotation order in
    // the view matrix shifts the results instead of cancelling out.
    o->transform.setEulerAngles({10, -15, 0});
    camera_ = o->addComponent<Camera>();
    camera_->fieldOfView = 70;
    camera_->orthographic = GetParam();
    camera_->orthographicSize = 6;
  }
  WorldConfig config() {
    WorldConfig c;
    c.dataDir = dir_.path();
    return c;
  }
  // Declared before world_, because the constructor calls config() to build world_ and that reads
  // dir_.path().
  testing_support::TempDir dir_;
  World world_;
  Camera* camera_ = nullptr;
};

TEST_P(ProjectionTest, ClipSpaceMatchesTheCamerasViewportMapping) {
  const Mat4 m = cameraViewProjection(*camera_);
  for (Vec3 p : {Vec3(0, -3, 0), Vec3(2, 4, 5), Vec3(-3, 0.5f, -2), Vec3(0.5f, 1, 20)}) {
    const Vec4 clip = m * Vec4(p, 1);
    // A positive w means the point is in front of the camera, and it must hold before the divide
    // below.
    ASSERT_GT(clip.w, 0);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 viewport = camera_->worldToViewportPoint(p);
    // Normalized device coordinates run from -1 to 1 and viewport ones from 0 to 1, so an ndc.x of
    // 0 becomes 0.5, the middle.
    EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4) << p.x << "," << p.y << "," << p.z;
    EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4) << p.x << "," << p.y << "," << p.z;
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
  }
}

TEST_P(ProjectionTest, NearerPointsGetSmallerDepthAndPointsBehindAreClipped) {
  const Mat4 m = cameraViewProjection(*camera_);
  const Vec3 eye = camera_->transform().position(), forward = camera_->transform().forward();
  auto depth = [&](float distance) {
    const Vec4 c = m * Vec4(eye + forward * distance, 1);
    return c.z / c.w;
  };
  EXPECT_LT(depth(2), depth(10));
  EXPECT_LT(depth(10), depth(50));
  const Vec4 behind = m * Vec4(eye - forward * 2.0f, 1);
  // Perspective gives a point behind the eye a w that is not positive. An orthographic w stays 1,
  // so there the point has to fall outside the near plane, at z below -w.
  EXPECT_TRUE(behind.w <= 0 || behind.z < -behind.w);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ProjectionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

TEST(ScreenPixelProjection, MapsTheWindowCornersToTheClipCorners) {
  const Mat4 m = screenPixelProjection(540, 960);
  // Pixel 0 maps to -1 and pixel 540 to 2 * 540 / 540 - 1 = 1, with y growing upwards.
  const Vec4 lowLeft = m * Vec4(0, 0, 0, 1), topRight = m * Vec4(540, 960, 0, 1);
  EXPECT_FLOAT_EQ(lowLeft.x, -1);
  EXPECT_FLOAT_EQ(lowLeft.y, -1);
  EXPECT_FLOAT_EQ(topRight.x, 1);
  EXPECT_FLOAT_EQ(topRight.y, 1);
}

}  // namespace
