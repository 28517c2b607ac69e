#pragma once
// A pressable interface element. A click is a press and a release of the
// primary pointer on the same button, with the button the topmost element
// under the pointer both times (the UiSystem service decides). A click runs
// the bindings read from the scene file (onClick, in order), then the
// listeners added from code (in the order added). A button that is not
// interactable, or not active and enabled, takes no clicks, but it still
// covers what lies beneath it.
//
// The Image on the button's own object is its look: the renderer tints it
// with pressedTint while the button is held and with disabledTint while it
// is not interactable.
#include <functional>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/ui/button_actions.h"

namespace engine {

class Button : public Component {
 public:
  using ListenerId = int;

  bool interactable = true;
  bool raycastTarget = true;  // a button with no image still catches the pointer over its rectangle
  std::vector<ButtonAction> onClick;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  void fields(Fields& f) override {
    f("interactable", interactable)("raycastTarget", raycastTarget)("onClick", onClick)
     ("pressedTint", pressedTint)("disabledTint", disabledTint);
  }

  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);
  // Removes the listeners added from code; the scene's bindings stay.
  void removeAllListeners();
  size_t listenerCount() const { return listeners_.size(); }

  // Runs the click now, as the pointer would; false (and nothing runs) when
  // the button is not interactable or not active and enabled.
  bool click();

  bool pressed() const { return pressed_; }
  // The tint of the button's image in its current state.
  Color tint() const;

  void onDisable() override { pressed_ = false; }

 private:
  friend class UiSystem;
  struct Listener {
    ListenerId id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  bool pressed_ = false;
};

}  // namespace engine
