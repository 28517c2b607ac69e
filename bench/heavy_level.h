#pragma once
// The busiest shipped level (a bee, a shooter's bullet and a cloud raining
// all the time over the drawn dome) played with its solution through the
// input service, up to the moment the stroke is lifted: from there to the
// win is the level's heavy part, the one the frame benchmarks time.
#include <filesystem>
#include <string>

#include "core/attempt_outcome.h"
#include "engine/assets/stroke_file.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"

namespace bench {

constexpr int kHeaviestLevel = 30;
constexpr float kFrame = 1.0f / 60.0f;

class HeavyLevel {
 public:
  explicit HeavyLevel(const std::string& name)
      : dataDir_(std::filesystem::temp_directory_path() / ("drawguard-bench-" + name)),
        world_(makeWorld(dataDir_)) {}
  ~HeavyLevel() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  engine::World& world() { return *world_; }

  // Loads the level and draws its solution up to and with the release; false
  // when the scene does not load.
  bool playToRelease() {
    engine::World& w = *world_;
    w.service<engine::Screen>().setSize(720, 1280);
    w.service<engine::Settings>().setInt("game_res_level", kHeaviestLevel);
    w.service<engine::Settings>().setInt("LevelTextUi", kHeaviestLevel);
    if (!w.loadSceneNow("Game")) return false;
    const engine::StrokeFile stroke = engine::loadStrokeFile(std::filesystem::path(DRAWGUARD_ASSET_DIR) / "solutions" /
                                                             ("Level " + std::to_string(kHeaviestLevel) + ".json"));
    auto& input = w.service<engine::Input>();
    for (const auto& s : stroke.samples()) {
      while (w.clock().time + kFrame < s.time) w.frame(kFrame);
      const engine::Vec2 p = engine::StrokeFile::toScreen(s.designPixel, 720, 1280);
      if (s.kind == engine::StrokeSample::Kind::Down) input.pointerDown(p);
      else if (s.kind == engine::StrokeSample::Kind::Move) input.pointerMove(p);
      else input.pointerUp(p);
      w.frame(kFrame);
    }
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

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace bench
