#include "harness/attempt_runner.h"

#include <fmt/format.h>

#include "core/stage_controller.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "harness/run_state.h"

std::string AttemptReport::line(int level) const { return line("level=" + std::to_string(level)); }

std::string AttemptReport::line(const std::string& what) const {
  return fmt::format("result: {} {} time={:.2f} cause={}", AttemptOutcome::name(result), what, time, cause);
}

engine::StrokeFile farStroke() {
  engine::StrokeFile s;
  s.interval = 0.04;
  for (int i = 0; i <= 8; ++i) s.points.push_back({30.0f + 10.0f * static_cast<float>(i), 170.0f});
  return s;
}

namespace {

// Pushes the stroke's samples into the input service frame by frame.
class StrokeReplay {
 public:
  StrokeReplay(const engine::StrokeFile& stroke, float w, float h) : samples_(stroke.samples()), w_(w), h_(h) {}

  // Delivers every sample due by `time` (the game time of the coming frame).
  void feed(engine::Input& input, double time) {
    while (next_ < samples_.size() && samples_[next_].time <= time + 1e-9) {
      const auto& s = samples_[next_++];
      engine::Vec2 p = engine::StrokeFile::toScreen(s.designPixel, w_, h_);
      switch (s.kind) {
        case engine::StrokeSample::Kind::Down: input.pointerDown(p); break;
        case engine::StrokeSample::Kind::Move: input.pointerMove(p); break;
        case engine::StrokeSample::Kind::Up: input.pointerUp(p); break;
      }
    }
  }

 private:
  std::vector<engine::StrokeSample> samples_;
  size_t next_ = 0;
  float w_, h_;
};

}  // namespace

AttemptReport runAttempt(const AttemptSetup& setup) {
  resetRunState();
  AttemptReport report;
  engine::WorldConfig config;
  if (!setup.assetRoot.empty()) config.assetRoot = setup.assetRoot;
  config.dataDir = setup.dataDir;
  config.seed = 1;
  engine::World world(config);
  if (setup.logSink) world.log().addSink(setup.logSink);

  world.service<engine::Screen>().setSize(setup.screenWidth, setup.screenHeight);
  // The level controller plays the stored level: put the asked one there.
  // A level file stores no level number: it leaves the shipped levels' progress alone.
  auto& settings = world.service<engine::Settings>();
  // The attempt's settings are thrown away with its folder: one commit at the
  // end instead of one per write (the scene's setup alone writes dozens).
  engine::Settings::Batch batch(settings);
  if (setup.levelFile.empty()) {
    settings.setInt("game_res_level", setup.level);
    settings.setInt("LevelTextUi", setup.level);
  } else {
    world.service<LevelFile>().path = setup.levelFile;
  }
  const bool levelLoads = setup.levelFile.empty() ? world.loadAsset("Level/Level " + std::to_string(setup.level)) != nullptr
                                                  : world.service<LevelFile>().load() != nullptr;
  if (!levelLoads || !world.loadSceneNow("Game")) {
    report.assetErrors = world.assetErrors();
    return report;
  }

  auto& input = world.service<engine::Input>();
  auto& outcome = world.service<AttemptOutcome>();
  std::optional<StrokeReplay> replay;
  if (setup.stroke) replay.emplace(*setup.stroke, static_cast<float>(setup.screenWidth), static_cast<float>(setup.screenHeight));

  std::optional<AttemptResult> seen;
  double lingerEnd = 0;
  while (true) {
    const double now = world.clock().time;
    if (!seen && outcome.result() != AttemptResult::None) {
      seen = outcome.result();
      report.result = outcome.result();
      report.cause = outcome.cause();
      report.time = outcome.time();
      lingerEnd = now + setup.lingerSeconds;
    }
    if (seen ? now >= lingerEnd - 1e-9 : now >= setup.maxSeconds - 1e-9) break;
    if (replay) replay->feed(input, now + setup.frameTime);
    world.frame(setup.frameTime);
    if (!world.assetErrors().empty()) {
      report.assetErrors = world.assetErrors();
      return report;
    }
  }
  if (!seen) report.time = world.clock().time;
  report.simulatedSeconds = world.clock().time;
  return report;
}
