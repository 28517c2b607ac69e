#pragma once
// Turns a line (or lines) of UTF-8 text into a picture with SDL2_ttf: white
// glyphs with their coverage in alpha, on transparent pixels, so a renderer
// tints them with the element's colour. Needs no display or video
// subsystem; the font library is started once per process, and opened fonts
// are kept per pixel size for the life of the process.
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };

struct TextRasterRequest {
  std::string_view text;
  int pixelSize = 32;          // clamped to 1..kMaxTextPixelSize
  bool bold = false;
  int wrapWidth = 0;           // pixels; 0 breaks lines only at '\n'
  TextHAlign align = TextHAlign::Left;  // of the lines within the picture
};

inline constexpr int kMaxTextPixelSize = 512;

// Null, with the reason in *error, when the text is empty, the font cannot be
// opened or rendering fails.
ImageRef rasterizeText(const TextRasterRequest& request, std::string* error = nullptr);

}  // namespace engine
