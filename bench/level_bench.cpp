// The shipped levels under load.
//
// BM_LevelHeaviestFrame plays the busiest level (a bee, a shooter's bullet
// and a cloud raining all the time over the drawn dome) with its solution
// until the rain is steady, then times frame after frame: the whole frame and,
// inside it, the physics step alone. Median and worst of both are counters.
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
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "harness/attempt_runner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kHeaviestLevel = 30;
constexpr float kFrame = 1.0f / 60.0f;

fs::path solutionFile(int level) {
  return fs::path(DRAWGUARD_ASSET_DIR) / "solutions" / ("Level " + std::to_string(level) + ".json");
}

int levelCount() {
  int n = 0;
  while (fs::exists(fs::path(DRAWGUARD_ASSET_DIR) / "Level" / ("Level " + std::to_string(n + 1) + ".json"))) ++n;
  return n;
}

// Added last to the scene, so its physics-step callback runs after every other
// component's and right before the physics world steps.
class StepStamp : public engine::Component {
 public:
  void onFixedStep() override { before = Clock::now(); }
  Clock::time_point before;
};

struct Spread {
  double median = 0, worst = 0;
};

Spread spread(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

void BM_LevelHeaviestFrame(benchmark::State& state) {
  const fs::path dataDir = fs::temp_directory_path() / "drawguard-bench-level-frame";
  fs::remove_all(dataDir);
  const engine::StrokeFile stroke = engine::loadStrokeFile(solutionFile(kHeaviestLevel));

  engine::World world({.dataDir = dataDir, .seed = 1});
  world.service<engine::Screen>().setSize(720, 1280);
  world.service<engine::Settings>().setInt("game_res_level", kHeaviestLevel);
  world.service<engine::Settings>().setInt("LevelTextUi", kHeaviestLevel);
  if (!world.loadSceneNow("Game")) {
    state.SkipWithError("the Game scene does not load");
    return;
  }
  // Draw the solution through the input service, then let the rain build up.
  world.service<engine::Input>().addSource(engine::strokeReplayInput(stroke, world));
  const auto samples = stroke.samples();
  world.advance(samples.back().time + 4.0, kFrame);

  auto* stamp = world.createObject("Bench Step Stamp")->addComponent<StepStamp>();
  std::vector<double> physicsUs;
  const int hook = world.addHook(engine::Phase::FixedStep, [&](float) {
    physicsUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - stamp->before).count());
  });
  world.frame(kFrame);  // the stamp starts
  physicsUs.clear();

  std::vector<double> frameUs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    world.frame(kFrame);
    frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  world.removeHook(hook);

  const Spread frame = spread(frameUs), physics = spread(physicsUs);
  state.counters["frame_median_us"] = frame.median;
  state.counters["frame_worst_us"] = frame.worst;
  state.counters["physics_median_us"] = physics.median;
  state.counters["physics_worst_us"] = physics.worst;
  state.counters["bodies"] = static_cast<double>(world.countActive<engine::Rigidbody>());
  fs::remove_all(dataDir);
}
// A fixed number of frames keeps the run inside the level's steady phase.
BENCHMARK(BM_LevelHeaviestFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_LevelVerifyAll(benchmark::State& state) {
  const int levels = levelCount();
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
