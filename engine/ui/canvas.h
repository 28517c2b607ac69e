#pragma once
// The root of an interface tree. Its rectangle is the whole screen; the
// layout below it is written in pixels of a 720 x 1280 reference screen and
// scaled to the real one (the Screen service) by
//
//   scale = 2 ^ lerp(log2(width / 720), log2(height / 1280), matchWidthOrHeight)
//
// so matchWidthOrHeight 0 follows the width, 1 the height, and the default
// 0.5 their geometric mean. Canvases draw in sortOrder (higher on top; equal
// orders in load order); a canvas below another canvas is only a part of
// that one's tree. Disabling the component hides the tree.
#include "engine/assets/fields.h"
#include "engine/math/math.h"
#include "engine/platform/screen.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  void fields(Fields& f) override {
    f("referenceResolution", referenceResolution)("matchWidthOrHeight", matchWidthOrHeight)
     ("sortOrder", sortOrder);
  }

  // Makes the interface service, which takes pointer presses and answers
  // the stroke input's "is the pointer over the interface" question.
  void onCreate() override;

  // Screen pixels per reference pixel for a screen size.
  static float scaleFor(Vec2 screenSize, Vec2 reference, float matchWidthOrHeight);
  float scaleFactor() const;
  PixelRect screenRect() const;
  UiPlacement placement() const { return {screenRect(), {scaleFactor(), scaleFactor()}}; }
  // True when no canvas sits above this one.
  bool isRoot() const;
};

}  // namespace engine
