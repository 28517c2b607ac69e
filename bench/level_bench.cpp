// The shipped levels under load.
//
// BM_LevelHeaviestFrame plays the busiest level with its solution and times
// every frame of its heavy part, from the stroke's release to the win: the
// whole frame and, inside it, the physics step alone; the count of active
// bodies is read inside the loop, frame by frame. `spike_us` is the most any
// frame costs beyond the median of its ten neighbours.
//
// BM_LevelVerifyAll plays what `drawguard verify` plays (every level with its
// solution and with a short stroke far from everything) in this process and
// reports simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/stroke_file.h"
#include "engine/physics/rigidbody.h"
#include "harness/attempt_runner.h"
#include "heavy_level.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path solutionFile(int level) {
  return fs::path(DRAWGUARD_ASSET_DIR) / "solutions" / ("Level " + std::to_string(level) + ".json");
}


// Added last to the scene, so its physics-step callback runs after every other
// component's and right before the physics world steps.
class StepStamp : public engine::Component {
 public:
  void onFixedStep() override { before = Clock::now(); }
  Clock::time_point before;
};


double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The most a frame costs beyond the median of the five frames on each side.
double worstSpike(const std::vector<double>& v) {
  double spike = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    std::vector<double> around;
    for (size_t j = i >= 5 ? i - 5 : 0; j < std::min(v.size(), i + 6); ++j)
      if (j != i) around.push_back(v[j]);
    spike = std::max(spike, v[i] - bench::median(around));
  }
  return spike;
}

void BM_LevelHeaviestFrame(benchmark::State& state) {
  std::vector<double> frameUs, physicsUs, bodies;
  for (auto _ : state) {
    state.PauseTiming();
    bench::HeavyLevel level("level-frame");
    engine::World& world = level.world();
    if (!level.playToRelease()) {
      state.SkipWithError("the Game scene does not load");
      return;
    }
    auto* stamp = world.createObject("Bench Step Stamp")->addComponent<StepStamp>();
    const int hook = world.addHook(engine::Phase::FixedStep, [&](float) {
      physicsUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - stamp->before).count());
    });
    state.ResumeTiming();
    // From the release to the win (at most a minute of game time).
    for (int frame = 0; frame < 3600 && !level.decided(); ++frame) {
      const auto t0 = Clock::now();
      world.frame(bench::kFrame);
      frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      bodies.push_back(world.countActive<engine::Rigidbody>());
    }
    state.PauseTiming();
    world.removeHook(hook);
    if (!level.won()) state.SkipWithError("the solution did not win the level");
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frameUs.size());
  state.counters["frame_median_us"] = bench::median(frameUs);
  state.counters["frame_worst_us"] = worst(frameUs);
  state.counters["spike_us"] = worstSpike(frameUs);
  state.counters["physics_median_us"] = bench::median(physicsUs);
  state.counters["physics_worst_us"] = worst(physicsUs);
  state.counters["bodies"] = bench::median(bodies);
}
BENCHMARK(BM_LevelHeaviestFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelVerifyAll(benchmark::State& state) {
  const int levels = bench::levelCount();
  engine::StrokeFile far;
  far.version = engine::StrokeFile::kDesignPixels;  // verify's far stroke
  far.interval = 0.04;
  for (int i = 0; i <= 8; ++i) far.points.push_back({30.0f + 10.0f * static_cast<float>(i), 170.0f});
  std::vector<engine::StrokeFile> solutions;
  for (int l = 1; l <= levels; ++l) solutions.push_back(engine::loadStrokeFile(solutionFile(l)));

  const fs::path dataDir = fs::temp_directory_path() / "drawguard-bench-level-verify";
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    for (int l = 1; l <= levels; ++l) {
      for (const engine::StrokeFile* stroke : {&solutions[static_cast<size_t>(l - 1)], &far}) {
        fs::remove_all(dataDir);
        AttemptSetup setup;
        setup.level = l;
        setup.dataDir = dataDir;
        setup.stroke = *stroke;
        setup.maxSeconds = 60;
        const auto t0 = Clock::now();
        const AttemptReport r = runAttempt(setup);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        simulated += r.simulatedSeconds;
        benchmark::DoNotOptimize(r);
      }
    }
  }
  fs::remove_all(dataDir);
  state.counters["levels"] = levels;
  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_LevelVerifyAll)->Unit(benchmark::kMillisecond);

}  // namespace
