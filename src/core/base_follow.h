#pragma once
// Moves its object towards a target on a chosen set of axes, covering a fixed
// fraction of the remaining distance per call. Moves only when called.
#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class BaseFollow : public engine::Component {
 public:
  enum class FollowAxis : int { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, XYZ = 6 };

  FollowAxis followAxis = FollowAxis::XYZ;
  engine::Ref<engine::Object> target;
  float smoothFollow = 0;
  engine::Vec3 offset{0, 0, 0};
  engine::Vec3 targetPosition{0, 0, 0};

  void fields(engine::Fields& f) override {
    f("followAxis", followAxis)("target", target)("smoothFollow", smoothFollow);
  }

  void onStart() override;
  virtual void FollowToTarget(float bonusX, float bonusY, float bonusZ);
  engine::Vec3 FollowInAxis(float x, float y, float z);
};
