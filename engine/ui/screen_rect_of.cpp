#include "engine/ui/screen_rect_of.h"

#include <algorithm>
#include <limits>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

namespace {

// The rectangle grown corner by corner.
struct Extent {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  bool any = false;
};

const Mesh* filteredMesh(const Object& o) {
  const auto* filter = o.getComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

// Adds the corners of every mesh drawn by `o` and below it. `toWorld` is o's
// local-to-world matrix, handed down the tree so that each object's is one
// product with its parent's: the same products, in the same order, as
// Transform::localToWorld, which would walk up to the root for every renderer.
void addDrawn(const Object& o, const Mat4& toWorld, const Camera::Projection& projection, Extent& e) {
  const Mesh* filtered = nullptr;
  bool filterLooked = false;
  for (const auto& c : o.components()) {
    const auto* r = componentCast<Renderer>(c.get());
    if (!r || r->destroyPending() || !r->enabled()) continue;
    const Mesh* mesh = nullptr;
    if (const auto* skinned = componentCast<SkinnedMeshRenderer>(r)) {
      mesh = skinned->sharedMesh.get();
    } else {
      if (!filterLooked) filtered = filteredMesh(o), filterLooked = true;
      mesh = filtered;
    }
    if (!mesh || mesh->vertices().empty()) continue;
    const MeshBounds& b = mesh->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
      const Vec3 p = projection.toScreen(Vec3(toWorld * Vec4(local, 1)));
      if (p.z <= 0) continue;  // behind the camera
      e.x0 = std::min(e.x0, p.x), e.y0 = std::min(e.y0, p.y), e.x1 = std::max(e.x1, p.x), e.y1 = std::max(e.y1, p.y);
      e.any = true;
    }
  }
  for (const Object* child : o.children())
    if (child->activeInHierarchy()) addDrawn(*child, toWorld * child->transform.localMatrix(), projection, e);
}

}  // namespace

std::optional<PixelRect> screenRectOf(const Object& object, const Camera& camera) {
  if (!object.activeInHierarchy()) return std::nullopt;
  Extent e;
  addDrawn(object, object.transform.localToWorld(), camera.projection(), e);
  if (!e.any) return std::nullopt;
  return PixelRect{e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0};
}

bool overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace engine
