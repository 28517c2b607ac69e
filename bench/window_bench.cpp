// Frame time of the game in a real window: level 1 and the heaviest level
// (49: the most bodies and steady rain) in a 540x960 window on a
// private Xvfb display (software OpenGL), the level's solution drawn as touch
// 0, 600 frames of 1/60 s each including the buffer swap. Reports the main
// thread's CPU time per frame (median and worst) and the process's, which
// adds the software rasteriser's threads. Skipped when no display can be had.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/stroke_file.h"
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/platform/screen.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "bench_display.h"

namespace {

double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_WindowFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  BenchDisplay display;
  if (!display.ok()) {
    state.SkipWithError(display.error().c_str());
    return;
  }
  std::string error;
  engine::WindowSettings settings;
  settings.vsync = false;
  auto window = engine::SdlWindow::open(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / "drawguard-bench-window";
  std::filesystem::remove_all(dir);
  constexpr int kFrames = 600;
  std::vector<double> thread, process;
  thread.reserve(kFrames);
  process.reserve(kFrames);
  for (auto _ : state) {
    engine::World world({.dataDir = dir, .seed = 1});
    window->attach(world);
    world.service<engine::Settings>().setInt("game_res_level", level);
    world.service<engine::Settings>().setInt("LevelTextUi", level);
    if (!world.loadSceneNow("Game")) {
      state.SkipWithError("the Game scene does not load");
      break;
    }
    const auto stroke = engine::loadStrokeFile(std::filesystem::path(DRAWGUARD_ASSET_DIR) /
                                               ("solutions/Level " + std::to_string(level) + ".json"));
    world.service<engine::Input>().addSource(engine::strokeReplayInput(stroke, world));

    thread.clear();
    process.clear();
    for (int i = 0; i < kFrames; ++i) {
      const double t0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), p0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
      window->pumpEvents();
      world.frame(1.0f / 60.0f);
      window->swap();
      thread.push_back(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0);
      process.push_back(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - p0);
    }
  }
  if (!thread.empty()) {
    state.counters["thread_median_ms"] = median(thread) * 1e3;
    state.counters["thread_worst_ms"] = *std::max_element(thread.begin(), thread.end()) * 1e3;
    // The first frame compiles shaders and uploads every mesh and picture.
    state.counters["thread_first_ms"] = thread.front() * 1e3;
    state.counters["thread_worst_later_ms"] = *std::max_element(thread.begin() + 1, thread.end()) * 1e3;
    state.counters["process_median_ms"] = median(process) * 1e3;
    state.counters["process_worst_ms"] = *std::max_element(process.begin(), process.end()) * 1e3;
  }
  window.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowFrame)->Arg(1)->Arg(49)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
