/*
 * Action() deactivates the object; nothing here switches it back on.
 */
#include "hazards/destroy_obj.h"

#include "engine/assets/component_registry.h"
#include "engine/scene/object.h"

DRAWGUARD_COMPONENT(DestroyObj)

void DestroyObj::Action() { object().setActive(false); }
