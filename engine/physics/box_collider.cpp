#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/detail/entries.h"

namespace engine {

void BoxCollider::setSize(Vec3 size) {
  if (size_ == size) return;
  size_ = size;
  shapeChanged();
}

void BoxCollider::fields(Fields& f) {
  Collider::fields(f);
  f("size", size_);
}

void BoxCollider::buildShape(detail::BuiltShape& out, Vec3 scale, bool) const {
  const Vec3 half = glm::abs(size_ * scale) * 0.5f;
  const float smallest = std::min({half.x, half.y, half.z});
  auto box = std::make_unique<btBoxShape>(detail::toBt(half));
  // Bullet keeps the margin inside a box; thin boxes need a thinner one.
  box->setMargin(std::clamp(smallest * 0.25f, 1e-4f, 0.04f));
  out.volume = 8 * half.x * half.y * half.z;
  out.shape = std::move(box);
}

DRAWGUARD_COMPONENT(BoxCollider)

}  // namespace engine
