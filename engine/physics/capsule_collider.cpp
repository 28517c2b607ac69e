/*
 * Turns a radius, a whole length and an axis into a Bullet capsule and its volume. The setters
 * skip equal values and otherwise report through shapeChanged, while buildShape works from the
 * stored values and the given scale.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/physics/detail/entries.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  if (direction_ == axis) return;
  direction_ = axis;
  shapeChanged();
}

void CapsuleCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius_)("height", height_)("direction", direction_);
}

void CapsuleCollider::buildShape(detail::BuiltShape& out, Vec3 scale, bool) const {
  const Vec3 s = glm::abs(scale);
  // The setter and fields() accept any number, so the axis is brought into range here, before it
  // indexes s.
  const int axis = std::clamp(direction_, 0, 2);
  // The radius scales with the larger of the two cross axes, the length with its own.
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = std::max(std::abs(radius_) * across, 1e-4f);
  const float length = std::abs(height_) * s[axis];
  // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1, height 0.8
  // gives 0.
  const float cylinder = std::max(length - 2 * r, 0.0f);
  if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
}

DRAWGUARD_COMPONENT(CapsuleCollider)

}  // namespace engine
