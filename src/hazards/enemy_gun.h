#pragma once
// A standing shooter. On Action() it plays "Shoot" and, 0.1 seconds later,
// shows its `bullet` (a hidden child carrying a Bullet) and gives it
// `bulletSpeed`; the bullet then flies along its own local -x by itself.
// It fires once per level and never moves. On Complete() it cheers if the
// character is dead, else stands idle. Struck by something tagged "Obstacle"
// (not the stroke) it dies like the knife man: body hidden, ragdoll shown,
// own volume off, smoke once.
#include "engine/assets/fields.h"
#include "hazards/attacker.h"

class EnemyGun : public Attacker {
 public:
  engine::Ref<engine::Object> bullet;  // hidden child with a Bullet
  float bulletSpeed = 0;

  void fields(engine::Fields& f) override {
    f("mainEnemy", mainEnemy)("ragdoll", ragdoll)("bullet", bullet)("Smoke", Smoke)("Blood", Blood)
     ("bulletSpeed", bulletSpeed);
  }

  void Action() override;
  void Complete() override;

 private:
  engine::Routine Shoot();
};
