#pragma once
// Walks the interface trees in drawing order: showing root canvases (active,
// enabled) by sortOrder, equal orders in load order; below each, the active
// objects depth first, a parent before its children and siblings in order.
// Later nodes draw over earlier ones, so hit tests walk the list backwards.
#include <functional>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct UiNode {
  Object* object = nullptr;
  Canvas* canvas = nullptr;  // the root canvas of the tree
  UiPlacement placement;
};

std::vector<Canvas*> shownCanvases(World& world);
void visitUi(World& world, const std::function<void(const UiNode&)>& visit);
std::vector<UiNode> uiNodes(World& world);

}  // namespace engine
