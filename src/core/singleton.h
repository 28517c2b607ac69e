#pragma once
// Base of the scene components of which a loaded scene holds exactly one
// (the game controller, the player records, ...). Derive as
//
//   class PlayerData : public Singleton<PlayerData> { ... };
//   DRAWGUARD_COMPONENT(PlayerData)   // in the .cpp
//
// Instance() finds the live one lazily and caches it in `instance`. The cache
// is an engine::Ref, so after a scene load the destroyed component of the
// previous load reads as absent and the next call looks up the new one.
// Nothing registers at creation and nothing is ever made here.
//
// Creation check: onCreate() counts the active components of type T and, with
// two or more, logs "Singleton = <count>" and destroys this component (not its
// object). A derived class with its own creation step overrides onCreate();
// not calling Singleton<T>::onCreate() from it skips the check, and calling
// destroyIfDuplicate() runs it as one step of its own.
#include <string>
#include <typeindex>

#include "engine/assets/component_registry.h"
#include "engine/log/log.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

template <class T>
class Singleton : public engine::Component {
 public:
  inline static engine::Ref<T> instance;

  // The live T, or null (with the error line "<T> == Null") when the current
  // world has no active one. Callers treat null as a scene-setup error.
  static T* Instance() {
    if (T* live = instance.get()) return live;
    engine::World* world = engine::World::current();
    T* found = world ? world->template findFirstActive<T>() : nullptr;
    instance = found;
    if (!found && world) world->log().error(typeName() + " == Null");
    return found;
  }

  // The plain class name for log lines: the name T is registered under with
  // DRAWGUARD_COMPONENT, which is the class name as written.
  static std::string typeName() {
    return engine::ComponentRegistry::instance().nameOf(std::type_index(typeid(T)));
  }

  void onCreate() override { destroyIfDuplicate(); }

 protected:
  // True, with this component destroyed, when the scene holds another T.
  bool destroyIfDuplicate() {
    const int count = world().template countActive<T>();
    if (count < 2) return false;
    world().log().info("Singleton = " + std::to_string(count));
    world().destroy(this);
    return true;
  }
};
