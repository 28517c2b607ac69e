/*
 * Reads the materials first, then an optional colour that tints this renderer's own copy of the
 * first one.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>
#include <limits>

#include "engine/assets/component_registry.h"

namespace engine {

void MeshRenderer::fields(Fields& f) {
  Renderer::fields(f);
  if (!f.reading()) return;  // the materials carry the colour when copying
  // NaN marks "no colour given", since black is a valid colour.
  const float unset = std::numeric_limits<float>::quiet_NaN();
  Color color{unset, unset, unset, unset};
  f("color", color);
  if (!std::isnan(color.r)) material()->color = color;
}

DRAWGUARD_COMPONENT(MeshRenderer)

}  // namespace engine
