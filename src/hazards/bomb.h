#pragma once
// A bomb held in place until the stroke is released, then dropped. It goes
// off when it touches the character or an enemy (a contact with a collider
// tagged "Player" or "Enemy", or a trigger contact with one tagged "Player"):
// a copy of `particleExplosion` appears where the bomb is and the bomb is
// hidden. Anything else, the drawn stroke included, it simply rests on. The
// explosion template carries whatever kills (a deadly trigger volume). It
// freezes in place when the level is won.
#include "core/hazard_interfaces.h"
#include "engine/assets/fields.h"

class Bomb : public engine::Component, public IAction {
 public:
  engine::Ref<engine::Object> particleExplosion;  // template of the explosion

  void fields(engine::Fields& f) override { f("particleExplosion", particleExplosion); }
  void onFrame() override;
  void onContactBegin(const engine::Contact& contact) override;
  void onTriggerBegin(engine::Collider& other) override;

  void Action() override;

  bool exploded() const { return exploded_; }

 private:
  void Explode();
  // Several contacts can arrive from one physics step; only the first counts.
  bool exploded_ = false;
};
