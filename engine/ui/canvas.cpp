/*
 * Works out how large the interface is drawn on the current screen and which canvas heads a tree.
 * Size and scale are computed from the Screen service on each call and nothing is cached, so a
 * resize shows at the next query.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_system.h"

namespace engine {

DRAWGUARD_COMPONENT(Canvas)

void Canvas::onCreate() { world().service<UiSystem>(); }

float Canvas::scaleFor(Vec2 screenSize, Vec2 reference, float matchWidthOrHeight) {
  // A zero or negative size has no usable logarithm, so the scale falls back to 1.
  if (reference.x <= 0 || reference.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  const float byWidth = std::log2(screenSize.x / reference.x);
  const float byHeight = std::log2(screenSize.y / reference.y);
  // With reference 720 x 1280, a 1440 x 1280 screen gives logs 1 and 0; at match 0.5 the scale is
  // 2^0.5, about 1.41.
  return std::exp2(lerp(byWidth, byHeight, clamp01(matchWidthOrHeight)));
}

float Canvas::scaleFactor() const {
  const Screen& screen = world().service<Screen>();
  return scaleFor({static_cast<float>(screen.width()), static_cast<float>(screen.height())}, referenceResolution,
                  matchWidthOrHeight);
}

PixelRect Canvas::screenRect() const {
  const Screen& screen = world().service<Screen>();
  return {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

bool Canvas::isRoot() const {
  for (const Object* o = object().parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

}  // namespace engine
