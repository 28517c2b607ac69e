/*
 * Sweeps a ring of vertices along a Bezier path and keeps the result in a component's mesh.
 * buildTubeMesh derives the ring count from the path length, takes that many even samples, places
 * a ring at each and joins neighbours with two triangles per side. PathTubeMesh::rebuild() runs it
 * on the object's CurvePath and hands the mesh to the MeshFilter. With autoUpdate, a listener
 * registered in onEnable() and dropped in onDisable() triggers the same rebuild.
 */
#include "engine/path/path_tube_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/path/curve_path.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/object.h"

namespace engine {

namespace {
constexpr float kMinSpacing = 1e-3f;
constexpr int kMaxRings = 1 << 16;
constexpr float kMinLength = 1e-4f;  // below this a path is a point (float noise)

// A unit vector across `tangent`, as close to `towards` as it can be.
Vec3 across(Vec3 tangent, Vec3 towards) {
  // Removes the part of towards that lies along the unit tangent. If almost nothing is left the
  // two are parallel, and normalizing would divide by about zero, so an axis well away from the
  // tangent stands in.
  Vec3 n = towards - tangent * glm::dot(towards, tangent);
  if (glm::length(n) < 1e-4f) {
    const Vec3 other = std::abs(tangent.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    n = other - tangent * glm::dot(other, tangent);
  }
  return glm::normalize(n);
}
}  // namespace

int tubeRingCount(float length, float spacing) {
  // Written as a negation so that a NaN length also gives 0 rings.
  if (!(length > kMinLength)) return 0;
  spacing = std::max(std::isfinite(spacing) ? spacing : kMinSpacing, kMinSpacing);
  // The small slack absorbs float noise: length 1.000001 at spacing 0.1 is 10.00001 segments,
  // which stays 10 (11 rings) instead of rounding up to 11.
  const double segments = std::ceil(static_cast<double>(length) / spacing - 1e-4);
  // Clamping as a double comes before the cast, since a huge quotient would not fit an int. At the
  // cap, rings lie farther apart than spacing.
  return static_cast<int>(std::clamp(segments + 1, 2.0, static_cast<double>(kMaxRings)));
}

int buildTubeMesh(const BezierPath& path, const TubeSettings& settings, Mesh& mesh) {
  const float length = path.length();
  const int rings = tubeRingCount(length, settings.spacing);
  if (rings == 0) {
    mesh.clear();
    return 0;
  }
  const int around = std::max(settings.ringVertices, 3);
  // A negative radius counts as its size, and a non-finite one collapses the rings onto the curve.
  const float radius = std::isfinite(settings.radius) ? std::abs(settings.radius) : 0.0f;
  const std::vector<PathSample> samples = path.evenlySpacedSamples(rings);

  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  const size_t count = static_cast<size_t>(rings) * static_cast<size_t>(around);
  vertices.reserve(count);
  normals.reserve(count);
  uvs.reserve(count);
  // Seeds the frame for the first ring; the loop then projects each ring's n from the one before,
  // so ring order matters.
  Vec3 n = across(samples.front().tangent, {0, 0, -1});
  for (const PathSample& s : samples) {
    n = across(s.tangent, n);  // carried over from the previous ring: no twist
    const Vec3 b = glm::cross(s.tangent, n);
    for (int j = 0; j < around; ++j) {
      const float angle = 2 * kPi * static_cast<float>(j) / static_cast<float>(around);
      const Vec3 out = n * std::cos(angle) + b * std::sin(angle);
      vertices.push_back(s.position + out * radius);
      normals.push_back(out);
      uvs.push_back({static_cast<float>(j) / static_cast<float>(around), s.distance / length});
    }
  }

  std::vector<int> triangles;
  triangles.reserve(static_cast<size_t>(rings - 1) * static_cast<size_t>(around) * 6);
  for (int k = 0; k + 1 < rings; ++k) {
    for (int j = 0; j < around; ++j) {
      // The modulo closes the ring: with 8 around, j = 7 in the first band gives a = 7, b = 0, c =
      // 15, d = 8.
      const int a = k * around + j, b = k * around + (j + 1) % around;
      const int c = a + around, d = b + around;
      // (b - a) runs around the ring and (c - a) along the path; their cross
      // product points away from the curve.
      triangles.insert(triangles.end(), {a, b, c, b, d, c});
    }
  }
  mesh.clear();
  mesh.setVertices(std::move(vertices));
  mesh.setNormals(std::move(normals));
  mesh.setUvs(std::move(uvs));
  mesh.setTriangles(std::move(triangles));
  return rings;
}

bool PathTubeMesh::rebuild() {
  auto* path = object().getComponent<CurvePath>();
  if (!path) return false;
  // The mesh is created once and refilled later, so holders of the shared pointer see each
  // rebuild.
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = object().name + " tube";
  }
  rings_ = buildTubeMesh(path->path(), {radius, ringVertices, spacing}, *mesh_);
  auto* filter = object().getComponent<MeshFilter>();
  if (!filter) filter = object().addComponent<MeshFilter>();
  filter->mesh = mesh_;
  ++rebuilds_;
  return true;
}

void PathTubeMesh::fields(Fields& f) {
  f("radius", radius)("ringVertices", ringVertices)("spacing", spacing)("autoUpdate", autoUpdate);
}

// autoUpdate is read only here, so changing it while enabled takes effect at the next enable. The
// listener captures this and must be removed before the component goes away.
void PathTubeMesh::onEnable() {
  if (!autoUpdate) return;
  if (auto* path = object().getComponent<CurvePath>()) {
    listenedPath_ = path;
    listener_ = path->addUpdateListener([this] { rebuild(); });
  }
}

void PathTubeMesh::onDisable() {
  // The path may be leaving in the same removal; it is still in the object's list then.
  if (listenedPath_ && object().getComponent<CurvePath>() == listenedPath_)
    listenedPath_->removeUpdateListener(listener_);
  // Cleared in either case, so a later disable does not touch a path that is no longer listened
  // to.
  listenedPath_ = nullptr;
}

DRAWGUARD_COMPONENT(PathTubeMesh)

}  // namespace engine
