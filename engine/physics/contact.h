#pragma once
// What a component's onContactBegin receives: one beginning of touch between
// two solid colliders, seen from the side of the receiving collider.
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0};       // world position, midway between the two surfaces
  Vec3 normal{0};      // world direction from the other collider towards this one
  float separation = 0;  // negative while the surfaces overlap
};

struct Contact {
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  Object* otherObject = nullptr;        // the object of otherCollider
  Rigidbody* otherRigidbody = nullptr;  // the body otherCollider belongs to; null when static
  std::vector<ContactPoint> points;     // at least one
  Vec3 normal{0};                       // of the deepest point
  // Velocity of the other side relative to this side at the deepest point,
  // as the two met (before the step resolved the contact).
  Vec3 relativeVelocity{0};
};

}  // namespace engine
