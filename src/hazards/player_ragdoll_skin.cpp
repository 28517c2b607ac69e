/*
 * Hands the first skinned renderer's shared material to the others, inactive bones included; with
 * no renderers it does nothing, and with one nothing changes.
 */
#include "hazards/player_ragdoll_skin.h"

#include "engine/assets/component_registry.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"

DRAWGUARD_COMPONENT(PlayerRagdollSkin)

void PlayerRagdollSkin::spreadSkin() {
  auto renderers = object().getComponentsInChildren<engine::SkinnedMeshRenderer>(true);
  if (renderers.empty()) return;
  auto skin = renderers.front()->sharedMaterial();
  for (size_t i = 1; i < renderers.size(); ++i) renderers[i]->setSharedMaterial(skin);
}
