#include "engine/physics/mesh_collider.h"

#include <algorithm>

#include "engine/physics/detail/entries.h"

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

void MeshCollider::setConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

void MeshCollider::fields(Fields& f) {
  Collider::fields(f);
  f("convex", convex_)("vertices", vertices_)("triangles", triangles_);
}

void MeshCollider::buildShape(detail::BuiltShape& out, Vec3 scale, bool dynamicBody) const {
  out.dependsOnBody = !convex_;
  if (vertices_.empty()) return;
  std::vector<Vec3> points(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) points[i] = vertices_[i] * scale;
  if (convex_ || dynamicBody) {
    buildHull(out, points);
    return;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  const int n = static_cast<int>(points.size());
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index drops its triangle
    mesh->addTriangle(detail::toBt(points[a]), detail::toBt(points[b]), detail::toBt(points[c]), false);
  }
  if (mesh->getNumTriangles() == 0) return;
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  out.concave = true;
  btVector3 lo, hi;
  out.shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  out.volume = std::max(extent.x() * extent.y() * extent.z(), btScalar(1e-6));
  out.mesh = std::move(mesh);
}

DRAWGUARD_COMPONENT(MeshCollider)

}  // namespace engine
