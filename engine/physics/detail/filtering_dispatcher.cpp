/*
 * Filters collision pairs in stages and labels the contacts that remain. OverlapFilter turns pairs
 * away by ownership alone, worthTesting judges a surviving pair again at every dispatch, and
 * partsMayTouch compares layers between compound children. New contact points are tagged with
 * collider slots as Bullet adds them, and the tracker collects once the whole dispatch is done.
 * The constructor installs the hooks this relies on.
 */
#include "engine/physics/detail/filtering_dispatcher.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/physics/collider.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/entries.h"
#include "engine/scene/layers.h"

namespace engine::detail {

namespace {

// Bullet calls this only if one of the objects carries CF_CUSTOM_MATERIAL_CALLBACK; without that
// flag the points get no tag and keep Bullet's own friction and restitution.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
  ColliderEntry* e0 = colliderOf(w0);
  ColliderEntry* e1 = colliderOf(w1);
  cp.m_partId0 = cp.m_partId1 = kTaggedPart;
  cp.m_index0 = e0 ? e0->slot : -1;
  cp.m_index1 = e1 ? e1->slot : -1;
  // A record can outlive its collider; the slots are still written then, but the values Bullet
  // combined before the call stay.
  if (e0 && e1 && e0->collider && e1->collider) {
    const PhysicMaterial& m0 = e0->collider->effectiveMaterial();
    const PhysicMaterial& m1 = e1->collider->effectiveMaterial();
    cp.m_combinedFriction =
        combineMaterialValues(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine);
    cp.m_combinedRestitution =
        combineMaterialValues(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
  }
  return true;
}

bool partsMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderEntry* ea = entryOf(a);
  const ColliderEntry* eb = entryOf(b);
  if (!ea || !eb || !ea->layers) return true;
  return ea->layers->collides(ea->layer, eb->layer);
}

void clearManifolds(btBroadphasePair& pair) {
  // No algorithm exists until the pair is first processed. Manifolds are emptied, not released, so
  // the pair can resume later.
  if (!pair.m_algorithm) return;
  btManifoldArray manifolds;
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const Host* a = hostOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const Host* b = hostOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if (a && b && !static_cast<FilteringDispatcher&>(dispatcher).worthTesting(*a, *b)) {
    clearManifolds(pair);  // stale points would otherwise still reach the solver
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// Walks the set bits of `a` until none are left: a = 5 asks layers 0 and 2, and an empty mask on
// either side gives false.
bool layerMasksCollide(const Layers& layers, uint32_t a, uint32_t b) {
  for (int layer = 0; a; ++layer, a >>= 1)
    if ((a & 1u) && (layers.collisionMask(layer) & b)) return true;
  return false;
}

FilteringDispatcher::FilteringDispatcher(btCollisionConfiguration* config, const Layers& layers,
                                         ContactTracker& tracker)
    : btCollisionDispatcher(config), layers_(layers), tracker_(tracker) {
  setNearCallback(nearCallback);
  // These three hooks are global, so a second dispatcher writes the same functions again.
  gContactAddedCallback = onContactAdded;
  gCompoundChildShapePairCallback = partsMayTouch;
  gCompoundCompoundChildShapePairCallback = partsMayTouch;
}

bool FilteringDispatcher::worthTesting(const Host& a, const Host& b) const {
  if (!a.detectCollisions || !b.detectCollisions) return false;
  // Kinematic bodies count as non-dynamic, so two of them matter only if either has a trigger.
  if (!a.dynamic && !b.dynamic && a.triggerCount == 0 && b.triggerCount == 0) return false;
  return layerMasksCollide(layers_, a.layerMask, b.layerMask);
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsCollision(a, b)) return false;
  const Host* ha = hostOf(a);
  const Host* hb = hostOf(b);
  return !ha || !hb || worthTesting(*ha, *hb);
}

bool FilteringDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsResponse(a, b)) return false;
  const Host* ha = hostOf(a);
  const Host* hb = hostOf(b);
  return !ha || !hb || worthTesting(*ha, *hb);
}

void FilteringDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                    btDispatcher* dispatcher) {
  // The base call refreshes the manifolds; collecting before it would read the previous dispatch's
  // points.
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  tracker_.collect(*this);
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const Host* ha = hostOf(static_cast<btCollisionObject*>(a->m_clientObject));
  const Host* hb = hostOf(static_cast<btCollisionObject*>(b->m_clientObject));
  if (!ha || !hb) return true;
  // Layers, triggers and detection are left out: worthTesting reads them at each dispatch, so
  // changing them needs no new pair.
  return ha->body || hb->body;
}

}  // namespace engine::detail
