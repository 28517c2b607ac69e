#pragma once
// A wind zone: a trigger volume that gives every body entering it one push
// in a fixed direction, in every game state. The push is one force for one
// physics step (velocity changes by force x step / mass) and goes only to a
// body on the entering collider's own object; a body must leave and come
// back to be pushed again. The zone's second child (index 1) is its particle
// effect, whose natural direction is +x; it is turned to blow the same way
// before the first frame.
//
// The Wind component and its trigger collider sit on the same object, which
// is best kept on the layer "Ignore Raycast" so the zone does not block
// drawing through it.
#include <cstdint>

#include "engine/assets/fields.h"
#include "engine/math/math.h"

class Wind : public engine::Component {
 public:
  enum class DirectionForce : std::int32_t { Top = 0, Down = 1, Left = 2, Right = 3 };

  DirectionForce dirForce = DirectionForce::Left;
  float force = 0;
  engine::Quat q = engine::identityQuat();  // the last particle rotation computed

  void fields(engine::Fields& f) override { f("dirForce", dirForce)("force", force); }
  void onStart() override;
  void onTriggerBegin(engine::Collider& other) override;

  // The particle rotation for `dirForce`, kept in `q`; for a value outside
  // the four, the last one kept.
  engine::Quat SetDirParticleWind();
  // Pushes the body on `other`'s own object, if it has one.
  void RigidAddForce(engine::Collider& other, float dirX, float dirY, float dirZ);
};
