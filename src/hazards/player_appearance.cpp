#include "hazards/player_appearance.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/assets/component_registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/world.h"

DRAWGUARD_COMPONENT(HatCover)

namespace {

struct Span {
  float bottom = std::numeric_limits<float>::max(), top = -std::numeric_limits<float>::max();
  bool empty() const { return bottom > top; }
};

// The world heights a part's own mesh spans (the character stands upright when dressed).
Span spanOf(const engine::Object& part) {
  Span s;
  const auto* filter = part.getComponent<engine::MeshFilter>();
  if (!filter || !filter->mesh || filter->mesh->vertices().empty()) return s;
  const engine::MeshBounds& b = filter->mesh->bounds();
  const engine::Mat4 toWorld = part.transform.localToWorld();
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                             corner & 4 ? b.max.z : b.min.z};
    const float y = (toWorld * engine::Vec4(local, 1)).y;
    s.bottom = std::min(s.bottom, y);
    s.top = std::max(s.top, y);
  }
  return s;
}

void eachPart(engine::Object& root, const std::function<void(engine::Object&)>& fn) {
  for (engine::Object* child : root.children()) {
    fn(*child);
    eachPart(*child, fn);
  }
}

}  // namespace

void tuckUnderHat(engine::Object& accessory, engine::Object& hat) {
  float hatBottom = std::numeric_limits<float>::max();
  eachPart(hat, [&](engine::Object& part) {
    const Span s = spanOf(part);
    if (!s.empty()) hatBottom = std::min(hatBottom, s.bottom);
  });
  if (hatBottom == std::numeric_limits<float>::max()) return;
  eachPart(accessory, [&](engine::Object& part) {
    const Span s = spanOf(part);
    if (s.empty() || s.top <= hatBottom) return;
    if (s.bottom >= hatBottom) {  // wholly inside the hat's height: the hat hides it
      part.setActive(false);
      return;
    }
    // Squashed about its bottom so that its top meets the hat's lowest edge.
    const float factor = (hatBottom - s.bottom) / (s.top - s.bottom);
    engine::Vec3 p = part.transform.position();
    p.y = s.bottom + (hatBottom - s.bottom) * 0.5f + (p.y - (s.bottom + s.top) * 0.5f) * factor;
    part.transform.localScale.y *= factor;
    part.transform.setPosition(p);
    // A mesh not centred on its object leaves a rest; moved down by it.
    const Span after = spanOf(part);
    if (after.top > hatBottom) part.transform.setPosition(p - engine::Vec3{0, after.top - hatBottom, 0});
  });
}

void replaceAccessories(engine::Object& anchor, const std::vector<const engine::Object*>& templates) {
  engine::World& world = anchor.world();
  // Destruction is deferred to the end of the frame; detaching first keeps a
  // second dressing in the same frame from seeing (or copying) the old pieces.
  // Hidden before the move, so that leaving a hidden ragdoll wakes nothing.
  const std::vector<engine::Object*> old = anchor.children();
  for (engine::Object* child : old) {
    child->setActive(false);
    world.destroy(child);
    child->setParent(nullptr, false);
  }
  std::vector<engine::Object*> copies;
  for (const engine::Object* templ : templates)
    if (templ) copies.push_back(world.instantiate(*templ, &anchor));
  // Nothing worn pokes through a hat worn with it.
  for (engine::Object* hat : copies)
    if (hat && hat->getComponent<HatCover>())
      for (engine::Object* other : copies)
        if (other && other != hat && !other->getComponent<HatCover>()) tuckUnderHat(*other, *hat);
}
