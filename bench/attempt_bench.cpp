// Whole attempts: each shipped level played headless with its solution,
// reported as simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "harness/attempt_runner.h"

namespace {

namespace fs = std::filesystem;

void BM_AttemptWithSolution(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const fs::path asset = fs::path(DRAWGUARD_ASSET_DIR) / "solutions" / ("Level " + std::to_string(level) + ".json");
  // Checked before the stroke is loaded, so a level without a solution file is reported as an
  // error and the other levels still run.
  if (!fs::exists(asset)) {
    state.SkipWithError("no such level");
    return;
  }
  AttemptSetup setup;
  setup.level = level;
  setup.dataDir = fs::temp_directory_path() / ("drawguard-bench-attempt-" + std::to_string(level));
  setup.stroke = engine::loadStrokeFile(asset);
  setup.maxSeconds = 40;
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    // Each attempt starts without files left by the one before. The removal falls outside t0, so
    // it counts in the benchmark's own time but not in wall.
    fs::remove_all(setup.dataDir);
    auto t0 = std::chrono::steady_clock::now();
    AttemptReport r = runAttempt(setup);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += r.simulatedSeconds;
    benchmark::DoNotOptimize(r);
  }
  fs::remove_all(setup.dataDir);
  // Ratio of sums over all iterations: 60 simulated seconds in 0.5 wall seconds give 120.
  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_AttemptWithSolution)->DenseRange(1, 30)->Unit(benchmark::kMillisecond);

}  // namespace
