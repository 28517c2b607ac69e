#pragma once
// Triangle mesh data: positions, per-vertex normals, uvs and colours, and one
// index list per submesh (three indices a triangle). A triangle (a, b, c)
// faces the side that (b - a) x (c - a) points to; seen from there its corners
// run clockwise (left-handed, y up).
//
// Every change bumps version(), so a renderer or a mesh collider can tell
// when to upload or rebuild.
//
// Copies share their data until one of them changes: the one that changes
// takes a copy of its own first, so copying a mesh costs little and changing
// a copy never changes another. References from vertices() etc. stay valid
// until that mesh itself changes (or goes).
#include <array>
#include <atomic>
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

  Mesh() = default;
  Mesh(const Mesh& other);
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(const Mesh& other);
  Mesh& operator=(Mesh&& other) noexcept;
  ~Mesh();

  const std::vector<Vec3>& vertices() const { return data().vertices; }
  const std::vector<Vec3>& normals() const { return data().normals; }
  const std::vector<Vec2>& uvs() const { return data().uvs; }
  const std::vector<Color>& colors() const { return data().colors; }
  int vertexCount() const { return static_cast<int>(vertices().size()); }

  void setVertices(std::vector<Vec3> vertices);
  // Adds vertices at the end; the bounds grow with them. For a mesh that
  // grows at its end, at a cost that does not grow with the mesh.
  void appendVertices(std::span<const Vec3> more);
  void setNormals(std::vector<Vec3> normals);
  void setUvs(std::vector<Vec2> uvs);
  void setColors(std::vector<Color> colors);

  int subMeshCount() const { return static_cast<int>(data().triangles.size()); }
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
  const MeshBounds& bounds() const { return data().bounds; }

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

  struct Data {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::vector<int>> triangles{1};
    MeshBounds bounds;
  };
  // Data and the number of meshes holding it.
  struct Shared {
    Data data;
    std::atomic<int> owners{1};
  };
  // What a mesh with no data yet (new, cleared or moved from) reads.
  static const Data& empty();
  const Data& data() const { return shared_ ? shared_->data : empty(); }
  // The data to change: this mesh's own, copied first while others hold it.
  Data& edit();
  void release() noexcept;

  Shared* shared_ = nullptr;
  uint64_t version_ = 0;
  std::array<Change, 16> recent_{};  // the last changes, by version modulo its size
};

}  // namespace engine
