#include "engine/ui/screen_rect_of.h"

#include <algorithm>
#include <limits>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

namespace {

const Mesh* meshOf(const Renderer& r) {
  if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r)) return skinned->sharedMesh.get();
  if (const auto* filter = r.object().getComponent<MeshFilter>()) return filter->mesh.get();
  return nullptr;
}

}  // namespace

std::optional<PixelRect> screenRectOf(const Object& object, const Camera& camera) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  bool any = false;
  const Camera::Projection projection = camera.projection();
  for (const Renderer* r : object.getComponentsInChildren<Renderer>()) {
    if (!r->enabled() || !r->object().activeInHierarchy()) continue;
    const Mesh* mesh = meshOf(*r);
    if (!mesh || mesh->vertices().empty()) continue;
    const MeshBounds& b = mesh->bounds();
    const Mat4 toWorld = r->transform().localToWorld();
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
      const Vec3 p = projection.toScreen(Vec3(toWorld * Vec4(local, 1)));
      if (p.z <= 0) continue;  // behind the camera
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace engine
