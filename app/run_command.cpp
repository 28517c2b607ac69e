#include "run_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "core/attempt_outcome.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A temporary data folder removed when the run ends.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / fmt::format("drawguard-run-{:x}{:x}", rd(), rd());
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

int failWithAssetErrors(const engine::World& world) {
  for (const auto& e : world.assetErrors()) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
  return 2;
}

}  // namespace

int runAttempt(const RunOptions& options) {
  if (options.level < 1) {
    std::fprintf(stderr, "drawguard: --level must be 1 or more (got %d)\n", options.level);
    return 2;
  }
  if (options.maxSeconds <= 0) {
    std::fprintf(stderr, "drawguard: --max-seconds must be above 0\n");
    return 2;
  }
  std::ofstream logOut;
  if (!options.logFile.empty()) {
    logOut.open(options.logFile, std::ios::trunc);
    if (!logOut) {
      std::fprintf(stderr, "drawguard: cannot write the log file %s\n", options.logFile.c_str());
      return 2;
    }
  }

  std::optional<ScratchFolder> scratch;
  if (options.dataDir.empty()) scratch.emplace();
  engine::WorldConfig config;
  config.dataDir = options.dataDir.empty() ? scratch->path : std::filesystem::path(options.dataDir);
  config.seed = 1;  // the same inputs give the same run
  engine::World world(config);
  if (logOut) {
    world.log().addSink([&logOut](engine::LogLevel, const std::string& line) { logOut << line << '\n'; });
  }

  // The level controller loads the stored level: put the asked one there.
  auto& settings = world.service<engine::Settings>();
  settings.setInt("game_res_level", options.level);
  settings.setInt("LevelTextUi", options.level);

  if (!world.loadAsset("Level/Level " + std::to_string(options.level))) return failWithAssetErrors(world);
  if (!world.loadSceneNow("Game")) return failWithAssetErrors(world);

  auto& outcome = world.service<AttemptOutcome>();
  const double end = options.maxSeconds;
  while (world.clock().time < end - 1e-9 && outcome.result() == AttemptResult::None) {
    world.frame(kFrame);
    if (!world.assetErrors().empty()) return failWithAssetErrors(world);
  }
  double time = outcome.result() == AttemptResult::None ? world.clock().time : outcome.time();
  std::printf("result: %s level=%d time=%.2f\n", AttemptOutcome::name(outcome.result()), options.level, time);
  return 0;
}
