#pragma once
// Screen facts for interface code: the safe area (the part of the screen no
// notch or rounded corner covers) as pixels and as anchor fractions, the
// density, and a component that keeps a panel inside the safe area.
#include "engine/platform/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {

struct AnchorBox {
  Vec2 min{0, 0};
  Vec2 max{1, 1};
};

// Pixels, origin bottom-left.
PixelRect uiSafeArea(World& world);
// The safe area as fractions of the screen, ready for anchorMin / anchorMax
// of an element directly below a canvas.
AnchorBox safeAreaAnchors(World& world);
// The covered strip at the top as a fraction of the screen height (0 with no notch).
float safeAreaTopInset(World& world);
// Dots per inch, and screen pixels per density-independent pixel (dpi / 160).
float screenDpi(World& world);
float pixelsPerDp(World& world);

// Keeps its object's RectTransform on the safe area: the anchors follow the
// safe area (checked every frame, as a window may turn or resize) and the
// size and position offsets are zero. Meant for a panel directly below a
// canvas, whose rectangle is the whole screen.
class SafeArea : public Component {
 public:
  void onEnable() override { apply(); }
  void onLateFrame() override { apply(); }
  void apply();
};

}  // namespace engine
