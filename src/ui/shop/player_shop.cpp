/*
 * Dresses the preview character and keeps the selection in PlayerData in step with it. onEnable
 * and onStart both read the stored ids and pass them through SetUpCharacter, which writes them
 * back and applies them, and then play "Idle". The accessories are replaced under `item`, while
 * one skin material is shared by the body renderers and the face parts.
 */
#include "ui/shop/player_shop.h"

#include "core/player_data.h"
#include "engine/assets/component_registry.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "hazards/player_appearance.h"
#include "hazards/player_controller.h"

DRAWGUARD_COMPONENT(PlayerShop)

void PlayerShop::onEnable() {
  DressFromStoredSelection();
  PlayIdle();
}

void PlayerShop::onStart() {
  if (face && headTransform) face->setParent(headTransform.get());
  DressFromStoredSelection();
  PlayIdle();
  if (item && headTransform) item->setParent(headTransform.get());
  if (itemFoot && footTransform) itemFoot->setParent(footTransform.get());
}

void PlayerShop::DressFromStoredSelection() {
  const PlayerData* data = PlayerData::Instance();
  // Without PlayerData the defaults are worn: skin 0 and the first hair and hat ids.
  SetUpCharacter(data ? data->CharacterId() : 0, data ? data->HairId() : PlayerController::kFirstHairId,
                 data ? data->HatId() : PlayerController::kFirstHatId);
}

void PlayerShop::PlayIdle() {
  if (auto* animator = object().getComponentInChildren<engine::Animator>()) animator->play("Idle");
}

void PlayerShop::SetUpCharacter(int id, int hairId, int hatId) {
  if (PlayerData* data = PlayerData::Instance()) {
    data->setCharacterId(id);
    data->setHairId(hairId);
    data->setHatId(hatId);
  }
  // A null entry leaves the current material in place; the accessories below are still replaced.
  if (const auto* entry = appearanceEntry(characterMaterial, id, "skin", id, *this)) {
    const std::shared_ptr<engine::Material>& skin = *entry;
    for (auto* r : object().getComponentsInChildren<engine::SkinnedMeshRenderer>()) r->setSharedMaterial(skin);
    if (face) {
      const auto& parts = face->children();
      for (size_t i = 0; i < 2 && i < parts.size(); ++i)
        if (auto* r = parts[i]->getComponent<engine::MeshRenderer>()) r->setSharedMaterial(skin);
    }
  }
  if (!item) return;
  auto templ = [](const engine::Ref<engine::Object>* e) -> const engine::Object* { return e ? e->get() : nullptr; };
  // Hair and hat ids become table indexes by subtracting their first id: hair 8 gives index 2 (8 -
  // 6) and hat 12 gives index 0. A null entry is passed on as a null template.
  replaceAccessories(*item, {templ(appearanceEntry(Earring, id, "earring", id, *this)),
                             templ(appearanceEntry(Hair, hairId - PlayerController::kFirstHairId, "hair", hairId, *this)),
                             templ(appearanceEntry(Hat, hatId - PlayerController::kFirstHatId, "hat", hatId, *this))});
}
