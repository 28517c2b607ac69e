/*
 * Walks from an object up to the body's, composing local poses, then puts a top pose holding only
 * the body's scale above them.
 */
#include "engine/physics/detail/entries.h"
#include "engine/scene/object.h"

namespace engine::detail {

std::optional<Pose> relativePose(const Object& o, const BodyEntry& b,
                                 const std::unordered_map<const Object*, BodyEntry*>& bodies) {
  const Pose top{Vec3(0), identityQuat(), b.scale};
  if (&o == b.object) return top;
  // `o` itself is tested here because the loop starts at its parent.
  if (bodies.count(&o)) return std::nullopt;
  Pose rel = localPose(o);
  const Object* p = o.parent();
  for (; p && p != b.object; p = p->parent()) {
    if (bodies.count(p)) return std::nullopt;
    rel = compose(localPose(*p), rel);
  }
  if (!p) return std::nullopt;
  return compose(top, rel);
}

}  // namespace engine::detail
