/*
 * Action() turns the held body over to physics, and onFrame() offers it to freezeOnWin() each
 * frame, which ignores it while it is still kinematic.
 */
#include "hazards/fall_obj.h"

#include "engine/assets/component_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "hazards/freeze_on_win.h"

DRAWGUARD_COMPONENT(FallObj)

void FallObj::Action() {
  if (auto* body = object().getComponent<engine::Rigidbody>()) {
    body->setUseGravity(true);
    body->setKinematic(false);
  }
}

void FallObj::onFrame() { freezeOnWin(object().getComponent<engine::Rigidbody>()); }
