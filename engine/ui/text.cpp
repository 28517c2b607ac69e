/*
 * Draws a label by rendering its text to a picture and placing that in the element's rectangle.
 * quad gets the picture from rasterize, which makes a new one only when its key differs from the
 * last, then positions it by alignment at its own size, without scaling.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

DRAWGUARD_COMPONENT(Text)

namespace {

TextHAlign horizontalOf(TextAlignment a) {
  switch (static_cast<int>(a) % 3) {
    case 0: return TextHAlign::Left;
    case 2: return TextHAlign::Right;
    default: return TextHAlign::Center;
  }
}

// 0 top, 1 middle, 2 bottom.
int verticalOf(TextAlignment a) {
  // The column is the remainder and the row the quotient: LowerCenter is 7, so 7 % 3 = 1 is centre
  // and 7 / 3 = 2 is bottom. Rows outside 0 to 2 count as middle.
  const int v = static_cast<int>(a) / 3;
  return v >= 0 && v <= 2 ? v : 1;
}

}  // namespace

ImageRef Text::rasterize(float scale, float rectWidth) {
  Key key;
  key.text = text;
  key.pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), 1, kMaxTextPixelSize);
  key.bold = bold;
  // At least 1, because 0 means no wrapping: a width of 0.4 would floor to 0 and turn wrapping
  // off.
  key.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rectWidth))) : 0;
  key.align = horizontalOf(alignment);
  if (rendered_ && key == key_) return image_;
  key_ = key;
  // Set before the outcome is known, so a failed rendering is kept as null and not retried until
  // the key changes.
  rendered_ = true;
  std::string error;
  image_ = rasterizeText({key.text, key.pixelSize, key.bold, key.wrapWidth, key.align}, &error);
  if (!image_ && !text.empty() && error != lastError_) {
    object().world().log().warning("text '" + object().name + "': " + error);
    lastError_ = error;
  }
  return image_;
}

std::optional<UiQuad> Text::quad(const PixelRect& rect, float scale) {
  if (color.a <= 0 || text.empty()) return std::nullopt;
  ImageRef image = rasterize(scale, rect.width);
  if (!image) return std::nullopt;
  UiQuad q;
  q.image = image;
  q.color = color;
  q.width = static_cast<float>(image->width);
  q.height = static_cast<float>(image->height);
  switch (horizontalOf(alignment)) {
    case TextHAlign::Left: q.x = rect.x; break;
    case TextHAlign::Center: q.x = rect.x + (rect.width - q.width) / 2; break;
    case TextHAlign::Right: q.x = rect.xMax() - q.width; break;
  }
  switch (verticalOf(alignment)) {
    case 0: q.y = rect.yMax() - q.height; break;
    case 2: q.y = rect.y; break;
    default: q.y = rect.y + (rect.height - q.height) / 2; break;
  }
  // Centring can land on half pixels: a picture 33 wide in a rectangle 100 wide starts at 33.5,
  // which becomes 34.
  q.x = std::round(q.x);
  q.y = std::round(q.y);
  return q;
}

}  // namespace engine
