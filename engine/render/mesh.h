#pragma once
// Triangle mesh data: positions, per-vertex normals, uvs and colours, and one
// index list per submesh (three indices a triangle). A triangle (a, b, c)
// faces the side that (b - a) x (c - a) points to; seen from there its corners
// run clockwise (left-handed, y up).
//
// Every change bumps version(), so a renderer or a mesh collider can tell
// when to upload or rebuild.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// The axis-aligned box around a mesh's vertices, in the mesh's own space.
// Same shape as the physics' world-space Bounds, under its own name so the
// two headers can meet in one file.
struct MeshBounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool contains(Vec3 p) const;
};

class Mesh {
 public:
  std::string name;

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<Color>& colors() const { return colors_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  void setVertices(std::vector<Vec3> vertices);
  // Adds vertices at the end; the bounds grow with them. For a mesh that
  // grows at its end, at a cost that does not grow with the mesh.
  void appendVertices(std::span<const Vec3> more);
  void setNormals(std::vector<Vec3> normals);
  void setUvs(std::vector<Vec2> uvs);
  void setColors(std::vector<Color> colors);

  int subMeshCount() const { return static_cast<int>(triangles_.size()); }
  // Growing adds empty submeshes; shrinking drops the last ones.
  void setSubMeshCount(int count);
  // Empty for a submesh that does not exist.
  const std::vector<int>& triangles(int submesh = 0) const;
  // Every submesh's indices, in submesh order.
  std::vector<int> allTriangles() const;
  int triangleCount() const;
  // False (and nothing changes) when the count is not a multiple of three, an
  // index is outside the vertices, or the submesh is negative. Setting a
  // submesh past the end adds submeshes up to it.
  bool setTriangles(std::vector<int> indices, int submesh = 0);
  // Adds indices at the end of a submesh, checked as setTriangles checks them
  // (the count must be a multiple of three).
  bool appendTriangles(std::span<const int> more, int submesh = 0);

  // Smooth normals: the area-weighted face normals around each vertex.
  void recalculateNormals();
  // The same for a mesh grown at its end: only the normals of the vertices
  // from `firstVertex` on are recomputed, from submesh 0's triangles from
  // index `firstIndex` on. The caller makes sure no earlier triangle touches
  // those vertices; the result is then exactly recalculateNormals()'s.
  void recalculateNormalsOfEnd(int firstVertex, size_t firstIndex);
  void recalculateBounds();
  // As of the last recalculateBounds() (setVertices also recalculates;
  // appendVertices grows them with what it adds).
  const MeshBounds& bounds() const { return bounds_; }

  void clear();
  uint64_t version() const { return version_; }
  // For callers that changed data through their own means.
  void markModified() { changed(kWhole); }

  // What changed since version `since`, for a consumer that copied the mesh
  // then (a renderer's buffers): when `whole` is false, only the vertices
  // (positions, normals, colours, uvs) from `firstVertex` on and submesh 0's
  // indices from `firstIndex` on, the mesh having one submesh. A mesh grown
  // at its end (appendVertices, appendTriangles, recalculateNormalsOfEnd)
  // tells so for its last few changes; any other change is whole.
  struct Tail {
    bool whole = true;
    size_t firstVertex = 0;
    size_t firstIndex = 0;
  };
  Tail changedSince(uint64_t since) const;

 private:
  // One change: the version it made and where it began (kUnchanged: that
  // list did not change; both 0: the whole mesh).
  static constexpr size_t kUnchanged = ~size_t{0};
  struct Change {
    uint64_t version;
    size_t firstVertex;
    size_t firstIndex;
  };
  static constexpr Change kWhole{0, 0, 0};
  void changed(Change change);
  bool acceptsIndices(std::span<const int> indices, int submesh) const;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::vector<int>> triangles_{1};
  MeshBounds bounds_;
  uint64_t version_ = 0;
  std::array<Change, 16> recent_{};  // the last changes, by version modulo its size
};

}  // namespace engine
