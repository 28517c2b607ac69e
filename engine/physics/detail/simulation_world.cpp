/*
 * Recomputes the boxes of active objects, or of all when forced; a static collider takes that path
 * once and is then marked settled.
 */
#include "engine/physics/detail/simulation_world.h"

#include "engine/physics/detail/entries.h"

namespace engine::detail {

void SimulationWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    Host* host = hostOf(object);
    const bool isStatic = host && host->staticCollider;
    if (isStatic && host->boxSettled) {
      btBroadphaseProxy* proxy = object->getBroadphaseHandle();
      const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
      getBroadphase()->setAabb(proxy, lo, hi, m_dispatcher1);
      continue;
    }
    updateSingleAabb(object);
    // Nothing here resets the flag, so code that moves the collider must refresh its box or clear
    // this.
    if (isStatic) host->boxSettled = true;
  }
}

}  // namespace engine::detail
