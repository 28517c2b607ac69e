#pragma once
// Bullet's collision set-ups (the pair-algorithm makers and the pools of
// contact manifolds and pair algorithms) of worlds that are gone, kept for
// the next world: making one lays out both pools afresh, about a million
// instructions, and a headless check makes a world per attempt. A set-up
// serves one world at a time; the pools are empty again once that world's
// objects have left it.
#include <memory>

class btDefaultCollisionConfiguration;

namespace engine::detail {

struct ReturnCollisionSetup {
  void operator()(btDefaultCollisionConfiguration* setup) const;
};
using CollisionSetup = std::unique_ptr<btDefaultCollisionConfiguration, ReturnCollisionSetup>;

// One that no world uses, kept or made.
CollisionSetup takeCollisionSetup();

}  // namespace engine::detail
