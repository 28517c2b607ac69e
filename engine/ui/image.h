#pragma once
// A rectangle of colour, or a sprite multiplied by the colour, drawn over its
// RectTransform's rectangle.
//
// fillAmount (0..1) shows only a part of the element: Horizontal fills from
// the left edge to the right, Vertical from the bottom up; the rectangle and
// the sprite's texture coordinates are cropped alike, so the picture is cut,
// not squeezed. preserveAspect fits the sprite's proportions inside the
// rectangle, centred. Images catch the pointer unless raycastTarget is off.
#include <optional>

#include "engine/render/ui_quad.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
 public:
  Sprite sprite;
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;

  void fields(Fields& f) override {
    Graphic::fields(f);
    f("sprite", sprite)("fillAmount", fillAmount)("fillMethod", fillMethod)("preserveAspect", preserveAspect);
  }

  // What this image draws over a screen rectangle, its colour multiplied by
  // tint; nothing when it is fully transparent or filled to 0.
  std::optional<UiQuad> quad(const PixelRect& rect, Color tint = {}) const;
};

}  // namespace engine
