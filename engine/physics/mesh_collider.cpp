#include "engine/physics/mesh_collider.h"

#include <algorithm>

#include "engine/physics/detail/entries.h"
#include "engine/physics/detail/triangle_bounds.h"

namespace engine {

namespace {

void buildHull(detail::BuiltShape& out, const std::vector<Vec3>& points) {
  Vec3 lo = points.front(), hi = points.front();
  for (Vec3 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  auto hull = std::make_unique<btConvexHullShape>();
  for (Vec3 p : points) hull->addPoint(detail::toBt(p), false);
  hull->recalcLocalAabb();
  if (points.size() > 16) hull->optimizeConvexHull();
  // Bullet grows a hull by its margin; keep that small next to the hull itself.
  const Vec3 extent = hi - lo;
  const float smallest = std::min({extent.x, extent.y, extent.z});
  hull->setMargin(std::clamp(smallest * 0.1f, 0.002f, 0.01f));
  out.volume = std::max(extent.x * extent.y * extent.z, 1e-6f);
  out.shape = std::move(hull);
}

}  // namespace

struct MeshCollider::Chunk {
  // The shape reads the triangles: declared after them, so it goes first.
  btTriangleMesh mesh{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> shape;  // null: every triangle had a bad index
  int triangles = 0;  // triangle slots covered (kChunkTriangles but for the last chunk)
  int maxIndex = -1;  // the highest vertex index its slots name
};

namespace {

// The chunk's points are the vertices at `scale`, scaled here so that only
// the chunk's own vertices are touched.
std::shared_ptr<const MeshCollider::Chunk> buildChunk(const std::vector<Vec3>& vertices, Vec3 scale,
                                                      const std::vector<int>& triangles, int first, int count) {
  auto chunk = std::make_shared<MeshCollider::Chunk>();
  chunk->triangles = count;
  const int n = static_cast<int>(vertices.size());
  auto point = [&](int i) { return detail::toBt(vertices[static_cast<size_t>(i)] * scale); };
  detail::TriangleBounds bounds;
  // Room for every triangle at once: grown one by one, the arrays are
  // reallocated (and cleared) again and again. The vertex count is in floats.
  chunk->mesh.preallocateVertices(9 * count);
  chunk->mesh.preallocateIndices(3 * count);
  for (int t = first; t < first + count; ++t) {
    const int a = triangles[3 * t], b = triangles[3 * t + 1], c = triangles[3 * t + 2];
    chunk->maxIndex = std::max({chunk->maxIndex, a, b, c});
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index drops its triangle
    const btVector3 corners[3] = {point(a), point(b), point(c)};
    for (const btVector3& corner : corners) bounds.add(corner);
    chunk->mesh.addTriangle(corners[0], corners[1], corners[2], false);
  }
  if (chunk->mesh.getNumTriangles() == 0) return chunk;
  if (bounds.usable()) chunk->mesh.setPremadeAabb(bounds.min(), bounds.max());
  chunk->shape = std::make_unique<btBvhTriangleMeshShape>(&chunk->mesh, true);
  return chunk;
}

// The chunks as one triangle soup: a collision or ray query walks the chunks
// whose box it meets, each through its own tree. One shape (not a compound of
// chunks) keeps one contact manifold per touching body, as a single tree has.
class ChunkedMeshShape : public btConcaveShape {
 public:
  explicit ChunkedMeshShape(std::vector<const btBvhTriangleMeshShape*> chunks) : chunks_(std::move(chunks)) {
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;  // a concave type no part of Bullet treats specially
    lo_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    hi_ = -lo_;
    for (const auto* chunk : chunks_) {
      btVector3 lo, hi;
      chunk->getAabb(btTransform::getIdentity(), lo, hi);
      lo_.setMin(lo);
      hi_.setMax(hi);
    }
  }

  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    const btVector3 half = (hi_ - lo_) * 0.5f + btVector3(getMargin(), getMargin(), getMargin());
    const btVector3 centre = t((hi_ + lo_) * 0.5f);
    const btMatrix3x3 basis = t.getBasis().absolute();
    const btVector3 extent(basis[0].dot(half), basis[1].dot(half), basis[2].dot(half));
    aabbMin = centre - extent;
    aabbMax = centre + extent;
  }

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
    for (const auto* chunk : chunks_) {
      btVector3 lo, hi;
      chunk->getAabb(btTransform::getIdentity(), lo, hi);
      if (TestAabbAgainstAabb2(lo, hi, aabbMin, aabbMax)) chunk->processAllTriangles(callback, aabbMin, aabbMax);
    }
  }

  void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setValue(0, 0, 0); }
  // The scale is built into the chunks' points.
  void setLocalScaling(const btVector3& scaling) override { scaling_ = scaling; }
  const btVector3& getLocalScaling() const override { return scaling_; }
  const char* getName() const override { return "ChunkedMesh"; }

 private:
  std::vector<const btBvhTriangleMeshShape*> chunks_;
  btVector3 lo_, hi_;
  btVector3 scaling_{1, 1, 1};
};

}  // namespace

void MeshCollider::setConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  keepChunksBefore(vertices, triangles);
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

void MeshCollider::fields(Fields& f) {
  Collider::fields(f);
  f("convex", convex_)("vertices", vertices_)("triangles", triangles_);
}

void MeshCollider::keepChunksBefore(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  // A chunk stays while its triangle slots and every vertex they name are unchanged.
  const auto sameVertices = std::mismatch(vertices_.begin(), vertices_.end(), vertices.begin(), vertices.end());
  const int firstVertex = static_cast<int>(sameVertices.first - vertices_.begin());
  const auto sameTriangles = std::mismatch(triangles_.begin(), triangles_.end(), triangles.begin(), triangles.end());
  const int firstSlot = static_cast<int>(sameTriangles.first - triangles_.begin()) / 3;
  dropChunksFrom(firstVertex, firstSlot, static_cast<int>(triangles.size() / 3));
}

void MeshCollider::appendMesh(std::span<const Vec3> vertices, std::span<const int> triangles) {
  const int firstVertex = static_cast<int>(vertices_.size());
  const int firstSlot = static_cast<int>(triangles_.size() / 3);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  triangles_.insert(triangles_.end(), triangles.begin(), triangles.end());
  dropChunksFrom(firstVertex, firstSlot, static_cast<int>(triangles_.size() / 3));
  shapeChanged();
}

void MeshCollider::dropChunksFrom(int firstVertex, int firstSlot, int slots) {
  for (size_t k = 0; k < chunks_.size(); ++k) {
    const std::shared_ptr<const Chunk>& chunk = chunks_[k];
    if (!chunk) continue;
    const int first = static_cast<int>(k) * kChunkTriangles;
    const bool kept = first + chunk->triangles <= firstSlot && std::min(kChunkTriangles, slots - first) == chunk->triangles &&
                      chunk->maxIndex < firstVertex;
    if (!kept) chunks_[k].reset();
  }
}

void MeshCollider::buildShape(detail::BuiltShape& out, Vec3 scale, bool dynamicBody) const {
  out.dependsOnBody = !convex_;
  if (vertices_.empty()) return;
  if (convex_ || dynamicBody) {
    std::vector<Vec3> points(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) points[i] = vertices_[i] * scale;
    buildHull(out, points);
    return;
  }
  if (scale != chunkScale_) {
    chunks_.clear();
    chunkScale_ = scale;
  }
  const int slots = static_cast<int>(triangles_.size() / 3);
  chunks_.resize(static_cast<size_t>((slots + kChunkTriangles - 1) / kChunkTriangles));
  std::vector<const btBvhTriangleMeshShape*> shapes;
  for (size_t k = 0; k < chunks_.size(); ++k) {
    const int first = static_cast<int>(k) * kChunkTriangles;
    if (!chunks_[k]) chunks_[k] = buildChunk(vertices_, scale, triangles_, first, std::min(kChunkTriangles, slots - first));
    if (!chunks_[k]->shape) continue;
    shapes.push_back(chunks_[k]->shape.get());
    out.parts.push_back(chunks_[k]);
  }
  if (shapes.empty()) return;
  out.shape = std::make_unique<ChunkedMeshShape>(std::move(shapes));
  out.concave = true;
  btVector3 lo, hi;
  out.shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  out.volume = std::max(extent.x() * extent.y() * extent.z(), btScalar(1e-6));
}

DRAWGUARD_COMPONENT(MeshCollider)

}  // namespace engine
