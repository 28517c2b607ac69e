/*
 * Reads an object's local transform as a Pose and composes it with each ancestor's, nearest parent
 * first, into a world placement.
 */
#include "engine/physics/detail/bullet_math.h"

#include "engine/scene/object.h"

namespace engine::detail {

Pose localPose(const Object& o) {
  const Transform& t = o.transform;
  return {t.localPosition, t.localRotation, t.localScale};
}

Pose worldPose(const Object& o) {
  Pose pose = localPose(o);
  for (const Object* p = o.parent(); p; p = p->parent()) pose = compose(localPose(*p), pose);
  return pose;
}

}  // namespace engine::detail
