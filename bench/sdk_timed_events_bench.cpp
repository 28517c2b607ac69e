// The SDK's timed events seen from the frame loop: the login event 3 s after
// start and the queue push 5 s later, with the log server down (so the login
// is queued and the push resends it, the costliest path). Plays the Game
// scene of level 1 from start to 9 s, a fresh data folder per run, and times
// every frame; the counters are the median frame and how far the worst frame
// around each event stands above it (milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/log_event_api.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_SdkTimedEventsFrameSpike(benchmark::State& state) {
  // Port 9 (discard) on the loopback: nothing listens, every post is refused at once.
  Myapi::ApiManager::setServerUrl("http://127.0.0.1:9/");
  std::vector<double> medians, loginSpikes, pushSpikes;
  for (auto _ : state) {
    const fs::path dataDir = fs::temp_directory_path() / "drawguard-bench-sdk-events";
    fs::remove_all(dataDir);
    Myapi::LogEventApi::ResetInstance();
    std::vector<std::pair<double, double>> frames;  // (game time, milliseconds)
    {
      engine::World world({.dataDir = dataDir, .seed = 1});
      world.service<engine::Screen>().setSize(720, 1280);
      world.service<engine::Settings>().setInt("game_res_level", 1);
      if (!world.loadSceneNow("Game")) {
        state.SkipWithError("the Game scene does not load");
        return;
      }
      while (world.clock().time < 9) {
        const auto start = Clock::now();
        world.frame(1.0f / 60);
        frames.emplace_back(world.clock().time,
                            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    }
    std::vector<double> all;
    for (const auto& f : frames)
      if (f.first > 1) all.push_back(f.second);  // past the scene's first frames
    std::sort(all.begin(), all.end());
    const double median = all[all.size() / 2];
    auto worstNear = [&](double at) {
      double worst = 0;
      for (const auto& [t, ms] : frames)
        if (t >= at - 0.05 && t <= at + 0.5) worst = std::max(worst, ms);
      return worst - median;
    };
    medians.push_back(median);
    loginSpikes.push_back(worstNear(3));
    pushSpikes.push_back(worstNear(8));
  }
  Myapi::LogEventApi::ResetInstance();
  Myapi::ApiManager::setServerUrl("");
  auto mid = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  };
  state.counters["median_frame_ms"] = mid(medians);
  state.counters["login_3s_above_median_ms"] = mid(loginSpikes);
  state.counters["push_8s_above_median_ms"] = mid(pushSpikes);
}
BENCHMARK(BM_SdkTimedEventsFrameSpike)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
