// Stored settings: one committed write and one read, on a store in a fresh folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/store/settings.h"

namespace {

// A world whose data folder is a fresh temporary one, removed afterwards.
struct TempStore {
  std::filesystem::path dir;
  std::unique_ptr<engine::World> world;
  TempStore() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("drawguard-bench-" + std::to_string(rd()));
    world = std::make_unique<engine::World>(engine::WorldConfig{.dataDir = dir});
  }
  ~TempStore() {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  engine::Settings& settings() { return world->service<engine::Settings>(); }
};

void BM_SettingsWrite(benchmark::State& state) {
  TempStore store;
  auto& s = store.settings();
  int i = 0;
  for (auto _ : state) s.setInt("LevelUnlocked", ++i);
}
BENCHMARK(BM_SettingsWrite);

void BM_SettingsRead(benchmark::State& state) {
  TempStore store;
  auto& s = store.settings();
  s.setInt("LevelUnlocked", 12);
  for (auto _ : state) benchmark::DoNotOptimize(s.getInt("LevelUnlocked", 0));
}
BENCHMARK(BM_SettingsRead);

}  // namespace
