/*
 * A small software canvas over an opaque RGBA image. Lines, rectangles and text all reach the
 * pixels through blend(), which clips to the image and mixes by coverage, so the shapes above it
 * need no bounds checks of their own. A dot is a line of no length. Nothing is layered: later
 * calls paint over earlier ones.
 */
#include "leveltools/plot_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_raster.h"

namespace leveltools {

PlotCanvas::PlotCanvas(int width, int height, Rgb bg) {
  image_.width = width;
  image_.height = height;
  // Four bytes per pixel; the cast comes first so that the product is computed in size_t and not
  // in int.
  image_.pixels.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image_.pixels.size(); i += 4) {
    image_.pixels[i] = bg.r;
    image_.pixels[i + 1] = bg.g;
    image_.pixels[i + 2] = bg.b;
    image_.pixels[i + 3] = 255;
  }
}

// Coverage `a` runs from 0 (nothing) to 1 (full colour), and larger values are cut to 1. Black at
// 0.25 over white gives 255 - 63.75, rounded to 191. Alpha is left alone, so the image stays
// opaque.
void PlotCanvas::blend(int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || a <= 0) return;
  a = std::min(a, 1.0f);
  uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 4];
  p[0] = static_cast<uint8_t>(std::lround(p[0] + (c.r - p[0]) * a));
  p[1] = static_cast<uint8_t>(std::lround(p[1] + (c.g - p[1]) * a));
  p[2] = static_cast<uint8_t>(std::lround(p[2] + (c.b - p[2]) * a));
}

// Both corners are included and may come in either order: x from 2 to 4 paints three columns.
void PlotCanvas::fillRect(int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) blend(x, y, c, 1);
}

void PlotCanvas::line(float x0, float y0, float x1, float y1, float thickness, Rgb c) {
  // Coverage by distance to the segment, so slanted lines come out smooth.
  const float r = thickness / 2;
  // The box is widened past the half thickness so that the soft edge is not cut off.
  const int left = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
  const int right = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
  const int top = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
  const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // The nearest point of the segment to the pixel's centre, held between the ends, which makes
      // the ends round. A segment of no length takes t = 0, which spares a division by zero and is
      // what dot() relies on.
      const float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
      const float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
      // Full colour up to r - 0.5 from the segment, fading to nothing at r + 0.5. With thickness 5
      // that is full at 2, half at 2.5 and none at 3.
      blend(x, y, c, r + 0.5f - d);
    }
}

void PlotCanvas::dot(float x, float y, float radius, Rgb c) { line(x, y, x, y, 2 * radius, c); }

void PlotCanvas::text(const std::string& text, int x, int y, int pixelSize, Rgb c, Align align) {
  engine::TextRasterRequest request;
  request.text = text;
  request.pixelSize = pixelSize;
  const engine::ImageRef glyphs = engine::rasterizeText(request);
  if (!glyphs) return;  // no font: the chart is still readable by its marks
  // `x` is the left edge, middle or right edge of the text according to `align`; `y` is its top in
  // each case.
  if (align == Align::Centre) x -= glyphs->width / 2;
  if (align == Align::Right) x -= glyphs->width;
  // The glyph image supplies its alpha as coverage; the colour comes from `c`.
  for (int gy = 0; gy < glyphs->height; ++gy)
    for (int gx = 0; gx < glyphs->width; ++gx)
      blend(x + gx, y + gy, c, glyphs->pixels[(static_cast<size_t>(gy) * glyphs->width + gx) * 4 + 3] / 255.0f);
}

}  // namespace leveltools
