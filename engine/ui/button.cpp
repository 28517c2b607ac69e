#include "engine/ui/button.h"

#include <algorithm>

#include "engine/assets/component_registry.h"

namespace engine {

DRAWGUARD_COMPONENT(Button)

Button::ListenerId Button::addListener(std::function<void()> listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void Button::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::removeAllListeners() { listeners_.clear(); }

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // A handler may change this button's bindings or listeners (or destroy
  // it, which only takes effect at the end of the frame): run a snapshot.
  const std::vector<ButtonAction> actions = onClick;
  const std::vector<Listener> listeners = listeners_;
  for (const ButtonAction& a : actions) a.invoke();
  for (const Listener& l : listeners)
    if (l.fn) l.fn();
  return true;
}

Color Button::tint() const {
  if (!interactable) return disabledTint;
  if (pressed_) return pressedTint;
  return {};
}

}  // namespace engine
