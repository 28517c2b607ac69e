#pragma once
// A collision mesh given as vertices (object space) and triangle indices,
// three per triangle.
//
// Convex: the convex hull of the vertices. Non-convex: the triangles
// themselves, for static colliders and kinematic bodies. A moving
// (non-kinematic) body cannot collide with a triangle soup reliably, so a
// non-convex mesh on such a body uses the convex hull of its vertices instead.
//
// setMesh may be called as often as wanted (a growing stroke rebuilds its
// mesh every sample); the shape is rebuilt once, before the next physics step.
// A non-convex mesh is kept as fixed-size chunks of triangles, each with a
// tree of its own: a mesh that only changes at its end (a growing stroke)
// rebuilds its last chunk, so the cost of a change does not grow with the
// mesh. An empty mesh has no volume and touches nothing. Rays hit a
// non-convex mesh's triangles from either side.
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  // Triangles per chunk of a non-convex mesh.
  static constexpr int kChunkTriangles = 256;

  bool convex() const { return convex_; }
  void setConvex(bool convex);
  void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  // Adds vertices and triangles at the end, as setMesh with the longer lists
  // would, without comparing what was there: the cost follows what is added.
  void appendMesh(std::span<const Vec3> vertices, std::span<const int> triangles);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

  void fields(Fields& f) override;

  struct Chunk;  // one chunk's triangles and tree, shared with the shapes built from it

 private:
  void buildShape(detail::BuiltShape& out, Vec3 scale, bool dynamicBody) const override;
  void keepChunksBefore(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);
  // Drops the chunks that cover a triangle slot from `firstSlot` on, name a
  // vertex from `firstVertex` on, or are no longer as long as `slots` makes them.
  void dropChunksFrom(int firstVertex, int firstSlot, int slots);
  bool convex_ = false;
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  // Chunks built at `chunkScale_`; an empty slot is rebuilt at the next build.
  mutable std::vector<std::shared_ptr<const Chunk>> chunks_;
  mutable Vec3 chunkScale_{0};
};

}  // namespace engine
