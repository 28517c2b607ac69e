#pragma once
// The per-frame input model: touches, the primary pointer and keys.
//
// Sources push raw events between frames (or from their pushEvents call);
// at the input phase of the next frame they become that frame's state, which
// then holds still until the next frame. The mouse is touch 0: pointerDown,
// pointerMove and pointerUp produce finger 0, and finger 0 of a touch screen
// drives the primary pointer, so code written for either sees both.
//
// Per finger a frame shows one phase. A touch that began last frame and did
// not move is Stationary. A finger that begins and ends within one frame
// shows Began this frame and Ended the next, so no phase is lost; the pointer
// reports both its down and its up in the frame they happened.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/input/keys.h"
#include "engine/input/touch.h"
#include "engine/scene/world.h"

namespace engine {

class Input : public Service {
 public:
  explicit Input(World& world);
  ~Input() override;

  // ---- raw events, applied at the next input phase
  void pointerDown(Vec2 position) { touch(0, TouchPhase::Began, position); }
  void pointerMove(Vec2 position) { touch(0, TouchPhase::Moved, position); }
  void pointerUp(Vec2 position) { touch(0, TouchPhase::Ended, position); }
  void touch(int fingerId, TouchPhase phase, Vec2 position);
  void keyPress(Key key);
  void keyPress(char c) { keyPress(keyOf(c)); }

  // Sources are asked to push, in the order added, before the frame's state is made.
  InputSource* addSource(std::unique_ptr<InputSource> source);
  void removeSource(InputSource* source);

  // ---- this frame's state
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range past touchCount().
  const Touch& getTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }

  // Only button 0 (the primary pointer) exists; others always read false.
  bool mouseButtonDown(int button) const { return button == 0 && pointerWentDown_; }
  bool mouseButton(int button) const { return button == 0 && pointerHeld_; }
  bool mouseButtonUp(int button) const { return button == 0 && pointerWentUp_; }
  Vec2 pointerPosition() const { return pointerPosition_; }

  bool keyDown(Key key) const { return keysDown_.count(key) > 0; }
  bool keyDown(char c) const { return keyDown(keyOf(c)); }

  // With multi-touch off only one finger is reported at a time; others
  // touching meanwhile are ignored until they lift.
  bool multiTouchEnabled = true;

  // ---- interface hit test, installed by the interface layer
  std::function<bool(Vec2)> pointerOverInterface = [](Vec2) { return false; };
  bool isPointerOverInterface(Vec2 position) const;
  bool isPointerOverInterface() const { return isPointerOverInterface(pointerPosition_); }
  // By finger id; false when that finger is not touching this frame.
  bool isTouchOverInterface(int fingerId) const;

 private:
  struct Event {
    bool isKey = false;
    Key key = Key::None;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
    bool carried = false;  // held over from last frame; its pointer effect already happened
  };

  void beginFrame(double time);
  void apply(const Event& e, std::vector<Event>& nextFrame);
  void applyPointer(const Event& e);
  Touch* find(int fingerId);

  World& world_;
  int hook_ = 0;
  std::vector<std::unique_ptr<InputSource>> sources_;
  std::vector<Event> pending_;
  std::vector<Event> carried_;
  std::set<int> ignoredFingers_;

  std::vector<Touch> touches_;
  std::set<Key> keysDown_;
  Vec2 pointerPosition_{0, 0};
  bool pointerHeld_ = false;
  bool pointerWentDown_ = false;
  bool pointerWentUp_ = false;
};

}  // namespace engine
