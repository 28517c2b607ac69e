/*
 * Lists what the interface shows, in drawing order. shownCanvases picks and sorts the root
 * canvases, and visitBelow descends each tree, working out every child's placement from its
 * parent's; visitUi passes the nodes to a callback and uiNodes gathers them in a list.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

namespace engine {

namespace {

void visitBelow(Object& object, Canvas& canvas, const UiPlacement& placement,
                const std::function<void(const UiNode&)>& visit) {
  // Comes before the snapshot, so children that the callback adds to this object are still walked.
  visit({&object, &canvas, placement});
  // A callback may change the tree; walk a snapshot of the children.
  std::vector<Ref<Object>> children(object.children().begin(), object.children().end());
  for (const Ref<Object>& ref : children) {
    Object* child = ref.get();
    // Checked at each step rather than when the snapshot is taken, since visiting an earlier
    // sibling may have removed or hidden this child.
    if (!child || !child->activeInHierarchy() || child->destroyPending()) continue;
    // A child without a RectTransform passes its parent's placement on unchanged.
    const UiPlacement p = child->getComponent<RectTransform>() ? child->getComponent<RectTransform>()->place(placement)
                                                               : placement;
    visitBelow(*child, canvas, p, visit);
  }
}

}  // namespace

std::vector<Canvas*> shownCanvases(World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : world.findAllActive<Canvas>())
    if (c->enabled() && !c->object().destroyPending() && c->isRoot()) out.push_back(c);
  // Must be stable: it keeps canvases of equal sortOrder in the order they were found.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void visitUi(World& world, const std::function<void(const UiNode&)>& visit) {
  for (Canvas* c : shownCanvases(world)) visitBelow(c->object(), *c, c->placement(), visit);
}

std::vector<UiNode> uiNodes(World& world) {
  std::vector<UiNode> out;
  visitUi(world, [&out](const UiNode& n) { out.push_back(n); });
  return out;
}

}  // namespace engine
