// The game's components whose whole code is in their header register here,
// under their class names (the names scene and prefab files use). A component
// with a .cpp of its own registers there, beside its code.
#include "core/level.h"
#include "core/object_pooling.h"
#include "engine/assets/component_registry.h"
#include "hazards/destroy_obj.h"
#include "hazards/rotate.h"
#include "hazards/rotate_bar.h"
#include "hazards/type_obstacles.h"
#include "ui/player_ui.h"

DRAWGUARD_COMPONENT(Level)
DRAWGUARD_COMPONENT(ObjectPooling)
DRAWGUARD_COMPONENT(DestroyObj)
DRAWGUARD_COMPONENT(Rotate)
DRAWGUARD_COMPONENT(RotateBar)
DRAWGUARD_COMPONENT(TypeObstacles)
DRAWGUARD_COMPONENT(PlayerUI)
