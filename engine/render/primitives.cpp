#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/memory/scratch_heap.h"

namespace engine {

namespace {

// Collects vertices and triangles, then hands them to a Mesh in one go.
struct MeshBuilder {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<int> indices;

  int add(Vec3 p, Vec3 n, Vec2 uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<int>(positions.size()) - 1;
  }
  void triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

  std::shared_ptr<Mesh> build(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->setVertices(std::move(positions));
    mesh->setNormals(std::move(normals));
    mesh->setUvs(std::move(uvs));
    mesh->setTriangles(std::move(indices));
    return mesh;
  }
};

// A point of a profile turned around the y axis: distance from the axis,
// height, and the normal in the (radial, y) plane.
struct ProfilePoint {
  float radius, y, normalRadial, normalY;
};

// Turns a profile, listed from top to bottom along the outside, into a band
// of quads. With positions (r cos a, y, r sin a) the angle runs towards +z and
// the profile downwards, which makes each quad's (b - a) x (c - a) point out.
void revolve(MeshBuilder& m, const std::vector<ProfilePoint>& profile, int segments) {
  const int first = static_cast<int>(m.positions.size());
  const int columns = segments + 1;  // the seam column is doubled for its uvs
  for (size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    const float v = 1.0f - static_cast<float>(i) / static_cast<float>(profile.size() - 1);
    for (int j = 0; j < columns; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(segments);
      const float a = u * 2 * kPi;
      const float c = std::cos(a), s = std::sin(a);
      m.add({p.radius * c, p.y, p.radius * s}, glm::normalize(Vec3(p.normalRadial * c, p.normalY, p.normalRadial * s)),
            {u, v});
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      const int row = first + static_cast<int>(i) * columns;
      const int p0 = row + j, p1 = row + j + 1, p2 = row + columns + j + 1, p3 = row + columns + j;
      // At the axis a row is one point: its half of the quad has no area.
      if (profile[i].radius > 0) m.triangle(p0, p1, p2);
      if (profile[i + 1].radius > 0) m.triangle(p0, p2, p3);
    }
}

// The profile of a half-sphere of `radius` about height `centreY`, from polar
// angle `from` to `to` (0 = top, pi = bottom).
void addArc(std::vector<ProfilePoint>& out, float centreY, float radius, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    float r = std::sin(t);
    const float y = std::cos(t);
    // Exact zero at the poles, so revolve() sees them as points.
    if (std::abs(r) < 1e-6f) r = 0;
    out.push_back({radius * r, centreY + radius * y, r, y});
  }
}

}  // namespace

std::shared_ptr<Mesh> makeCube() {
  MeshBuilder m;
  // Each face by its outward normal n and an in-face axis u; v = n x u so that u x v = n.
  const Vec3 faces[6][2] = {{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}},
                            {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}}};
  for (const auto& face : faces) {
    const Vec3 n = face[0], u = face[1] * 0.5f, v = glm::cross(n, face[1]) * 0.5f, c = n * 0.5f;
    const int a = m.add(c - u - v, n, {0, 0});
    const int b = m.add(c + u - v, n, {1, 0});
    const int d = m.add(c + u + v, n, {1, 1});
    const int e = m.add(c - u + v, n, {0, 1});
    m.triangle(a, b, d);
    m.triangle(a, d, e);
  }
  return m.build("Cube");
}

std::shared_ptr<Mesh> makeSphere(int segments, int rings) {
  MeshBuilder m;
  std::vector<ProfilePoint> profile;
  addArc(profile, 0, 0.5f, 0, kPi, std::max(rings, 2));
  revolve(m, profile, std::max(segments, 3));
  return m.build("Sphere");
}

std::shared_ptr<Mesh> makeCapsule(int segments, int ringsPerCap) {
  MeshBuilder m;
  std::vector<ProfilePoint> profile;
  const int steps = std::max(ringsPerCap, 1);
  addArc(profile, 0.5f, 0.5f, 0, kPi / 2, steps);
  addArc(profile, -0.5f, 0.5f, kPi / 2, kPi, steps);
  revolve(m, profile, std::max(segments, 3));
  return m.build("Capsule");
}

std::shared_ptr<Mesh> makeCylinder(int segments) {
  MeshBuilder m;
  segments = std::max(segments, 3);
  revolve(m, {{0, 1, 0, 1}, {0.5f, 1, 0, 1}}, segments);         // top cap
  revolve(m, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, segments);     // side
  revolve(m, {{0.5f, -1, 0, -1}, {0, -1, 0, -1}}, segments);     // bottom cap
  return m.build("Cylinder");
}

std::shared_ptr<Mesh> makePlane(int cells) {
  MeshBuilder m;
  cells = std::max(cells, 1);
  const float size = 10, step = size / static_cast<float>(cells);
  for (int ix = 0; ix <= cells; ++ix)
    for (int iz = 0; iz <= cells; ++iz)
      m.add({-size / 2 + step * static_cast<float>(ix), 0, -size / 2 + step * static_cast<float>(iz)}, {0, 1, 0},
            {static_cast<float>(ix) / static_cast<float>(cells), static_cast<float>(iz) / static_cast<float>(cells)});
  // Along z then x: z x x = +y faces up.
  auto at = [cells](int ix, int iz) { return ix * (cells + 1) + iz; };
  for (int ix = 0; ix < cells; ++ix)
    for (int iz = 0; iz < cells; ++iz) {
      m.triangle(at(ix, iz), at(ix, iz + 1), at(ix + 1, iz + 1));
      m.triangle(at(ix, iz), at(ix + 1, iz + 1), at(ix + 1, iz));
    }
  return m.build("Plane");
}

std::shared_ptr<Mesh> makeQuad() {
  MeshBuilder m;
  const Vec3 n{0, 0, -1};
  // Up then right: y x x = -z faces the camera.
  const int a = m.add({-0.5f, -0.5f, 0}, n, {0, 0});
  const int b = m.add({-0.5f, 0.5f, 0}, n, {0, 1});
  const int c = m.add({0.5f, 0.5f, 0}, n, {1, 1});
  const int d = m.add({0.5f, -0.5f, 0}, n, {1, 0});
  m.triangle(a, b, c);
  m.triangle(a, c, d);
  return m.build("Quad");
}

namespace {

struct NamedPrimitive {
  std::string_view name;
  std::shared_ptr<Mesh> (*make)();
};
constexpr NamedPrimitive kPrimitives[] = {
    {"Cube", [] { return makeCube(); }},         {"Sphere", [] { return makeSphere(); }},
    {"Capsule", [] { return makeCapsule(); }},   {"Cylinder", [] { return makeCylinder(); }},
    {"Plane", [] { return makePlane(); }},       {"Quad", [] { return makeQuad(); }},
};

const NamedPrimitive* findPrimitive(std::string_view name) {
  for (const NamedPrimitive& p : kPrimitives)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

// Every scene and template names its primitives again in every world: each
// one is built once per process and copied from then on. A copy shares the
// built data until its caller changes it.
std::shared_ptr<Mesh> makePrimitive(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> built;
  std::lock_guard lock(mutex);
  auto it = built.find(name);
  if (it == built.end()) {
    const NamedPrimitive* primitive = findPrimitive(name);
    if (!primitive) return nullptr;
    ScratchHeap::Pause kept;  // built once for the process
    it = built.emplace(std::string(name), primitive->make()).first;
  }
  return std::make_shared<Mesh>(*it->second);
}

bool isPrimitive(std::string_view name) { return findPrimitive(name) != nullptr; }

}  // namespace engine
