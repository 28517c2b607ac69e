#pragma once
// The busiest shipped level (a bee, a shooter's bullet and a cloud raining
// all the time over the drawn dome) played with its solution through the
// input service, up to the moment the stroke is lifted: from there to the
// win is the level's heavy part, the one the frame benchmarks time.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/attempt_outcome.h"
#include "engine/assets/stroke_file.h"
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"

namespace bench {

constexpr int kHeaviestLevel = 49;
constexpr float kFrame = 1.0f / 60.0f;

// How many levels are shipped: Level 1 to Level N, without a gap.
inline int levelCount() {
  int n = 0;
  while (std::filesystem::exists(std::filesystem::path(DRAWGUARD_ASSET_DIR) / "Level" /
                                 ("Level " + std::to_string(n + 1) + ".json")))
    ++n;
  return n;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class HeavyLevel {
 public:
  explicit HeavyLevel(const std::string& name, int level = kHeaviestLevel)
      : level_(level),
        dataDir_(std::filesystem::temp_directory_path() / ("drawguard-bench-" + name)),
        world_(makeWorld(dataDir_)) {}
  ~HeavyLevel() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  engine::World& world() { return *world_; }

  // Loads the level with its solution waiting in the input, no frame played
  // yet; false when the scene does not load.
  bool load() {
    engine::World& w = *world_;
    w.service<engine::Screen>().setSize(720, 1280);
    w.service<engine::Settings>().setInt("game_res_level", level_);
    w.service<engine::Settings>().setInt("LevelTextUi", level_);
    if (!w.loadSceneNow("Game")) return false;
    stroke_ = engine::loadStrokeFile(std::filesystem::path(DRAWGUARD_ASSET_DIR) / "solutions" /
                                     ("Level " + std::to_string(level_) + ".json"));
    w.service<engine::Input>().addSource(engine::strokeReplayInput(stroke_, w));
    return true;
  }

  // Loads the level and draws its solution up to and with the release; false
  // when the scene does not load.
  bool playToRelease() {
    if (!load()) return false;
    engine::World& w = *world_;
    const auto samples = stroke_.samples();
    // Frames up to and with the one that takes the release.
    while (w.clock().time < samples.back().time + kFrame) w.frame(kFrame);
    return true;
  }

  bool decided() { return world_->service<AttemptOutcome>().result() != AttemptResult::None; }
  bool won() { return world_->service<AttemptOutcome>().result() == AttemptResult::Win; }

 private:
  static std::unique_ptr<engine::World> makeWorld(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return std::make_unique<engine::World>(engine::WorldConfig{.dataDir = dataDir, .seed = 1});
  }

  int level_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  engine::StrokeFile stroke_;
};

}  // namespace bench
