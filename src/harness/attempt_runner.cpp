#include "harness/attempt_runner.h"

#include <optional>

#include <fmt/format.h>

#include "core/stage_controller.h"
#include "engine/assets/asset_db.h"
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/memory/scratch_heap.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "harness/run_state.h"
#include "sdk/base/level_store_keys.h"

std::string AttemptReport::line(int level) const { return line("level=" + std::to_string(level)); }

std::string AttemptReport::line(const std::string& what) const {
  return fmt::format("result: {} {} time={:.2f} cause={}", AttemptOutcome::name(result), what, time, cause);
}

engine::StrokeFile farStroke() {
  engine::StrokeFile s;
  s.version = engine::StrokeFile::kDesignPixels;
  s.interval = 0.04;
  for (int i = 0; i <= 8; ++i) s.points.push_back({30.0f + 10.0f * static_cast<float>(i), 170.0f});
  return s;
}

AttemptReport runAttempt(const AttemptSetup& setup) {
  // Nearly all an attempt allocates goes with its world: a heap that only
  // bumps and counts serves it (and outlives the world, declared first).
  engine::ScratchHeap::Scope heap;
  resetRunState();
  // Attempt after attempt loads the same scene and level: copy them.
  engine::AssetDb::copyRepeatedLoads(true);
  AttemptReport report;
  engine::WorldConfig config;
  if (!setup.assetRoot.empty()) config.assetRoot = setup.assetRoot;
  config.dataDir = setup.dataDir;
  // A scratch folder's settings stay in memory: the scene's setup alone
  // writes dozens, and nothing reads them after the attempt. A kept folder
  // (`run --data-dir`) commits each write, so a run ended early loses nothing.
  config.scratchData = setup.scratchDataDir;
  config.seed = 1;
  // A throw-away folder is nobody's installation: its logins and events would
  // count a player who does not exist (a check of every level makes hundreds).
  config.offline = setup.scratchDataDir;
  engine::World world(config);
  if (setup.logSink) world.log().addSink(setup.logSink);

  world.service<engine::Screen>().setSize(setup.screenWidth, setup.screenHeight);
  // The level controller plays the stored level: put the asked one there.
  // A level file stores no level number: it leaves the shipped levels' progress alone.
  if (setup.levelFile.empty()) {
    level_store::putLevel(world.service<engine::Settings>(), setup.level);
  } else {
    world.service<LevelFile>().path = setup.levelFile;
  }
  const bool levelLoads = setup.levelFile.empty() ? world.loadAsset("Level/Level " + std::to_string(setup.level)) != nullptr
                                                  : world.service<LevelFile>().load() != nullptr;
  if (!levelLoads || !world.loadSceneNow("Game")) {
    report.assetErrors = world.assetErrors();
    return report;
  }

  auto& outcome = world.service<AttemptOutcome>();
  // Placed on the screen through the camera as each point is due, so that a
  // stroke replays the same on any screen size.
  if (setup.stroke) world.service<engine::Input>().addSource(engine::strokeReplayInput(*setup.stroke, world));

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
    world.frame(setup.frameTime);
    if (!world.assetErrors().empty()) {
      report.assetErrors = world.assetErrors();
      return report;
    }
    if (setup.afterFrame) setup.afterFrame(world);
  }
  if (!seen) report.time = world.clock().time;
  report.simulatedSeconds = world.clock().time;
  return report;
}
