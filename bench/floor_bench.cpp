// The floor under the heaviest frame: the bodies of the busiest level's heavy
// part, copied at its middle into a plain Bullet world (the same shapes,
// placements, velocities, masses and materials, and the level's layer
// collision rules between bodies), stepped bare, beside frames of the game
// from the same moment. `frame_over_bare_step` is our frame's median over the
// bare step's median: what the engine and the game add around Bullet.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/detail/entries.h"
#include "engine/physics/detail/filtering_dispatcher.h"
#include "engine/physics/physics_world.h"
#include "heavy_level.h"

namespace {

using Clock = std::chrono::steady_clock;

// The level's rules between layers, by the layers each copied object's colliders are on.
class LayerDispatcher : public btCollisionDispatcher {
 public:
  LayerDispatcher(btCollisionConfiguration* config, const engine::Layers& layers)
      : btCollisionDispatcher(config), layers_(layers) {}
  std::unordered_map<const btCollisionObject*, uint32_t> layerMasks;

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    auto ia = layerMasks.find(a), ib = layerMasks.find(b);
    if (ia != layerMasks.end() && ib != layerMasks.end() &&
        !engine::detail::layerMasksCollide(layers_, ia->second, ib->second))
      return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }

 private:
  const engine::Layers& layers_;
};

// A plain Bullet world holding copies of another world's collision objects.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  LayerDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  BareWorld(const btDiscreteDynamicsWorld& source, const engine::Layers& layers) : dispatcher(&config, layers) {
    world.setGravity(source.getGravity());
    const btCollisionObjectArray& all = source.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
      const btCollisionObject* from = all[i];
      // Plain contacts: the engine's per-contact material callback stays out.
      const int flags = from->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
      std::unique_ptr<btCollisionObject> copy;
      if (const btRigidBody* body = btRigidBody::upcast(from)) {
        const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
        const btVector3 inv = body->getInvInertiaDiagLocal();
        const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(body->getCollisionShape()),
                                                      inertia);
        info.m_startWorldTransform = body->getWorldTransform();
        info.m_friction = body->getFriction();
        info.m_rollingFriction = body->getRollingFriction();
        info.m_restitution = body->getRestitution();
        info.m_linearDamping = body->getLinearDamping();
        info.m_angularDamping = body->getAngularDamping();
        auto made = std::make_unique<btRigidBody>(info);
        made->setCollisionFlags(flags);
        made->setLinearVelocity(body->getLinearVelocity());
        made->setAngularVelocity(body->getAngularVelocity());
        made->setLinearFactor(body->getLinearFactor());
        made->setAngularFactor(body->getAngularFactor());
        made->setGravity(body->getGravity());
        made->forceActivationState(body->getActivationState());
        btRigidBody* raw = made.get();
        const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
        world.addRigidBody(raw, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        copy = std::move(made);
      } else {
        auto made = std::make_unique<btCollisionObject>();
        made->setCollisionShape(const_cast<btCollisionShape*>(from->getCollisionShape()));
        made->setWorldTransform(from->getWorldTransform());
        made->setCollisionFlags(flags);
        made->setFriction(from->getFriction());
        made->setRestitution(from->getRestitution());
        const btBroadphaseProxy* proxy = from->getBroadphaseHandle();
        world.addCollisionObject(made.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        copy = std::move(made);
      }
      if (const engine::detail::Host* host = engine::detail::hostOf(from)) dispatcher.layerMasks[copy.get()] = host->layerMask;
      objects.push_back(std::move(copy));
    }
  }
  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr double kIntoHeavyPart = 3.0;  // game seconds after the release: the middle of the heavy part
constexpr int kSteps = 100;

void BM_LevelBareBulletStep(benchmark::State& state) {
  std::vector<double> frameUs, bareUs;
  double objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::HeavyLevel level("level-floor");
    engine::World& world = level.world();
    if (!level.playToRelease()) {
      state.SkipWithError("the Game scene does not load");
      return;
    }
    world.advance(kIntoHeavyPart, bench::kFrame);
    if (level.decided()) {
      state.SkipWithError("the level ended before the middle of its heavy part");
      return;
    }
    auto& physics = world.service<engine::PhysicsWorld>();
    BareWorld bare(physics.bulletWorld(), world.layers());
    objects = static_cast<double>(bare.objects.size());
    state.ResumeTiming();
    // The bare world's fixed steps, then as many of the game's frames from the same moment.
    for (int i = 0; i < kSteps; ++i) {
      const auto t0 = Clock::now();
      bare.world.stepSimulation(engine::PhysicsWorld::kStep, 0, engine::PhysicsWorld::kStep);
      bareUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    for (int i = 0; i < kSteps && !level.decided(); ++i) {
      const auto t0 = Clock::now();
      world.frame(bench::kFrame);
      frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }
  const double frame = median(frameUs), step = median(bareUs);
  state.counters["objects"] = objects;
  state.counters["frame_median_us"] = frame;
  state.counters["bare_step_median_us"] = step;
  state.counters["frame_over_bare_step"] = step > 0 ? frame / step : 0;
}
BENCHMARK(BM_LevelBareBulletStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
