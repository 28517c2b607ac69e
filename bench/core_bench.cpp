// Singleton lookup: the cached path every component takes on each access,
// and the uncached scan it replaces, in a world of 1000 objects.
#include <benchmark/benchmark.h>

#include "core/player_data.h"
#include "engine/scene/world.h"

namespace {

// 999 objects carrying other components, the record last: the worst case for a scan.
struct CrowdedWorld {
  engine::World world;
  PlayerData* record = nullptr;
  CrowdedWorld() {
    for (int i = 0; i < 999; ++i) world.createObject("Obj" + std::to_string(i))->addComponent<engine::Component>();
    record = world.createObject("GM")->addComponent<PlayerData>();
  }
};

void BM_SingletonInstanceCached(benchmark::State& state) {
  CrowdedWorld w;
  PlayerData::instance = w.record;
  for (auto _ : state) benchmark::DoNotOptimize(PlayerData::Instance());
}
BENCHMARK(BM_SingletonInstanceCached);

void BM_SingletonInstanceUncached(benchmark::State& state) {
  CrowdedWorld w;
  for (auto _ : state) {
    PlayerData::instance.reset();
    benchmark::DoNotOptimize(PlayerData::Instance());
  }
}
BENCHMARK(BM_SingletonInstanceUncached);

}  // namespace
