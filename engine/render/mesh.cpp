#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

bool MeshBounds::contains(Vec3 p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  recalculateBounds();
  changed(kWhole);
}

void Mesh::appendVertices(std::span<const Vec3> more) {
  if (more.empty()) return;
  if (vertices_.empty()) bounds_ = {more.front(), more.front()};
  for (const Vec3& v : more) {
    bounds_.min = glm::min(bounds_.min, v);
    bounds_.max = glm::max(bounds_.max, v);
  }
  const Change change{0, vertices_.size(), kUnchanged};
  vertices_.insert(vertices_.end(), more.begin(), more.end());
  changed(change);
}

void Mesh::setNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  changed(kWhole);
}

void Mesh::setUvs(std::vector<Vec2> uvs) {
  uvs_ = std::move(uvs);
  changed(kWhole);
}

void Mesh::setColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  changed(kWhole);
}

void Mesh::setSubMeshCount(int count) {
  triangles_.resize(static_cast<size_t>(std::max(count, 0)));
  changed(kWhole);
}

const std::vector<int>& Mesh::triangles(int submesh) const {
  static const std::vector<int> kNone;
  if (submesh < 0 || submesh >= subMeshCount()) return kNone;
  return triangles_[static_cast<size_t>(submesh)];
}

std::vector<int> Mesh::allTriangles() const {
  std::vector<int> out;
  for (const auto& list : triangles_) out.insert(out.end(), list.begin(), list.end());
  return out;
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& list : triangles_) n += list.size();
  return static_cast<int>(n / 3);
}

bool Mesh::acceptsIndices(std::span<const int> indices, int submesh) const {
  if (submesh < 0 || indices.size() % 3 != 0) return false;
  const int count = vertexCount();
  return std::none_of(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; });
}

bool Mesh::setTriangles(std::vector<int> indices, int submesh) {
  if (!acceptsIndices(indices, submesh)) return false;
  if (submesh >= subMeshCount()) triangles_.resize(static_cast<size_t>(submesh) + 1);
  triangles_[static_cast<size_t>(submesh)] = std::move(indices);
  changed(kWhole);
  return true;
}

bool Mesh::appendTriangles(std::span<const int> more, int submesh) {
  if (!acceptsIndices(more, submesh)) return false;
  if (submesh >= subMeshCount()) triangles_.resize(static_cast<size_t>(submesh) + 1);
  std::vector<int>& list = triangles_[static_cast<size_t>(submesh)];
  const Change change = submesh == 0 && subMeshCount() == 1 ? Change{0, kUnchanged, list.size()} : kWhole;
  list.insert(list.end(), more.begin(), more.end());
  changed(change);
  return true;
}

namespace {

// Adds each face of `list` from `firstIndex` on to the sums of its corners
// from `firstVertex` on; the cross product's length is twice the area, so
// larger faces weigh more.
void addFaces(const std::vector<Vec3>& vertices, const std::vector<int>& list, size_t firstIndex, int firstVertex,
              std::vector<Vec3>& sums) {
  const int n = static_cast<int>(vertices.size());  // vertices may have shrunk under old triangles
  for (size_t i = firstIndex - firstIndex % 3; i + 2 < list.size(); i += 3) {
    const int a = list[i], b = list[i + 1], c = list[i + 2];
    if (std::max({a, b, c}) >= n || std::max({a, b, c}) < firstVertex) continue;
    const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    for (int corner : {a, b, c})
      if (corner >= firstVertex) sums[static_cast<size_t>(corner)] += face;
  }
}

void normalise(std::vector<Vec3>& sums, size_t from) {
  for (size_t i = from; i < sums.size(); ++i) {
    const float len = glm::length(sums[i]);
    sums[i] = len > 0 ? sums[i] / len : Vec3(0, 0, 0);
  }
}

}  // namespace

void Mesh::recalculateNormals() {
  std::vector<Vec3> sums(vertices_.size(), Vec3(0));
  for (const auto& list : triangles_) addFaces(vertices_, list, 0, 0, sums);
  normalise(sums, 0);
  normals_ = std::move(sums);
  changed(kWhole);
}

void Mesh::recalculateNormalsOfEnd(int firstVertex, size_t firstIndex) {
  const size_t from = static_cast<size_t>(std::clamp(firstVertex, 0, vertexCount()));
  if (normals_.size() < from || triangles_.size() != 1) {
    recalculateNormals();  // nothing to keep, or other submeshes may touch the end
    return;
  }
  normals_.resize(vertices_.size());
  std::fill(normals_.begin() + static_cast<std::ptrdiff_t>(from), normals_.end(), Vec3(0));
  addFaces(vertices_, triangles_[0], firstIndex, static_cast<int>(from), normals_);
  normalise(normals_, from);
  changed({0, from, kUnchanged});
}

void Mesh::recalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = {lo, hi};
}

void Mesh::changed(Change change) {
  ++version_;
  change.version = version_;
  recent_[static_cast<size_t>(version_ % recent_.size())] = change;
}

Mesh::Tail Mesh::changedSince(uint64_t since) const {
  Tail tail{false, vertices_.size(), triangles(0).size()};
  if (since > version_ || version_ - since > recent_.size()) return {};
  for (uint64_t v = since + 1; v <= version_; ++v) {
    const Change& c = recent_[static_cast<size_t>(v % recent_.size())];
    if (c.version != v || (c.firstVertex == 0 && c.firstIndex == 0)) return {};
    tail.firstVertex = std::min(tail.firstVertex, c.firstVertex);
    tail.firstIndex = std::min(tail.firstIndex, c.firstIndex);
  }
  return tail;
}

void Mesh::clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.assign(1, {});
  bounds_ = {};
  changed(kWhole);
}

}  // namespace engine
