/*
 * Keeps the first helper registered across scene loads, while a later copy destroys the whole
 * object it sits on; ad events are accepted and dropped.
 */
#include "sdk/services/adjust_helper.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace vexra::sdk {

void AdjustHelper::onCreate() {
  if (!instance_) {
    instance_ = this;
    isInit = false;
    world().keepOnLoad(&object());
  } else if (instance_.get() != this) {
    world().destroy(&object());
  }
}

void AdjustHelper::LogEvent(AdjustEventName, const std::map<std::string, std::string>&) {}

}  // namespace vexra::sdk

DRAWGUARD_COMPONENT_AS(vexra::sdk::AdjustHelper, "AdjustHelper")
