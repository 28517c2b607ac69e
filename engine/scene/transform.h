/*
 * Holds a node's position, rotation and scale, and converts points, directions and angles between
 * its space and the world's. Local fields may be written directly: with no world value stored, the
 * next read of the node or a descendant sees the change. Rotation is kept as a quaternion, and
 * Euler angles are converted on the way in and out.
 */
#pragma once
// Placement of an Object relative to its parent. The local values are plain
// fields; world values are computed through the parent chain on demand.
#include "engine/math/math.h"

namespace engine {

// Declared only, because object.h includes this header and holds a Transform by value.
class Object;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(Object& owner) : object_(owner) {}

  Vec3 localPosition{0, 0, 0};
  Quat localRotation = identityQuat();
  Vec3 localScale{1, 1, 1};

  Object& object() const { return object_; }
  Transform* parent() const;

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return toEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
  Vec3 localEulerAngles() const { return toEuler(localRotation); }
  void setLocalEulerAngles(Vec3 degrees) { localRotation = fromEuler(degrees); }
  Vec3 lossyScale() const;

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const;

  // Local +z is forward, the axis that lookAt turns towards its target.
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void lookAt(Vec3 worldTarget, Vec3 worldUp = {0, 1, 0});

 private:
  // A reference, so a Transform stays bound to one owner and cannot be assigned.
  Object& object_;
};

}  // namespace engine
