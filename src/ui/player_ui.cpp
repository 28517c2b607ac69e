/*
 * Plays "Idle" on an Animator found among the children each time the component is enabled.
 */
#include "ui/player_ui.h"

#include "engine/assets/component_registry.h"
#include "engine/render/animator.h"
#include "engine/scene/object.h"

DRAWGUARD_COMPONENT(PlayerUI)

void PlayerUI::onEnable() {
  if (auto* animator = object().getComponentInChildren<engine::Animator>()) animator->play("Idle");
}
