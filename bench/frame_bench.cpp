// One frame of a scene with many objects, each with a component that does a
// little work every frame and every physics step.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/scene/world.h"

namespace {

class Spinner : public engine::Component {
 public:
  void onFrame() override { transform().rotate({0, 1, 0}); }
  void onFixedStep() override { ++steps; }
  int steps = 0;
};

void BM_FrameOfObjects(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "drawguard-bench-frame";
  engine::World world({.dataDir = dir});
  engine::Object* root = world.createObject("Root");
  for (int i = 0; i < state.range(0); ++i) world.createObject("O", i % 10 == 0 ? nullptr : root)->addComponent<Spinner>();
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfObjects)->Arg(1000);

}  // namespace
