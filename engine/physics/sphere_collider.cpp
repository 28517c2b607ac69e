/*
 * Builds a Bullet sphere from the radius and the object's scale, and reports a shape change only
 * when the radius differs.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/physics/detail/entries.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void SphereCollider::fields(Fields& f) {
  Collider::fields(f);
  f("radius", radius_);
}

void SphereCollider::buildShape(detail::BuiltShape& out, Vec3 scale, bool) const {
  const Vec3 s = glm::abs(scale);
  // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from
  // collapsing the sphere.
  const float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-4f);
  out.shape = std::make_unique<btSphereShape>(r);
  out.volume = 4.0f / 3.0f * kPi * r * r * r;
}

DRAWGUARD_COMPONENT(SphereCollider)

}  // namespace engine
