#pragma once
// Conversions between the engine's glm types and Bullet's, and placements
// composed through the object tree the way Transform composes them.
#include <LinearMath/btTransform.h>

#include "engine/math/math.h"

namespace engine {
class Object;
}

namespace engine::detail {

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(Quat q) {
  q = glm::normalize(q);
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Position, rotation and (lossy) scale of an object in some frame.
struct Pose {
  Vec3 position{0};
  Quat rotation = identityQuat();
  Vec3 scale{1};
  bool samePlacement(const Pose& o) const { return position == o.position && rotation == o.rotation; }
  bool operator==(const Pose& o) const { return samePlacement(o) && scale == o.scale; }
};

inline Pose compose(const Pose& parent, const Pose& child) {
  return {parent.position + parent.rotation * (parent.scale * child.position),
          parent.rotation * child.rotation, parent.scale * child.scale};
}

// The rigid part of a pose (scale is baked into the shapes).
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose fromBt(const btTransform& t, Vec3 scale = Vec3(1)) {
  return {toVec(t.getOrigin()), toQuat(t.getRotation()), scale};
}

Pose localPose(const Object& o);
// The placement of an object in the world.
Pose worldPose(const Object& o);

}  // namespace engine::detail
