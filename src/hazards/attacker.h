#pragma once
// What the enemies share: the body and animator looked up at creation, the
// chase of the living character, the strike that kills it, and the death by
// an obstacle. Each enemy keeps its own way of moving and its own attack
// condition, and overrides the steps where it differs.
//
// The strike: "Attack" plays; 0.6 seconds later, if the attempt still runs,
// the character dies (PlayerController::Die, which reports the loss) and its
// blood plays; 0.4 seconds after that the attacker stands down. A strike
// begun while another is under way runs beside it; only the first to land
// kills, the others find the attempt over and stand idle.
//
// The death: something that killsEnemy() (hazard_rules.h) touches the root.
// By default the body (`mainEnemy`) hides, the ragdoll shows, the root's own
// collision volume is switched off and the smoke plays once; an enemy without
// a ragdoll or smoke leaves those empty.
#include <optional>

#include "core/hazard_interfaces.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "engine/time/routine.h"

class Attacker : public engine::Component, public IAction, public IComplete {
 public:
  static constexpr double kStrikeSeconds = 0.6;   // from "Attack" to the blow
  static constexpr double kRecoverSeconds = 0.4;  // from the blow to standing down

  engine::Ref<engine::Object> mainEnemy;       // the visible body
  engine::Ref<engine::Object> ragdoll;         // shown at death, where the kind has one
  engine::Ref<engine::ParticleEffect> Smoke;   // played once at death, where the kind has one
  engine::Ref<engine::ParticleEffect> Blood;   // not used
  engine::Ref<engine::Animator> anim;          // the first below the root, looked up at creation
  engine::Ref<engine::Rigidbody> rb;           // the root's, looked up at creation
  bool isAction = false;
  bool isPlaySmoke = false;

  void onCreate() override;
  void onContactBegin(const engine::Contact& contact) override;

  // Stands idle and stops acting.
  void Complete() override;

 protected:
  // "Run" fades in and the attacker acts.
  void startRunning();
  // Where the character to chase stands; none unless this attacker is acting
  // and the character is alive.
  std::optional<engine::Vec3> quarry() const;
  // Runs along x towards `target` at `speed`, keeping the fall.
  void runTowards(engine::Vec3 target, float speed);
  engine::Routine Strike();

  virtual void Kill();
  // Whether a spring pad ("Helix") is harmless to this kind.
  virtual bool walksOverHelix() const { return false; }
  // When "Attack" begins.
  virtual void onStrikeBegins() {}
  // Once the blow has landed and the recovery time passed.
  virtual void afterStrike() { Complete(); }
  virtual void standIdle();
};
