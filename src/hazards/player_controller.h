#pragma once
// The character the player protects, on the character's root object (which
// carries its rigid body and its box collision volume).
//
// Under the root live two alternative bodies: the animated live body
// (`playerObj`), shown while the character is alive, and a physics ragdoll
// (`playerRagdoll`), hidden until the character dies or tips over. The
// component dresses both in the stored appearance, wakes the body's physics on
// Action(), and detects three ways of losing by itself: a deadly trigger
// contact, leaning over, and falling out of the level. Enemies call Die().
//
// Appearance ids share one space: skins 0-5 (`characterMaterial[id]`,
// `Earring[id]`), hair 6-11 (`Hair[id - 6]`), hats from 12 (`Hat[id - 12]`).
// An id without a table entry leaves that piece off, with a log line.
//
// The shipped character is assets/prefabs/Character.json: feet at the root's
// y = 0, facing -z (towards the camera), a 0.8 x 1.6 x 0.6 box volume, and
// the accessory templates under assets/prefabs/character/.
#include <memory>
#include <string>
#include <vector>

#include "core/face_states.h"
#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particle_effect.h"

class PlayerController : public Singleton<PlayerController> {
 public:
  // First ids of each appearance kind.
  static constexpr int kFirstHairId = 6;
  static constexpr int kFirstHatId = 12;

  engine::Ref<engine::Object> playerObj;      // live body; hidden at death
  engine::Ref<engine::Object> playerRagdoll;  // shown at death in the live body's place
  engine::Ref<engine::ParticleEffect> Smoke;  // once, when a deadly contact kills
  engine::Ref<engine::ParticleEffect> Blood;  // played by the attacking enemy after Die()
  engine::Ref<engine::Object> headTransform;  // head bone of the live body
  engine::Ref<engine::Object> face;           // children 0 and 1 wear the skin material
  engine::Ref<engine::Object> item;           // accessory anchor on the live body
  engine::Ref<engine::Object> headRagdollTransform;
  engine::Ref<engine::Object> itemInRagdoll;  // accessory anchor on the ragdoll
  engine::Ref<engine::Object> normalFace, smileFace, angryFace;
  std::vector<std::shared_ptr<engine::Material>> characterMaterial;  // per skin id
  std::vector<engine::Ref<engine::Object>> Earring;  // per skin id
  std::vector<engine::Ref<engine::Object>> Hair;     // per hair id - 6
  std::vector<engine::Ref<engine::Object>> Shoes;    // declared with the tables; unused
  std::vector<engine::Ref<engine::Object>> Hat;      // per hat id - 12
  engine::Ref<engine::Rigidbody> ragdolBody;         // unused
  bool isDead = false;       // killed by a contact or by Die(); enemies stop chasing
  bool isPlaySmoke = false;  // the smoke has been played

  void fields(engine::Fields& f) override;

  void onEnable() override { DressFromStoredSelection(); }
  void onStart() override { DressFromStoredSelection(); }
  void onFrame() override { CheckFall(); }
  void onTriggerBegin(engine::Collider& other) override;

  // Stores the selection and dresses both bodies in it; old accessories are
  // removed first, so calling it again never piles them up.
  void SetUpCharacter(int id, int hairId, int hatId);
  // The stroke is released: gravity on, the box volume turns solid.
  void Action();
  // An enemy's attack landed (called only in ACTION).
  void Die();
  void SwitchFaceEmotion(FaceStates faceState);

 private:
  void DressFromStoredSelection();
  void CheckFall();
  void KillByContact();
  void ShowRagdoll();
  void SetVolumeTrigger(bool trigger);
  void ReportLoss(const char* cause);
  void DressMaterials(int id);
  // The earring, hair and hat templates for the ids, null where a table has no entry.
  std::vector<const engine::Object*> WornTemplates(int id, int hairId, int hatId) const;
};
