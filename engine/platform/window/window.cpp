/*
 * Keeps gain and loss listeners in one list and runs the matching ones when the focus state flips.
 * Ids count upwards, so a removed listener's id is not handed out again.
 */
#include "engine/platform/window/window.h"

#include <algorithm>

namespace engine {

int Window::add(bool onGain, std::function<void()> fn) {
  listeners_.push_back({nextId_, onGain, std::move(fn)});
  return nextId_++;
}

int Window::onFocusLost(std::function<void()> listener) { return add(false, std::move(listener)); }
int Window::onFocusGained(std::function<void()> listener) { return add(true, std::move(listener)); }

void Window::removeListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Window::setFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  // A listener may add or remove listeners: run over a copy.
  const std::vector<Listener> current = listeners_;
  // A listener removed during this round still runs, and one added during it does not.
  for (const Listener& l : current)
    if (l.onGain == focused && l.fn) l.fn();
}

}  // namespace engine
