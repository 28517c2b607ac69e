#pragma once
// A bullet fired by a cannon or by the shooter. Until it hits something it is
// driven every physics step along its local -x axis at `speed` units per
// second, ignoring gravity. The first contact with anything not named
// "Canon" (the barrel it leaves) spends it: it is no longer driven and falls.
// Reaching the character (a trigger contact with a collider tagged "Player")
// removes it; the kill itself is the character's contact rule, so a bullet
// that should kill carries a trigger volume tagged "Obstacle" a little wider
// than its solid one. It freezes in place when the level is won.
#include "engine/assets/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"

class Bullet : public engine::Component {
 public:
  static constexpr const char* kLauncherName = "Canon";

  float speed = 0;  // set by the cannon or the shooter when it fires
  engine::Ref<engine::Rigidbody> rb;  // looked up before the first frame
  bool isCollision = false;           // spent: hit something
  engine::Ref<engine::ParticleEffect> explosion;  // not used

  void fields(engine::Fields& f) override { f("speed", speed)("explosion", explosion); }
  void onStart() override { rb = object().getComponent<engine::Rigidbody>(); }
  void onFixedStep() override;
  void onFrame() override;
  void onContactBegin(const engine::Contact& contact) override;
  void onTriggerBegin(engine::Collider& other) override;
};
