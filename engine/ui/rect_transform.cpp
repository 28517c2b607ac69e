/*
 * Computes where interface objects lie on the screen by walking from the root canvas down to the
 * object, each RectTransform placing itself inside the result so far. The reverse direction turns
 * a screen point back into an anchoredPosition. Nothing is cached: each query climbs the ancestors
 * again, so it reflects the current anchors, scales and screen size.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"

namespace engine {

DRAWGUARD_COMPONENT(RectTransform)

namespace {

// The root canvas of an object (the topmost canvas above it), or null.
Canvas* rootCanvasOf(const Object& object) {
  Canvas* root = nullptr;
  // The walk goes on past the first canvas found, so the last one written is the topmost.
  for (const Object* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) root = c;
  return root;
}

// Placement of `object` inside `parent`, for an object of an interface tree.
UiPlacement placeChild(const Object& object, const UiPlacement& parent) {
  if (auto* rt = object.getComponent<RectTransform>()) return rt->place(parent);
  return parent;
}

UiPlacement screenPlacement(const Object& object) {
  World& world = object.world();
  const Screen& screen = world.service<Screen>();
  return {{0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())}, {1, 1}};
}

// Placement of `target` (an ancestor-or-self of nothing in particular):
// walks down from the root canvas, or from the screen without a canvas.
UiPlacement placementOf(const Object& target) {
  Canvas* root = rootCanvasOf(target);
  std::vector<const Object*> chain;
  for (const Object* o = &target; o; o = o->parent()) {
    // The root canvas supplies the starting placement itself, so its object and those above it
    // stay out of the chain. Nested canvases are in it and are laid out like other objects.
    if (root && o == &root->object()) break;
    chain.push_back(o);
  }
  UiPlacement p = root ? root->placement() : screenPlacement(target);
  // The chain was gathered from the target upwards; placement needs parents first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = placeChild(**it, p);
  return p;
}

}  // namespace

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

UiPlacement RectTransform::place(const UiPlacement& parent) const {
  const Vec2 pMin(parent.rect.x, parent.rect.y);
  const Vec2 pSize(parent.rect.width, parent.rect.height);
  const Vec2 a0 = pMin + pSize * anchorMin;
  const Vec2 a1 = pMin + pSize * anchorMax;
  const Vec2 own(transform().localScale.x, transform().localScale.y);
  // Parent 1440 x 2560 at the origin, scale 2, centre anchors and pivot, sizeDelta 100 x 100,
  // anchoredPosition (10, 0), local scale 1: size is 200 x 200, the pivot point (740, 1280) and
  // min (640, 1180).
  const Vec2 size = ((a1 - a0) + sizeDelta * parent.scale) * own;
  const Vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition * parent.scale;
  const Vec2 min = pivotPoint - size * pivot;
  return {{min.x, min.y, size.x, size.y}, parent.scale * own};
}

UiPlacement RectTransform::placement() const { return placementOf(object()); }

UiPlacement RectTransform::parentPlacement() const {
  const Object* parent = object().parent();
  // A root canvas covers the screen whatever its parent, so its own placement stands in for the
  // parent's.
  if (Canvas* c = object().getComponent<Canvas>(); c && c->isRoot()) return c->placement();
  return parent ? placementOf(*parent) : screenPlacement(object());
}

Vec2 RectTransform::screenPosition() const {
  const UiPlacement p = placement();
  return Vec2(p.rect.x, p.rect.y) + Vec2(p.rect.width, p.rect.height) * pivot;
}

// Solves place() for anchoredPosition: with that same parent and anchors, screen x 740 gives (740
// - 720) / 2 = 10. Size and local scale drop out, as they do not move the pivot point.
Vec2 RectTransform::anchoredPositionFor(Vec2 screenPoint) const {
  const UiPlacement parent = parentPlacement();
  const Vec2 pMin(parent.rect.x, parent.rect.y);
  const Vec2 pSize(parent.rect.width, parent.rect.height);
  const Vec2 a0 = pMin + pSize * anchorMin;
  const Vec2 a1 = pMin + pSize * anchorMax;
  const Vec2 reference = a0 + (a1 - a0) * pivot;
  // Keeps a parent scaled to nearly zero from causing a division by zero.
  auto safe = [](float k) { return std::abs(k) < 1e-6f ? 1e-6f : k; };
  return Vec2((screenPoint.x - reference.x) / safe(parent.scale.x), (screenPoint.y - reference.y) / safe(parent.scale.y));
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

UiPlacement uiPlacementOf(const Object& object) { return placementOf(object); }

}  // namespace engine
