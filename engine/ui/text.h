#pragma once
// A label drawn in its RectTransform's rectangle. fontSize is in reference
// pixels: the text is rendered at fontSize times the canvas scale, so it is
// sharp at any screen size. The picture is made again only when the text,
// the size, the boldness, the wrap width or the alignment change; colour
// and alpha only tint it. Long lines wrap at the rectangle's width (wrap on)
// and may overflow it at the top and bottom. Texts do not catch the pointer
// unless raycastTarget is set.
//
// alignment in a scene file is a number: 0 UpperLeft, 1 UpperCenter,
// 2 UpperRight, 3 MiddleLeft, 4 MiddleCenter (the default), 5 MiddleRight,
// 6 LowerLeft, 7 LowerCenter, 8 LowerRight.
#include <optional>
#include <string>

#include "engine/render/ui_quad.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_raster.h"

namespace engine {

enum class TextAlignment {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 32;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  bool wrap = true;

  void fields(Fields& f) override {
    Graphic::fields(f);
    f("text", text)("fontSize", fontSize)("alignment", alignment)("bold", bold)("wrap", wrap);
  }

  // The text as a picture at a screen scale (screen pixels per reference
  // pixel) for a rectangle width in screen pixels; kept until an input
  // changes. Null for an empty text or when the font cannot be used (logged
  // once per distinct fault).
  ImageRef rasterize(float scale, float rectWidth);
  // What the text draws in a screen rectangle, aligned, at whole pixels.
  std::optional<UiQuad> quad(const PixelRect& rect, float scale);

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    TextHAlign align = TextHAlign::Left;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  ImageRef image_;
  bool rendered_ = false;
  std::string lastError_;
};

}  // namespace engine
