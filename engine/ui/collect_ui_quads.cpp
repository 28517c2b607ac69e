// The interface's share of a frame's drawing: every shown canvas in
// sortOrder, and below it the active objects parents first, each object's
// Image and then its Text, as screen-space quads (see engine/ui/ui_tree.h).
#include "engine/render/ui_quad.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace engine {

std::vector<UiQuad> collectUiQuads(World& world) {
  std::vector<UiQuad> quads;
  visitUi(world, [&quads](const UiNode& node) {
    Object& o = *node.object;
    if (auto* image = o.getComponent<Image>(); image && image->isActiveAndEnabled()) {
      Color tint;
      if (auto* button = o.getComponent<Button>(); button && button->isActiveAndEnabled()) tint = button->tint();
      if (auto q = image->quad(node.placement.rect, tint)) quads.push_back(std::move(*q));
    }
    if (auto* text = o.getComponent<Text>(); text && text->isActiveAndEnabled())
      if (auto q = text->quad(node.placement.rect, node.placement.scale.y)) quads.push_back(std::move(*q));
  });
  return quads;
}

}  // namespace engine
