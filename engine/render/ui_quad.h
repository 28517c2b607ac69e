#pragma once
// What the interface layer hands to a renderer each frame: screen-space
// rectangles in drawing order (back to front), each a colour, optionally
// multiplied by a picture. Rectangles are in pixels with the origin at the
// bottom-left of the window, like touch positions.
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"

namespace engine {

struct UiQuad {
  float x = 0, y = 0, width = 0, height = 0;
  Color color;
  ImageRef image;                 // null: a plain colour
  Vec4 uv{0, 0, 1, 1};            // u0, v0, u1, v1 into the picture (v0 = top row)
};

// Implemented by the interface layer; the renderer calls it once a frame.
class World;
std::vector<UiQuad> collectUiQuads(World& world);

}  // namespace engine
