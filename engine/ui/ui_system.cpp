/*
 * Turns pointer presses and releases into button clicks. raycast walks the interface nodes from
 * the last drawn to the first, buttonAt climbs from the object hit to its nearest button, and
 * onInput keeps that button in pressed_ from press to release.
 */
#include "engine/ui/ui_system.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {

bool catchesPointer(const Object& o) {
  for (const auto& c : o.components()) {
    if (o.destroyPending() || !c->isActiveAndEnabled()) continue;
    if (auto* g = componentCast<Graphic>(c.get()); g && g->raycastTarget) return true;
    if (auto* b = componentCast<Button>(c.get()); b && b->raycastTarget) return true;
  }
  return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), input_(world.service<Input>()) {
  hook_ = world_.addHook(Phase::Input, [this](float) { onInput(); });
  input_.pointerOverInterface = [this](Vec2 p) { return isOverInterface(p); };
}

UiSystem::~UiSystem() {
  // The hook and the callback both captured this, so neither may outlive the service. The callback
  // is replaced with one that answers false, so it can still be called.
  world_.removeHook(hook_);
  input_.pointerOverInterface = [](Vec2) { return false; };
}

Object* UiSystem::raycast(Vec2 screenPoint) const {
  const std::vector<UiNode> nodes = uiNodes(world_);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (it->placement.rect.contains(screenPoint) && catchesPointer(*it->object)) return it->object;
  return nullptr;
}

Button* UiSystem::buttonAt(Vec2 screenPoint) const {
  Object* hit = raycast(screenPoint);
  if (!hit) return nullptr;
  const Canvas* canvas = hit->getComponentInParent<Canvas>();
  for (Object* o = hit; o; o = o->parent()) {
    // The first button met decides, even when it cannot be used: the null then stops the press
    // from reaching a button further up.
    if (auto* b = o->getComponent<Button>())
      return b->interactable && b->isActiveAndEnabled() ? b : nullptr;
    // Tested after the button lookup, so a button on the canvas object itself still counts.
    if (canvas && o == &canvas->object()) break;
  }
  return nullptr;
}

Button* UiSystem::pressedButton() const { return pressed_.get(); }

void UiSystem::onInput() {
  // A button disabled while held loses the press, so enabling it again before the release does not
  // click it.
  if (Button* held = pressed_.get(); held && !held->isActiveAndEnabled()) {
    held->pressed_ = false;
    pressed_.reset();
  }
  const Vec2 p = input_.pointerPosition();
  if (input_.mouseButtonDown(0)) {
    if (Button* old = pressed_.get()) old->pressed_ = false;
    pressed_ = buttonAt(p);
    if (Button* b = pressed_.get()) b->pressed_ = true;
  }
  // Handled after the press, so both arriving in one frame still make a click.
  if (input_.mouseButtonUp(0)) {
    Button* b = pressed_.get();
    // The press is cleared before click(), which comes last, so nothing here touches the button
    // after its handler has run.
    pressed_.reset();
    if (b) {
      b->pressed_ = false;
      if (buttonAt(p) == b) b->click();
    }
  }
}

}  // namespace engine
