// Building a drawn stroke: each sample adds a tube section to the render
// mesh, brings the mirror's non-convex collider up to the whole tube (its
// last chunk rebuilt) and adds one convex box to the drawing's compound body. One physics step follows every sample, as in play,
// so the collider and body rebuilds are counted too. `nth_sample_s` is the
// cost of the stroke's last samples: flat when a sample's cost does not grow
// with the stroke.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <memory>

#include "draw/draw_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"

namespace {

struct StrokeScene {
  engine::World world;
  DrawController* draw = nullptr;

  StrokeScene() {
    world.layers().define(9, "DrawObject");
    engine::Object* o = world.createObject("DrawController");
    o->addComponent<engine::MeshFilter>();
    o->addComponent<engine::MeshRenderer>();
    auto* body = o->addComponent<engine::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    draw = o->addComponent<DrawController>();
    draw->width = 0.4f;
    draw->widthCollider = 0.3f;
    draw->depth = 1;
    draw->drawPhysicMat = std::make_shared<engine::PhysicMaterial>();
  }
};

// A wavy stroke with samples a quarter unit apart.
engine::Vec3 samplePoint(int k) {
  return {0.25f * static_cast<float>(k), std::sin(0.1f * static_cast<float>(k)), 0};
}

// The cost of the N-th sample: the median of the last few samples of each stroke.
constexpr int kLastSamples = 5;
// A sample's cost swings with how full the mirror's last chunk is (a sample
// adds eight triangles: 32 samples fill a chunk). `cycle_sample_s` is the
// median over the last 32 samples, a whole cycle, so that no N is favoured by
// where in its cycle it stops.
constexpr int kCycleSamples = engine::MeshCollider::kChunkTriangles / 8;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The per-sample costs of one stroke of `samples` samples: its last few, and its last chunk cycle.
struct StrokeCosts {
  std::vector<double> last, cycle;
};

// Draws one stroke; the scene's making and teardown happen with the timer paused.
void drawStroke(benchmark::State& state, int samples, StrokeCosts& costs) {
  state.PauseTiming();
  auto scene = std::make_unique<StrokeScene>();
  DrawController& draw = *scene->draw;
  auto& physics = scene->world.service<engine::PhysicsWorld>();
  state.ResumeTiming();

  draw.AddVerticesInfo(samplePoint(0), {1, 0, 0});
  draw.CreateFirstQuad();
  for (int k = 1; k < samples; ++k) {
    const engine::Vec3 p = samplePoint(k), last = samplePoint(k - 1);
    const auto t0 = std::chrono::steady_clock::now();
    draw.AddVerticesInfo(p, p - last);
    draw.CreateAMesh(p, last);
    draw.CreateNextQuad2();
    physics.step();
    const double cost = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (k >= samples - kLastSamples) costs.last.push_back(cost);
    if (k >= samples - kCycleSamples) costs.cycle.push_back(cost);
  }
  draw.CreateLastQuad();
  benchmark::DoNotOptimize(draw.meshRender->vertices().data());

  state.PauseTiming();
  scene.reset();
  state.ResumeTiming();
}

void BM_StrokeSamples(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  StrokeCosts costs;
  for (auto _ : state) drawStroke(state, samples, costs);
  state.SetComplexityN(samples);
  state.SetItemsProcessed(state.iterations() * samples);
  // Seconds for the N-th sample (the stroke's last ones), and the average over the stroke.
  state.counters["nth_sample_s"] = median(costs.last);
  state.counters["cycle_sample_s"] = median(costs.cycle);
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(samples),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrokeSamples)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(700)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// The growth goal's ratios, long stroke over short, taken from strokes drawn
// in turn: a machine that slows down between two separate benchmarks would
// otherwise show up as growth.
void BM_StrokeGrowth(benchmark::State& state) {
  StrokeCosts shortStroke, longStroke;
  for (auto _ : state) {
    drawStroke(state, 50, shortStroke);
    drawStroke(state, 1000, longStroke);
  }
  const double shortLast = median(shortStroke.last), shortCycle = median(shortStroke.cycle);
  state.counters["nth_ratio"] = shortLast > 0 ? median(longStroke.last) / shortLast : 0;
  state.counters["cycle_ratio"] = shortCycle > 0 ? median(longStroke.cycle) / shortCycle : 0;
}
BENCHMARK(BM_StrokeGrowth)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
