/*
 * Turns an image's settings and a screen rectangle into one quad, or none when nothing would show.
 * The sprite is first fitted to the rectangle, then the fill crops the fitted result, so a partial
 * fill measures the picture and not the empty margins.
 */
#include "engine/ui/image.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"

namespace engine {

DRAWGUARD_COMPONENT(Image)

std::optional<UiQuad> Image::quad(const PixelRect& rect, Color tint) const {
  UiQuad q;
  q.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  if (q.color.a <= 0) return std::nullopt;
  const float fill = clamp01(fillAmount);
  if (fill <= 0) return std::nullopt;
  q.image = sprite.image(object().world());

  PixelRect r = rect;
  if (preserveAspect && q.image && q.image->width > 0 && q.image->height > 0 && r.width > 0 && r.height > 0) {
    const float aspect = static_cast<float>(q.image->width) / static_cast<float>(q.image->height);
    // A square sprite in a 200 x 100 rectangle: 2 > 1, so the width becomes 100 and x moves right
    // by 50.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  q.uv = {0, 0, 1, 1};
  if (fill < 1) {
    if (fillMethod == FillMethod::Vertical) {
      // Bottom up: keep the lower part; v runs from the top row down.
      r.height *= fill;
      // At fill 0.25 the top edge v goes from 0 to 0.75, leaving the lowest quarter of the sprite.
      q.uv.y = q.uv.w - (q.uv.w - q.uv.y) * fill;
    } else {
      r.width *= fill;
      q.uv.z = q.uv.x + (q.uv.z - q.uv.x) * fill;
    }
  }
  q.x = r.x;
  q.y = r.y;
  q.width = r.width;
  q.height = r.height;
  return q;
}

}  // namespace engine
