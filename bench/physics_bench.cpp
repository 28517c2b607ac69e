// One physics step of a pile of 200 dynamic boxes on a ground box, and the
// per-frame queries of drawing against a stroke body of 1000 parts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace {

struct Pile {
  engine::World world;
  engine::PhysicsWorld& physics = world.service<engine::PhysicsWorld>();

  explicit Pile(int bodies) {
    world.createObject("Ground")->addComponent<engine::BoxCollider>()->setSize({60, 1, 60});
    for (int i = 0; i < bodies; ++i) {
      engine::Object* o = world.createObject("Crate" + std::to_string(i));
      // A loose grid of columns, so that boxes land on each other and on the ground.
      o->transform.localPosition = {1.5f * static_cast<float>(i % 10) - 7, 1.0f + 1.2f * static_cast<float>(i / 10 % 2),
                                    1.5f * static_cast<float>(i / 20) - 7};
      o->addComponent<engine::Rigidbody>();
      o->addComponent<engine::BoxCollider>();
    }
  }
};

void BM_PhysicsStepPile(benchmark::State& state) {
  Pile pile(static_cast<int>(state.range(0)));
  pile.physics.step();  // places every collider
  for (auto _ : state) {
    state.PauseTiming();
    // Keep the pile awake and in motion so that every step does full work.
    for (engine::Rigidbody* rb : pile.world.findAllActive<engine::Rigidbody>()) rb->wakeUp();
    state.ResumeTiming();
    pile.physics.step();
  }
}
BENCHMARK(BM_PhysicsStepPile)->Arg(200)->Unit(benchmark::kMicrosecond);

// A kinematic body of convex boxes laid along a line, as a long drawn stroke.
struct StrokeBody {
  engine::World world;
  engine::PhysicsWorld& physics = world.service<engine::PhysicsWorld>();
  engine::Object* stroke = world.createObject("Stroke");

  explicit StrokeBody(int parts) {
    auto* rb = stroke->addComponent<engine::Rigidbody>();
    rb->setKinematic(true);
    rb->setUseGravity(false);
    world.createObject("Plane")->addComponent<engine::BoxCollider>()->setSize({100, 100, 0.1f});
    for (int i = 0; i < parts; ++i) addPart(i);
    physics.step();
  }
  void addPart(int i) {
    engine::Object* piece = world.createObject("Mesh", stroke);
    auto* mesh = piece->addComponent<engine::MeshCollider>();
    mesh->setConvex(true);
    const float x0 = 0.25f * static_cast<float>(i), x1 = x0 + 0.25f;
    std::vector<engine::Vec3> v;
    for (float x : {x0, x1})
      for (float y : {-0.15f, 0.15f})
        for (float z : {-0.5f, 0.5f}) v.push_back({x, y, z - 1});
    mesh->setMesh(std::move(v), {});
  }
};

void BM_PhysicsStepStrokeOf1000(benchmark::State& state) {
  StrokeBody s(1000);
  for (auto _ : state) s.physics.step();
}
BENCHMARK(BM_PhysicsStepStrokeOf1000)->Unit(benchmark::kMicrosecond);

// Drawing a stroke part by part, one physics step after each part as in play.
void BM_PhysicsBuildStroke(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<StrokeBody>(0);
    state.ResumeTiming();
    for (int i = 0; i < parts; ++i) {
      s->addPart(i);
      s->physics.step();
    }
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.counters["per_part"] = benchmark::Counter(static_cast<double>(parts),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsBuildStroke)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PhysicsDrawingQueries(benchmark::State& state) {
  StrokeBody s(1000);
  for (auto _ : state) {
    // What drawing asks each frame: where the pointer meets the plane, and
    // whether the segment from the last sample is clear.
    benchmark::DoNotOptimize(s.physics.raycast({120, 0.5f, -20}, {0, 0, 1}));
    benchmark::DoNotOptimize(s.physics.linecast({100, 0.5f, 0}, {120, 0.5f, 0}));
  }
}
BENCHMARK(BM_PhysicsDrawingQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
