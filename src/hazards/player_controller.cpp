/*
 * Dresses the character's live body and ragdoll in one stored appearance, then watches for the
 * ways it can lose. Dressing runs on enable and again at start, so each step can be repeated on an
 * already dressed character. Action() switches on gravity and a solid box; after that the tilt and
 * fall checks run every frame, while trigger contacts and Die() arrive from outside. Losses end in
 * ReportLoss with a cause, and all but a fall first swap the live body for the ragdoll. The frame
 * and contact checks do nothing unless the current attempt is in action.
 */
#include "hazards/player_controller.h"

#include <cmath>

#include "core/attempt_control.h"
#include "core/player_data.h"
#include "core/stage_controller.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "hazards/player_appearance.h"
#include "ui/audio_manager.h"

DRAWGUARD_COMPONENT(PlayerController)

namespace {

// Compared with the root's world y; the test is strict, so a character at exactly -12 has not yet
// fallen out.
constexpr float kFallOutHeight = -12;

// Leaning more than 15 degrees to either side, but not turned past 90: a roll
// strictly inside (15, 90) or (270, 345). The roll is read back from a
// quaternion, so it is rounded to a thousandth of a degree first; otherwise a
// character set at exactly 15 could read 15.00001 and lose.
bool leansOver(float rollDegrees) {
  const float roll = std::round(rollDegrees * 1000.0f) / 1000.0f;
  // Angles run from 0 to 360, so a lean of 20 degrees one way reads 20 and the same lean the other
  // way reads 340; both count. A lean of 10 reads 10 or 350 and passes neither range, nor does
  // 120.
  return (roll > 15 && roll < 90) || (roll > 270 && roll < 345);
}

// Without a current attempt this is false, so a character shown outside of play cannot lose by
// itself.
bool inAction() {
  IAttemptControl* attempt = IAttemptControl::current();
  return attempt && attempt->inAction();
}

void setActive(const engine::Ref<engine::Object>& o, bool active) {
  if (o) o->setActive(active);
}

}  // namespace

void PlayerController::fields(engine::Fields& f) {
  f("playerObj", playerObj)("playerRagdoll", playerRagdoll)("Smoke", Smoke)("Blood", Blood)
   ("headTransform", headTransform)("face", face)("item", item)
   ("headRagdollTransform", headRagdollTransform)("itemInRagdoll", itemInRagdoll)
   ("normalFace", normalFace)("smileFace", smileFace)("angryFace", angryFace)
   ("characterMaterial", characterMaterial)("Earring", Earring)("Hair", Hair)("Shoes", Shoes)
   ("Hat", Hat)("ragdolBody", ragdolBody)("isDead", isDead)("isPlaySmoke", isPlaySmoke);
}

// ---------------------------------------------------------------- dressing

void PlayerController::DressFromStoredSelection() {
  // Dressing also happens on a later enable, when the body may still carry speed from before.
  if (auto* body = object().getComponent<engine::Rigidbody>()) body->setVelocity({0, 0, 0});
  if (face && headTransform) face->setParent(headTransform.get());
  PlayerData* data = PlayerData::Instance();
  // Without player data the fallback ids 0, 6 and 12 pick the first entry of each table.
  SetUpCharacter(data ? data->CharacterId() : 0, data ? data->HairId() : kFirstHairId,
                 data ? data->HatId() : kFirstHatId);
  // Each anchor hangs from the head of its own body, so the accessories placed under it follow
  // that head.
  if (item && headTransform) item->setParent(headTransform.get());
  if (itemInRagdoll && headRagdollTransform) itemInRagdoll->setParent(headRagdollTransform.get());
}

void PlayerController::SetUpCharacter(int id, int hairId, int hatId) {
  // The ids are stored before any table is consulted, so an id without an entry is remembered as
  // well.
  if (PlayerData* data = PlayerData::Instance()) {
    data->setCharacterId(id);
    data->setHairId(hairId);
    data->setHatId(hatId);
  }
  DressMaterials(id);
  // Looked up once for both bodies, so they wear the same pieces and a missing entry is logged
  // once, not twice.
  const std::vector<const engine::Object*> worn = WornTemplates(id, hairId, hatId);
  if (item) replaceAccessories(*item, worn);
  if (itemInRagdoll) replaceAccessories(*itemInRagdoll, worn);
}

void PlayerController::DressMaterials(int id) {
  // A missing skin leaves the old materials on, unlike a missing accessory, whose predecessor is
  // still removed.
  const auto* entry = appearanceEntry(characterMaterial, id, "skin", id, *this);
  if (!entry) return;
  const std::shared_ptr<engine::Material>& skin = *entry;
  // Shared, not copied: every body part shows the table's one material.
  // The ragdoll is hidden while alive, so its renderer is looked up among
  // inactive objects; the live body's are the active ones under the root.
  if (playerRagdoll)
    if (auto* r = playerRagdoll->getComponentInChildren<engine::SkinnedMeshRenderer>(true)) r->setSharedMaterial(skin);
  for (auto* r : object().getComponentsInChildren<engine::SkinnedMeshRenderer>()) r->setSharedMaterial(skin);
  if (!face) return;
  const auto& parts = face->children();
  // The bound on the size lets a face with fewer than two children pass; later children keep their
  // own materials.
  for (size_t i = 0; i < 2 && i < parts.size(); ++i)
    if (auto* r = parts[i]->getComponent<engine::MeshRenderer>()) r->setSharedMaterial(skin);
}

std::vector<const engine::Object*> PlayerController::WornTemplates(int id, int hairId, int hatId) const {
  auto templ = [](const engine::Ref<engine::Object>* e) -> const engine::Object* { return e ? e->get() : nullptr; };
  // Skin id 3 reads Earring[3], hair id 8 reads Hair[2] and hat id 12 reads Hat[0]. Nulls stay in
  // the list because replaceAccessories leaves them out.
  return {templ(appearanceEntry(Earring, id, "earring", id, *this)),
          templ(appearanceEntry(Hair, hairId - kFirstHairId, "hair", hairId, *this)),
          templ(appearanceEntry(Hat, hatId - kFirstHatId, "hat", hatId, *this))};
}

void PlayerController::SwitchFaceEmotion(FaceStates faceState) {
  // An unknown value keeps the face now showing; without this test all three would be switched
  // off.
  if (faceState != FaceStates::Normal && faceState != FaceStates::Smile && faceState != FaceStates::Angry) return;
  setActive(normalFace, faceState == FaceStates::Normal);
  setActive(smileFace, faceState == FaceStates::Smile);
  setActive(angryFace, faceState == FaceStates::Angry);
}

// ---------------------------------------------------------------- action and losing

void PlayerController::Action() {
  if (auto* body = object().getComponent<engine::Rigidbody>()) body->setUseGravity(true);
  SetVolumeTrigger(false);
}

void PlayerController::CheckFall() {
  if (!inAction()) return;
  // This path leaves isDead false; what keeps it from repeating on the next frame is the attempt
  // leaving its action state.
  if (leansOver(transform().eulerAngles().z) && !isDead) {
    ShowRagdoll();
    SetVolumeTrigger(true);
    ReportLoss("tilt");
  }
  // Asked again: a loss just declared has moved the state on.
  if (transform().position().y < kFallOutHeight && inAction()) ReportLoss("fall");
}

void PlayerController::onTriggerBegin(engine::Collider& other) {
  if (!inAction()) return;
  const engine::Object& o = other.object();
  // A negative index means the layer is not defined, and then the tag alone decides.
  const int blockMap = world().layers().index("BlockMap");
  if (o.compareTag("Obstacle") || (blockMap >= 0 && o.layer() == blockMap)) KillByContact();
}

void PlayerController::KillByContact() {
  ShowRagdoll();
  // The flag is raised even when no effect is assigned, and it keeps a second contact from
  // replaying the smoke.
  if (!isPlaySmoke) {
    if (Smoke) Smoke->play();
    isPlaySmoke = true;
  }
  // As a trigger the box no longer blocks anything while the ragdoll stands in for the live body.
  SetVolumeTrigger(true);
  isDead = true;
  if (AudioManager* sound = AudioManager::Instance()) sound->playSfx(sound->sfx_lose);
  if (StageController* stage = StageController::Instance()) stage->ActiveComplete();
  ReportLoss("trigger");
}

// Ends like a deadly contact but without the smoke and the losing sound. The attempt's state is
// not checked here, so the caller must do that.
void PlayerController::Die() {
  ShowRagdoll();
  isDead = true;
  SetVolumeTrigger(true);
  if (StageController* stage = StageController::Instance()) stage->ActiveComplete();
  ReportLoss("attack");
}

void PlayerController::ShowRagdoll() {
  setActive(playerObj, false);
  setActive(playerRagdoll, true);
}

void PlayerController::SetVolumeTrigger(bool trigger) {
  if (auto* volume = object().getComponent<engine::BoxCollider>()) volume->setTrigger(trigger);
}

// The cause is "tilt", "fall", "trigger" or "attack"; with no current attempt the report is
// dropped.
void PlayerController::ReportLoss(const char* cause) {
  if (IAttemptControl* attempt = IAttemptControl::current()) attempt->characterLost(cause);
}
