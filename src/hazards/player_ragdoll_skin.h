#pragma once
// Spreads the skin of a ragdoll over all its bones.
//
// The engine's skinned renderer does not deform over bones, so a ragdoll made
// of separate bones has one skinned renderer per bone, while the character
// dresses only the ragdoll's first one (as it would a single skinned mesh).
// Each time the ragdoll is shown, this gives that first renderer's material
// to every other skinned renderer under its object.
#include "engine/scene/component.h"

class PlayerRagdollSkin : public engine::Component {
 public:
  void onEnable() override { spreadSkin(); }
  void spreadSkin();
};
