#pragma once
// Draws the mesh of its object's MeshFilter with its materials (one per
// submesh). In a scene file "color" is a shortcut that gives the renderer a
// material of its own in that colour (a tinted copy of the first material).
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  void fields(Fields& f) override;
};

}  // namespace engine
