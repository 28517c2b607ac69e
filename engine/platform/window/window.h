#pragma once
// The game's window as the engine sees it, whatever opened it: whether it has
// the input focus and whether the player asked to close it. Code that must
// react to the game going to the background and coming back (pausing ads,
// music) subscribes here; the platform window reports the changes between
// frames, on the main thread. Without a window the game counts as focused
// and nothing is ever reported.
#include <functional>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class Window : public Service {
 public:
  explicit Window(World&) {}

  // Each returns an id for removeListener. Listeners run in the order added.
  int onFocusLost(std::function<void()> listener);
  int onFocusGained(std::function<void()> listener);
  void removeListener(int id);

  bool focused() const { return focused_; }
  // For the platform window: tells the listeners when the state changes; a
  // repeat of the current state tells nobody.
  void setFocused(bool focused);

  bool closeRequested() const { return closeRequested_; }
  void requestClose() { closeRequested_ = true; }

 private:
  struct Listener {
    int id;
    bool onGain;
    std::function<void()> fn;
  };
  int add(bool onGain, std::function<void()> fn);

  std::vector<Listener> listeners_;
  int nextId_ = 1;
  bool focused_ = true;
  bool closeRequested_ = false;
};

}  // namespace engine
