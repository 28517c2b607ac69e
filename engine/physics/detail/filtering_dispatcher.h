#pragma once
// The collision dispatcher: skips pairs that can never matter (no dynamic body
// and no trigger on either side, detection off, no layer pair that collides),
// and hands every fresh set of contact points to the ContactTracker before the
// solver sees them.
//
// It also installs Bullet's process-wide hooks, all stateless functions that
// read only the records behind each shape: one names the two colliders of each
// new contact point and combines their materials, two drop compound parts
// whose layers do not collide before any narrow-phase work is done.
#include <btBulletCollisionCommon.h>

namespace engine {
class Layers;
}

namespace engine::detail {

class ContactTracker;
struct Host;

// Marks contact points whose m_index0/1 hold the slots of their colliders.
constexpr int kTaggedPart = -0x5eed;

bool layerMasksCollide(const Layers& layers, uint32_t a, uint32_t b);

class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const Layers& layers, ContactTracker& tracker);

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

  bool worthTesting(const Host& a, const Host& b) const;

 private:
  const Layers& layers_;
  ContactTracker& tracker_;
};

// Broad phase: two static colliders never pair up.
struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace engine::detail
