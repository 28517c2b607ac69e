#include "engine/physics/detail/collision_setups.h"

#include <mutex>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/memory/scratch_heap.h"

namespace engine::detail {

namespace {

// A level touches a few hundred manifolds and pair algorithms at most (Bullet's
// default pools hold 4096 of each); past the pool Bullet allocates one by one.
btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

// Enough for the worlds a process runs side by side (tools run one per thread).
constexpr size_t kKept = 8;

struct Idle {
  std::mutex mutex;
  std::vector<btDefaultCollisionConfiguration*> setups;
};

// Bullet's blocks come from the heap of every other `new`, so that in a
// headless attempt a world's bodies and shapes lie in its scratch heap too.
[[maybe_unused]] const bool g_bulletHeap = (btAlignedAllocSetCustom(ScratchHeap::allocate, ScratchHeap::free), true);

Idle& idle() {
  static Idle* kept = new Idle;  // never torn down: a world may end after static destructors
  return *kept;
}

}  // namespace

void ReturnCollisionSetup::operator()(btDefaultCollisionConfiguration* setup) const {
  {
    ScratchHeap::Pause kept;  // the idle setups outlive the world
    std::lock_guard lock(idle().mutex);
    if (idle().setups.size() < kKept) {
      idle().setups.push_back(setup);
      return;
    }
  }
  delete setup;
}

CollisionSetup takeCollisionSetup() {
  {
    std::lock_guard lock(idle().mutex);
    if (!idle().setups.empty()) {
      CollisionSetup setup(idle().setups.back());
      idle().setups.pop_back();
      return setup;
    }
  }
  ScratchHeap::Pause kept;  // returned to the idle ones when the world ends
  return CollisionSetup(new btDefaultCollisionConfiguration(collisionPools()));
}

}  // namespace engine::detail
