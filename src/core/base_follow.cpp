/*
 * Moves an object part of the way toward a target on chosen axes. FollowToTarget takes the
 * target's coordinate on followed axes and the object's own on the rest, and FollowInAxis only
 * stores that goal.
 */
#include "core/base_follow.h"

#include <algorithm>

DRAWGUARD_COMPONENT(BaseFollow)

void BaseFollow::onStart() {
  if (target) offset = transform().position() - target->transform.position();
}

engine::Vec3 BaseFollow::FollowInAxis(float x, float y, float z) {
  targetPosition = {x, y, z};
  return targetPosition;
}

void BaseFollow::FollowToTarget(float bonusX, float bonusY, float bonusZ) {
  if (!target) return;
  const engine::Vec3 own = transform().position();
  const engine::Vec3 goal = target->transform.position();
  auto pick = [&](bool fromTarget, int axis) { return fromTarget ? goal[axis] : own[axis]; };
  bool x, y, z;
  switch (followAxis) {
    case FollowAxis::X: x = true, y = false, z = false; break;
    case FollowAxis::Y: x = false, y = true, z = false; break;
    case FollowAxis::Z: x = false, y = false, z = true; break;
    case FollowAxis::XY: x = true, y = true, z = false; break;
    case FollowAxis::XZ: x = true, y = false, z = true; break;
    case FollowAxis::YZ: x = false, y = true, z = true; break;
    case FollowAxis::XYZ: x = true, y = true, z = true; break;
    default: x = y = z = false; break;
  }
  const int raw = static_cast<int>(followAxis);
  // A bonus also shifts an axis that is not followed. Outside 0 to 6 the earlier targetPosition
  // stays the goal.
  if (raw >= 0 && raw <= 6)
    FollowInAxis(pick(x, 0) + bonusX, pick(y, 1) + bonusY, pick(z, 2) + bonusZ);
  const float s = std::clamp(smoothFollow, 0.0f, 1.0f);
  // From 2 toward 10 with smoothFollow 0.25, one call lands on 4; 1 jumps there, 0 stays.
  transform().setPosition(own + s * (targetPosition - own));
}
