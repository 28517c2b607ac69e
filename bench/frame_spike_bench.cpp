// Frame spikes of the program's own, level by level.
//
// A loaded machine makes single frames jump for reasons outside the program;
// a spike that is the program's comes back at the same frame in every play.
// Each shipped level is played with its solution from its first frame to its
// end (win or loss) a few times over; the frames are deterministic (fixed
// time step, fixed seed), so frame i is the same game moment in every play.
// Per frame the least time over the plays is kept, and a frame's excess is
// that least time beyond the median of its ten neighbours' least times.
// `own_spike_us` is the largest excess over all levels, `spike_level` and
// `spike_time_s` where it is (level, game seconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "heavy_level.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPlays = 5;
constexpr int kNeighbours = 5;  // on each side



// Every frame's time (microseconds) from the level's first frame to its end,
// and a second past it, so that the frames right after the end count too.
std::vector<double> playLevel(int level) {
  bench::HeavyLevel play("frame-spikes", level);
  if (!play.load()) return {};
  engine::World& world = play.world();
  std::vector<double> frames;
  double endedAt = -1;
  for (int frame = 0; frame < 3600; ++frame) {
    const auto t0 = Clock::now();
    world.frame(bench::kFrame);
    frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (endedAt < 0 && play.decided()) endedAt = world.clock().time;
    if (endedAt >= 0 && world.clock().time > endedAt + 1) break;
  }
  return frames;
}

struct Spike {
  double us = 0;
  int frame = 0;
};

// The largest excess of a frame's least time over its neighbours'.
Spike ownSpike(const std::vector<std::vector<double>>& plays) {
  size_t n = plays.front().size();
  for (const auto& p : plays) n = std::min(n, p.size());
  std::vector<double> least(n);
  for (size_t i = 0; i < n; ++i) {
    least[i] = plays.front()[i];
    for (const auto& p : plays) least[i] = std::min(least[i], p[i]);
  }
  Spike worst;
  for (size_t i = 1; i < n; ++i) {
    std::vector<double> around;
    for (size_t j = i >= kNeighbours ? i - kNeighbours : 0; j < std::min(n, i + kNeighbours + 1); ++j)
      if (j != i) around.push_back(least[j]);
    const double excess = least[i] - bench::median(around);
    if (excess > worst.us) worst = {excess, static_cast<int>(i)};
  }
  return worst;
}

void BM_LevelFrameSpikes(benchmark::State& state) {
  const int levels = bench::levelCount();
  Spike worst;
  int worstLevel = 0;
  for (auto _ : state) {
    for (int level = 1; level <= levels; ++level) {
      std::vector<std::vector<double>> plays;
      for (int p = 0; p < kPlays; ++p) {
        plays.push_back(playLevel(level));
        if (plays.back().empty()) {
          state.SkipWithError("the Game scene does not load");
          return;
        }
      }
      const Spike s = ownSpike(plays);
      if (s.us > worst.us) {
        worst = s;
        worstLevel = level;
      }
    }
  }
  state.counters["levels"] = levels;
  state.counters["own_spike_us"] = worst.us;
  state.counters["spike_level"] = worstLevel;
  state.counters["spike_time_s"] = (worst.frame + 1) * bench::kFrame;
}
BENCHMARK(BM_LevelFrameSpikes)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
