#pragma once
// The stored-settings store: of a component's world, or, for static
// properties that have no component to ask, of the running world.
#include "engine/scene/component.h"
#include "engine/store/settings.h"

inline engine::Settings& storedSettings() {
  return engine::currentWorld().service<engine::Settings>();
}

inline engine::Settings& storedSettings(const engine::Component& owner) {
  return owner.world().service<engine::Settings>();
}
