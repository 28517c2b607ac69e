// The camera's field of view adapted once to the screen, and the follower.
#include <gtest/gtest.h>

#include "core/base_follow.h"
#include "core/camera_controller.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "tests/core/core_test_world.h"

namespace {

// Checks camera framing and target following against results worked out by hand. Each camera case
// sets the screen size, builds a camera with its controller, and runs a frame so the controller
// can write the field of view or orthographic size. The follower cases need no frame, because they
// call the follow step directly and read the position back.
class CameraFramingTest : public CoreTestWorld {};

TEST_F(CameraFramingTest, FieldOfViewScalesWithTheAspectOnceOnTheFirstFrame) {
  struct Case { int w, h; float fov, ortho; };
  // The values 70 and 15 belong to a 720x1280 screen and scale with height over width. For
  // 1080x2340 that is 2.1667 / 1.7778 = 1.21875, giving 85.3125 and 18.28125.
  const Case cases[] = {{720, 1280, 70, 15}, {1080, 2340, 85.3125f, 18.28125f}, {1440, 1920, 52.5f, 11.25f}};
  for (const auto& c : cases) {
    world.service<engine::Screen>().setSize(c.w, c.h);
    for (auto type : {CameraController::TypeCamera::Perspective, CameraController::TypeCamera::Orthograhics}) {
      engine::Object* o = world.createObject("Cam");
      o->tag = "MainCamera";
      auto* cam = o->addComponent<engine::Camera>();
      // Both sizes start at 1, far from any expected result, so a match proves the controller
      // wrote the value.
      cam->fieldOfView = 1;
      cam->orthographicSize = 1;
      auto* cc = o->addComponent<CameraController>();
      cc->typeCamera = type;
      frame();
      if (type == CameraController::TypeCamera::Perspective) {
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov);
      } else {
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.ortho);
      }
      world.service<engine::Screen>().setSize(100, 1000);
      frame();  // a later resize does not adapt again
      if (type == CameraController::TypeCamera::Perspective) {
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov);
      }
      // The size is set once per case, so it must be restored before the second camera type runs.
      world.service<engine::Screen>().setSize(c.w, c.h);
      world.destroy(o);
      frame();
    }
  }
}

TEST_F(CameraFramingTest, FollowCoversTheClampedFractionOnItsAxes) {
  engine::Object* target = world.createObject("Target");
  target->transform.localPosition = {10, 10, 10};
  struct Case { BaseFollow::FollowAxis axis; float smooth, bonusY; engine::Vec3 expect; };
  // The follower starts at the origin. In the last row X covers half of 10, while Y, which is not
  // followed, still covers half of the bonus: 0.5 * 1 = 0.5.
  const Case cases[] = {
      {BaseFollow::FollowAxis::XYZ, 1, 0, {10, 10, 10}},
      {BaseFollow::FollowAxis::XYZ, 0, 0, {0, 0, 0}},
      {BaseFollow::FollowAxis::XYZ, 1.5f, 0, {10, 10, 10}},
      {BaseFollow::FollowAxis::XZ, 0.5f, 0, {5, 0, 5}},
      {BaseFollow::FollowAxis::X, 0.5f, 1, {5, 0.5f, 0}},
  };
  for (const auto& c : cases) {
    engine::Object* o = world.createObject("Follower");
    auto* f = o->addComponent<BaseFollow>();
    f->target = target;
    f->followAxis = c.axis;
    f->smoothFollow = c.smooth;
    f->FollowToTarget(0, c.bonusY, 0);
    engine::Vec3 p = o->transform.position();
    EXPECT_NEAR(p.x, c.expect.x, 1e-5);
    EXPECT_NEAR(p.y, c.expect.y, 1e-5);
    EXPECT_NEAR(p.z, c.expect.z, 1e-5);
    world.destroy(o);
  }
}

}  // namespace
