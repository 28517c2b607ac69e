#pragma once
// A capsule around `center` along one local axis (direction 0 = x, 1 = y,
// 2 = z). `height` is the whole length including both caps; a height below
// twice the radius makes a sphere.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int direction() const { return direction_; }
  void setDirection(int axis);

  void fields(Fields& f) override;

 private:
  void buildShape(detail::BuiltShape& out, Vec3 scale, bool dynamicBody) const override;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
