#pragma once
// A spring pad. Whatever enters its trigger volume, except the drawing plane
// (tag "PlaneRay"), is pushed straight away from the pad's position with one
// force of `speedForce`, if a body sits on the entering collider's own object
// (no push when the two positions coincide). The character and anything
// tagged "Obstacle" (stroke pieces included) also make it play its bounce,
// the clip "Helixjump" on `animation`, and the pad's AudioSource, if it has
// one. It works in every game state.
//
// The pad's position is the point bodies are pushed away from: keep it below
// the spring's top so that what lands on it goes up. The Helix component sits
// on an untagged object with the trigger (a trigger tagged "Obstacle" would
// kill the character); the solid base that enemies bump into is a separate
// object named "Helix" and tagged "Obstacle".
#include "engine/assets/fields.h"
#include "engine/render/clip_player.h"

class Helix : public engine::Component {
 public:
  static constexpr const char* kBounceClip = "Helixjump";

  engine::Ref<engine::ClipPlayer> animation;
  float speedForce = 500;

  void fields(engine::Fields& f) override { f("animation", animation)("speedForce", speedForce); }
  void onTriggerBegin(engine::Collider& other) override;
};
