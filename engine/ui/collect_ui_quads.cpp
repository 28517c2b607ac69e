#include "engine/render/ui_quad.h"

namespace engine {

// Until the interface layer has canvases to draw, there is nothing to draw.
std::vector<UiQuad> collectUiQuads(World&) { return {}; }

}  // namespace engine
