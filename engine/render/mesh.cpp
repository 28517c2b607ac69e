/*
 * Keeps mesh data shared between copies until one of them is edited. Copying a mesh only raises an
 * owner count; the editing methods go through edit(), which first gives this mesh data of its own
 * if others hold it too. Each edit then ends in changed(), which raises the version and notes
 * where the change began. changedSince() joins those notes, so that a reader holding an older
 * version can learn that only the end of the mesh is new.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

bool MeshBounds::contains(Vec3 p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

const Mesh::Data& Mesh::empty() {
  static const Data none;  // built on first use: static meshes elsewhere may read it first
  return none;
}

// Relaxed is enough because other already holds the data alive. The change notes come along with
// the version, so changedSince() answers the same for the copy.
Mesh::Mesh(const Mesh& other) : name(other.name), shared_(other.shared_), version_(other.version_), recent_(other.recent_) {
  if (shared_) shared_->owners.fetch_add(1, std::memory_order_relaxed);
}

// The source is left without data, which is an empty mesh, but keeps its version number.
Mesh::Mesh(Mesh&& other) noexcept
    : name(std::move(other.name)), shared_(std::exchange(other.shared_, nullptr)), version_(other.version_),
      recent_(other.recent_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  if (other.shared_) other.shared_->owners.fetch_add(1, std::memory_order_relaxed);
  release();
  shared_ = other.shared_;
  version_ = other.version_;
  recent_ = other.recent_;
  return *this;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this == &other) return *this;
  release();
  name = std::move(other.name);
  shared_ = std::exchange(other.shared_, nullptr);
  version_ = other.version_;
  recent_ = other.recent_;
  return *this;
}

Mesh::~Mesh() { release(); }

void Mesh::release() noexcept {
  // The last owner frees; acq_rel so that every other owner's reads are done by then.
  if (shared_ && shared_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
  // A second release, as in the destructor after a clear, then does nothing.
  shared_ = nullptr;
}

// Gives data that this mesh alone owns. References taken from the old data may dangle afterwards,
// and the caller has to call changed() once its edit is done.
Mesh::Data& Mesh::edit() {
  if (!shared_) {
    shared_ = new Shared;
  } else if (shared_->owners.load(std::memory_order_acquire) != 1) {
    // The old data stays with the meshes that still hold it.
    Shared* own = new Shared{shared_->data};
    // Only after the copy is made: if the other owners let go meanwhile, this mesh is the last and
    // frees the old data here.
    release();
    shared_ = own;
  }
  return shared_->data;
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
  edit().vertices = std::move(vertices);
  // Reads the new vertices, so it has to follow the assignment.
  recalculateBounds();
  changed(kWhole);
}

void Mesh::appendVertices(std::span<const Vec3> more) {
  if (more.empty()) return;
  Data& d = edit();
  // The first box starts at a real point, so that the stored box of an empty mesh does not widen
  // it.
  if (d.vertices.empty()) d.bounds = {more.front(), more.front()};
  for (const Vec3& v : more) {
    d.bounds.min = glm::min(d.bounds.min, v);
    d.bounds.max = glm::max(d.bounds.max, v);
  }
  // Taken before the insert, when the size is still the index of the first new vertex. The version
  // 0 is filled in by changed().
  const Change change{0, d.vertices.size(), kUnchanged};
  d.vertices.insert(d.vertices.end(), more.begin(), more.end());
  changed(change);
}

void Mesh::setNormals(std::vector<Vec3> normals) {
  edit().normals = std::move(normals);
  changed(kWhole);
}

void Mesh::setUvs(std::vector<Vec2> uvs) {
  edit().uvs = std::move(uvs);
  changed(kWhole);
}

void Mesh::setColors(std::vector<Color> colors) {
  edit().colors = std::move(colors);
  changed(kWhole);
}

void Mesh::setSubMeshCount(int count) {
  // Shrinking drops the last submeshes with their triangles; a negative count drops them all.
  edit().triangles.resize(static_cast<size_t>(std::max(count, 0)));
  changed(kWhole);
}

const std::vector<int>& Mesh::triangles(int submesh) const {
  static const std::vector<int> kNone;
  if (submesh < 0 || submesh >= subMeshCount()) return kNone;
  return data().triangles[static_cast<size_t>(submesh)];
}

std::vector<int> Mesh::allTriangles() const {
  std::vector<int> out;
  for (const auto& list : data().triangles) out.insert(out.end(), list.begin(), list.end());
  return out;
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& list : data().triangles) n += list.size();
  return static_cast<int>(n / 3);
}

bool Mesh::acceptsIndices(std::span<const int> indices, int submesh) const {
  // An empty list passes, which lets setTriangles() empty a submesh.
  if (submesh < 0 || indices.size() % 3 != 0) return false;
  const int count = vertexCount();
  // Indices are checked against the vertices present now, so vertices have to be set before the
  // triangles that use them.
  return std::none_of(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; });
}

bool Mesh::setTriangles(std::vector<int> indices, int submesh) {
  if (!acceptsIndices(indices, submesh)) return false;
  auto& lists = edit().triangles;
  // Setting submesh 2 on a mesh with one submesh makes three, with an empty one between.
  if (submesh >= subMeshCount()) lists.resize(static_cast<size_t>(submesh) + 1);
  lists[static_cast<size_t>(submesh)] = std::move(indices);
  changed(kWhole);
  return true;
}

bool Mesh::appendTriangles(std::span<const int> more, int submesh) {
  if (!acceptsIndices(more, submesh)) return false;
  auto& lists = edit().triangles;
  if (submesh >= subMeshCount()) lists.resize(static_cast<size_t>(submesh) + 1);
  std::vector<int>& list = lists[static_cast<size_t>(submesh)];
  // A tail is counted in the list of submesh 0, so it can only describe a mesh that has no other.
  // With more submeshes, growth in one would also shift those behind it in allTriangles().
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
  // Rounds down to the start of a face, so 7 begins at 6; an incomplete face at the end is left
  // out.
  for (size_t i = firstIndex - firstIndex % 3; i + 2 < list.size(); i += 3) {
    const int a = list[i], b = list[i + 1], c = list[i + 2];
    // Skips faces with a missing vertex, and faces lying wholly among the vertices whose normals
    // are kept.
    if (std::max({a, b, c}) >= n || std::max({a, b, c}) < firstVertex) continue;
    const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    for (int corner : {a, b, c})
      if (corner >= firstVertex) sums[static_cast<size_t>(corner)] += face;
  }
}

void normalise(std::vector<Vec3>& sums, size_t from) {
  for (size_t i = from; i < sums.size(); ++i) {
    const float len = glm::length(sums[i]);
    // A vertex without faces, or with only flat ones of no area, gets a zero normal instead of a
    // division by zero.
    sums[i] = len > 0 ? sums[i] / len : Vec3(0, 0, 0);
  }
}

}  // namespace

void Mesh::recalculateNormals() {
  const Data& d = data();
  std::vector<Vec3> sums(d.vertices.size(), Vec3(0));
  for (const auto& list : d.triangles) addFaces(d.vertices, list, 0, 0, sums);
  normalise(sums, 0);
  // Comes last because it may replace the data that d refers to.
  setNormals(std::move(sums));
}

// Recomputes normals from firstVertex on and keeps those before it, even where a new face touches
// them: with firstVertex 4, a face 2, 3, 4 adds to vertex 4 alone. Faces before firstIndex are not
// looked at, so it must not lie beyond the first face that uses an end vertex.
void Mesh::recalculateNormalsOfEnd(int firstVertex, size_t firstIndex) {
  const size_t from = static_cast<size_t>(std::clamp(firstVertex, 0, vertexCount()));
  if (normals().size() < from || subMeshCount() != 1) {
    recalculateNormals();  // nothing to keep, or other submeshes may touch the end
    return;
  }
  Data& d = edit();
  // Also cuts off normals left over when the vertices have shrunk.
  d.normals.resize(d.vertices.size());
  std::fill(d.normals.begin() + static_cast<std::ptrdiff_t>(from), d.normals.end(), Vec3(0));
  addFaces(d.vertices, d.triangles[0], firstIndex, static_cast<int>(from), d.normals);
  normalise(d.normals, from);
  changed({0, from, kUnchanged});
}

void Mesh::recalculateBounds() {
  const std::vector<Vec3>& all = vertices();
  MeshBounds bounds;
  if (!all.empty()) {
    bounds = {all.front(), all.front()};
    for (const Vec3& v : all) {
      bounds.min = glm::min(bounds.min, v);
      bounds.max = glm::max(bounds.max, v);
    }
  }
  // Bit for bit, so that a -0 still replaces a 0; unchanged bounds leave shared data shared.
  if (std::memcmp(&bounds, &this->bounds(), sizeof bounds) != 0) edit().bounds = bounds;
}

void Mesh::changed(Change change) {
  ++version_;
  change.version = version_;
  // The notes form a ring indexed by version, so each new one overwrites the oldest.
  recent_[static_cast<size_t>(version_ % recent_.size())] = change;
}

Mesh::Tail Mesh::changedSince(uint64_t since) const {
  Tail tail{false, vertices().size(), triangles(0).size()};
  // A version ahead of this one can be left from before an assignment took over a lower number;
  // one too far back has lost its notes. Both get the default Tail, as no tail can be given.
  if (since > version_ || version_ - since > recent_.size()) return {};
  for (uint64_t v = since + 1; v <= version_; ++v) {
    const Change& c = recent_[static_cast<size_t>(v % recent_.size())];
    if (c.version != v || (c.firstVertex == 0 && c.firstIndex == 0)) return {};
    // The earliest start wins: appends that began at vertices 40 and 60 give 40. When since is the
    // current version, the loop does not run and the tail begins at the very end.
    tail.firstVertex = std::min(tail.firstVertex, c.firstVertex);
    tail.firstIndex = std::min(tail.firstIndex, c.firstIndex);
  }
  return tail;
}

void Mesh::clear() {
  // Kept (with the room it has) when this mesh alone holds it: a mesh cleared
  // and grown again does not start from nothing.
  if (shared_ && shared_->owners.load(std::memory_order_acquire) == 1) {
    Data& d = shared_->data;
    d.vertices.clear();
    d.normals.clear();
    d.uvs.clear();
    d.colors.clear();
    // One empty submesh stays, so that appendTriangles() on submesh 0 can again be noted as a
    // tail.
    d.triangles.assign(1, {});
    d.bounds = {};
  } else {
    release();
  }
  changed(kWhole);
}

}  // namespace engine
