#pragma once
// The layout rectangle of an interface object.
//
// Every object below a Canvas is laid out inside its parent's rectangle. The
// two anchors are points given as fractions of the parent's rectangle (0,0
// its bottom-left, 1,1 its top-right). The rectangle spans from anchorMin to
// anchorMax plus sizeDelta; the pivot (a fraction of the rectangle itself)
// sits at anchoredPosition from the anchor reference point, the point between
// the anchors at the pivot's fractions:
//
//   a0, a1 = parent.min + parent.size * anchorMin, ... * anchorMax
//   size   = (a1 - a0) + sizeDelta
//   pivot point = a0 + (a1 - a0) * pivot + anchoredPosition
//   min    = pivot point - size * pivot
//
// Equal anchors give a fixed-size box at a point of the parent; anchors 0,0
// and 1,1 with sizeDelta 0 fill the parent. sizeDelta and anchoredPosition
// are pixels of the 720 x 1280 reference canvas: the canvas scale turns them
// into screen pixels. The object's Transform local scale (x, y) scales the
// rectangle about its pivot, and everything below it with it; the Transform's
// position and rotation play no part in the layout.
//
// An object below a canvas that has no RectTransform fills its parent.
// Screen rectangles are pixels with the origin at the bottom-left, like
// touch positions.
#include "engine/assets/fields.h"
#include "engine/math/math.h"
#include "engine/platform/screen.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;

// Where a node of the interface tree lies on the screen, and how many screen
// pixels one reference pixel is along x and y at that node.
struct UiPlacement {
  PixelRect rect;
  Vec2 scale{1, 1};
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};
  Vec2 pivot{0.5f, 0.5f};

  void fields(Fields& f) override {
    f("anchorMin", anchorMin)("anchorMax", anchorMax)("sizeDelta", sizeDelta)
     ("anchoredPosition", anchoredPosition)("pivot", pivot);
  }

  // Fills the parent: anchors 0,0 and 1,1, no size or position offset.
  void stretch();
  // This rectangle laid out inside a parent's placement (the rule above).
  UiPlacement place(const UiPlacement& parent) const;

  // The placement of this object and of its parent, worked out through the
  // ancestors up to the canvas. Without a canvas above, the parent is the
  // whole screen at scale 1.
  UiPlacement placement() const;
  UiPlacement parentPlacement() const;
  PixelRect screenRect() const { return placement().rect; }

  // The pivot point in screen pixels, and the anchoredPosition that puts the
  // pivot at a given screen point (for moving an element onto another one).
  Vec2 screenPosition() const;
  Vec2 anchoredPositionFor(Vec2 screenPoint) const;
  void setScreenPosition(Vec2 screenPoint) { anchoredPosition = anchoredPositionFor(screenPoint); }

  // The nearest canvas above (or on) this object; null when there is none.
  Canvas* canvas() const;
};

// Placement of any object of an interface tree: its RectTransform's, or its
// parent's for an object without one. The root canvas covers the screen.
UiPlacement uiPlacementOf(const Object& object);

}  // namespace engine
