#pragma once
// The local box a Bullet triangle mesh shape finds for itself when it is
// made, gathered while the triangles are added instead: the shape, handed it
// as the mesh's premade box, skips six walks over its triangles. The box is
// the same to the bit, so the tree built from it is the same too.
//
// Bullet takes, per axis, the first vertex (in triangle order) whose
// coordinate is strictly the largest (smallest) and adds (subtracts) the
// shape's margin, which is 0 at that point. Outside finite values no larger
// than its "large float" its walk skips triangles or keeps no vertex; such a
// mesh is left for Bullet to measure.
#include <LinearMath/btVector3.h>

namespace engine::detail {

class TriangleBounds {
 public:
  // Vertices in the order the mesh lists them: triangle by triangle, corner by corner.
  void add(const btVector3& v);
  bool usable() const { return usable_; }
  btVector3 min() const;
  btVector3 max() const;

 private:
  btScalar high_[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};  // largest coordinate
  btScalar low_[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};   // largest negated coordinate
  btScalar atHigh_[3] = {0, 0, 0};  // the coordinates Bullet keeps
  btScalar atLow_[3] = {0, 0, 0};
  bool usable_ = true;
};

}  // namespace engine::detail
