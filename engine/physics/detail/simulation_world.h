#pragma once
// Bullet's dynamics world with a cheaper box update for static colliders.
//
// Before each step Bullet recomputes every object's world box from its shape
// and hands it to the broadphase. A static collider's box only changes when
// it is placed or moved, and the PhysicsWorld updates it right then; so a
// settled static collider hands the broadphase the box it already holds. The
// broadphase still gets the same call with the same box, which keeps its own
// bookkeeping (and so the pairs it finds, and their order) as it was.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class SimulationWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

}  // namespace engine::detail
