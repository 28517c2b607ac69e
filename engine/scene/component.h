#pragma once
// Base of every behaviour attached to an Object.
//
// Lifecycle, all on the main thread, each a virtual with an empty default:
//   onCreate      once, when the object is first active in the hierarchy after
//                 being loaded, instantiated or added (an object loaded inactive
//                 is created when first activated)
//   onEnable      each time the component becomes active and enabled
//   onStart       once, at the start of the first frame after it was first enabled
//   onFixedStep   every physics step (0.02 s of game time), started components only
//   onFrame       every frame, started components only
//   onLateFrame   every frame after all onFrame calls (camera followers)
//   onContactBegin / onTriggerBegin   physics events, see engine/physics
//   onDisable     when it stops being active and enabled
//   onDestroy     when it is removed (end of the frame it was destroyed in)
// Routines started by a component stop when its object is deactivated or the
// component is destroyed; disabling the component alone does not stop them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/ref.h"

namespace engine {

class Object;
class Transform;
class World;
class Fields;
class Routine;
struct Contact;
class Collider;

using RoutineId = unsigned long;

class Component : public Referable {
 public:
  Component() = default;
  ~Component() override = default;

  Object& object() const { return *object_; }
  uint64_t attachOrder() const { return attachOrder_; }
  // The process-wide number of its concrete type (detail::concreteTypeId).
  int concreteType() const;
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Declares the designer-set fields once; serves loading and copying.
  virtual void fields(Fields&) {}

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // The defaults of the three per-step calls note that they ran: the frame
  // loop passes over a type without a call of its own from then on. So an
  // override must not call these defaults.
  virtual void onFixedStep() { passedOver_ = this; }
  virtual void onFrame() { passedOver_ = this; }
  virtual void onLateFrame() { passedOver_ = this; }
  virtual void onContactBegin(const Contact&) {}
  virtual void onTriggerBegin(Collider&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // An engine message addressed to this object by name, with one text argument.
  virtual void onMessage(std::string_view /*method*/, std::string_view /*arg*/) {}

  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Calls fn after `seconds` of game time unless this component is destroyed first.
  void invoke(float seconds, std::function<void()> fn);

  // Destroyed this frame, removed at its end: lookups pass over it already.
  bool destroyPending() const { return destroyPending_; }
  bool created() const { return created_; }
  bool started() const { return started_; }

 private:
  friend class World;
  friend class Object;
  friend class ComponentRegistry;
  Object* object_ = nullptr;
  mutable int concreteType_ = -1;  // asked for once
  bool enabled_ = true;
  size_t worldSlot_ = 0;  // its place in the world's list of every component
  uint64_t attachOrder_ = 0;  // when it was attached, across all worlds (copies keep a build's order)
  bool created_ = false;
  bool enableNotified_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  static inline thread_local const Component* passedOver_ = nullptr;
};

}  // namespace engine
