/*
 * Expresses the screen's safe area as anchor fractions and its density as pixels per dp. SafeArea
 * writes those fractions into the RectTransform beside it, and only when apply is called, so a
 * changed screen needs another call.
 */
#include "engine/ui/screen_metrics.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

DRAWGUARD_COMPONENT(SafeArea)

PixelRect uiSafeArea(World& world) { return world.service<Screen>().safeArea(); }

AnchorBox safeAreaAnchors(World& world) {
  const Screen& screen = world.service<Screen>();
  const PixelRect safe = screen.safeArea();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  AnchorBox box;
  // On a screen 2000 high with a safe area from y 100 to 1900, the anchors are 0.05 and 0.95.
  box.min = {clamp01(safe.x / w), clamp01(safe.y / h)};
  box.max = {clamp01(safe.xMax() / w), clamp01(safe.yMax() / h)};
  return box;
}

float safeAreaTopInset(World& world) { return 1 - safeAreaAnchors(world).max.y; }

float screenDpi(World& world) { return world.service<Screen>().dpi(); }

// A dpi below 1 counts as 1, keeping the result above zero; 320 dpi gives 2.
float pixelsPerDp(World& world) { return std::max(screenDpi(world), 1.0f) / 160.0f; }

void SafeArea::apply() {
  auto* rt = object().getComponent<RectTransform>();
  if (!rt) return;
  const AnchorBox box = safeAreaAnchors(world());
  // Anchors are fractions of the parent, so they match the safe area only under a parent that
  // fills the screen.
  rt->anchorMin = box.min;
  rt->anchorMax = box.max;
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = {0, 0};
}

}  // namespace engine
