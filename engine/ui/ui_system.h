#pragma once
// The pointer side of the interface, a World service made by the first
// Canvas. Each frame, in the input phase and after the Input service has
// made the frame's state (this service makes Input first, so Input's hook
// runs before its own), it
//   - on a pointer press, remembers the button under the pointer;
//   - on a release, clicks that button when the release lands on it too.
// "Under the pointer" means: the topmost element that catches the pointer
// (an active, enabled Image, Text or Button with raycastTarget on, below a
// shown canvas), then the nearest Button on it or above it within its
// canvas. A non-interactable button, or a plain image, over a button
// swallows the press.
//
// It also installs Input::pointerOverInterface, so the stroke input can tell
// a press on the interface from one on the drawing plane.
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {

class Button;

class UiSystem : public Service {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;

  // The topmost object whose element catches the pointer at a screen point; null when none.
  Object* raycast(Vec2 screenPoint) const;
  bool isOverInterface(Vec2 screenPoint) const { return raycast(screenPoint) != nullptr; }
  // The button a press at this point goes to: interactable, active and enabled; else null.
  Button* buttonAt(Vec2 screenPoint) const;

  Button* pressedButton() const;

 private:
  void onInput();

  World& world_;
  Input& input_;
  int hook_ = 0;
  Ref<Button> pressed_;
};

}  // namespace engine
