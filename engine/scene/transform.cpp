/*
 * Derives world placement from the local values by recursing up the parent chain on each call.
 * Nothing is cached, so a change to an ancestor shows at once and the cost grows with depth. The
 * world setters convert back through the parent and store local values. Points go through the full
 * matrix, scale included, while directions use rotation alone.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/object.h"

namespace engine {

Transform* Transform::parent() const {
  Object* p = object_.parent();
  return p ? &p->transform : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  // Solves parent * local = world for local; normalizing keeps rounding errors from building up.
  localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplies axis by axis and ignores rotations between levels, so it is an approximation for a
  // rotated child of an unevenly scaled parent.
  return p ? p->lossyScale() * localScale : localScale;
}

Mat4 Transform::localMatrix() const {
  // Applied to a point from right to left: scale, then rotation, then translation.
  Mat4 m = glm::translate(Mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::localToWorld() const {
  const Transform* p = parent();
  return p ? p->localToWorld() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::transformPoint(Vec3 local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::translate(Vec3 delta, Space space) {
  Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void Transform::rotate(Vec3 euler, Space space) {
  Quat q = fromEuler(euler);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left to turn about the world's.
    localRotation = glm::normalize(localRotation * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  // glm's quatLookAt is right-handed (looks down -z); we look down +z.
  setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
