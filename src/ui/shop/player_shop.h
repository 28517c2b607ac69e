#pragma once
// The shop's preview character. It always wears the stored selection, and
// dressing it stores the selection, so the playing character wears the same
// in the next level. It dresses by the playing character's rules and tables
// (the same ids index the same materials and accessory templates), but has
// no ragdoll.
#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "ui/shop/type_shop.h"

class PlayerShop : public engine::Component {
 public:
  inline static engine::Ref<PlayerShop> Instance;

  TypeShop typeShop = TypeShop::Skin;  // not used
  engine::Ref<engine::Object> headTransform, footTransform;
  engine::Ref<engine::Object> face;      // children 0 and 1 wear the skin material
  engine::Ref<engine::Object> item;      // worn accessories
  engine::Ref<engine::Object> itemFoot;  // foot accessories
  std::vector<std::shared_ptr<engine::Material>> characterMaterial;  // per skin id
  std::vector<engine::Ref<engine::Object>> Earring;  // per skin id
  std::vector<engine::Ref<engine::Object>> Hair;     // per hair id - 6
  std::vector<engine::Ref<engine::Object>> Shoes;    // not used
  std::vector<engine::Ref<engine::Object>> Hat;      // per hat id - 12

  void fields(engine::Fields& f) override {
    f("typeShop", typeShop)("headTransform", headTransform)("footTransform", footTransform)("face", face)
     ("item", item)("itemFoot", itemFoot)("characterMaterial", characterMaterial)("Earring", Earring)
     ("Hair", Hair)("Shoes", Shoes)("Hat", Hat);
  }

  void onCreate() override { Instance = this; }
  // Each time it is shown: dressed in the stored selection, standing idle.
  void onEnable() override;
  // Attaches the face and anchors to the bones, dressed and idle.
  void onStart() override;

  // Stores the three ids as the selection ("CharacterId", "HairId",
  // "HatId"), then gives the skin material to the body and face and
  // replaces the worn accessories with the skin's earring, the hair and the hat.
  void SetUpCharacter(int id, int hairId, int hatId);

 private:
  void DressFromStoredSelection();
  void PlayIdle();
};
