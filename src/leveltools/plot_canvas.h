#pragma once
// A few raster primitives on an RGBA picture, enough for a chart: filled
// rectangles, thick lines, dots and text (through the engine's text raster).
#include <cstdint>
#include <string>

#include "engine/render/image.h"

namespace leveltools {

struct Rgb {
  uint8_t r, g, b;
};

class PlotCanvas {
 public:
  PlotCanvas(int width, int height, Rgb background);
  void fillRect(int x0, int y0, int x1, int y1, Rgb colour);
  void line(float x0, float y0, float x1, float y1, float thickness, Rgb colour);
  void dot(float x, float y, float radius, Rgb colour);
  enum class Align { Left, Centre, Right };
  // `y` is the top of the text.
  void text(const std::string& text, int x, int y, int pixelSize, Rgb colour, Align align = Align::Left);
  const engine::RgbaImage& image() const { return image_; }

 private:
  void blend(int x, int y, Rgb colour, float alpha);
  engine::RgbaImage image_;
};

}  // namespace leveltools
