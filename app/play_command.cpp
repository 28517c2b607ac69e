#include "play_command.h"

#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "core/stage_controller.h"
#include "engine/audio/audio.h"
#include "engine/assets/stroke_file.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/input/stroke_replay.h"
#include "engine/input/input.h"
#include "engine/platform/window/frame_loop.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/platform/window/stroke_recorder.h"
#include "engine/platform/window/window.h"
#include "engine/scene/world.h"
#include "command_support.h"
#include "engine/platform/data_folder_lock.h"
#include "level_trial.h"
#include "focus_messages.h"
#include "run_command.h"

namespace {

// Without a display the game can still be played through once, headless,
// in a throw-away data folder so that the player's progress stays as it is.
int playHeadless(const PlayOptions& options, const std::string& why) {
  const int level = options.level > 0 ? options.level : 1;
  const std::string what = options.levelFile.empty() ? "level " + std::to_string(level) : options.levelFile;
  std::fprintf(stderr, "drawguard: %s, so no game window can be shown; running %s headless instead\n", why.c_str(),
               what.c_str());
  RunOptions run;
  run.level = level;
  run.levelFile = options.levelFile;
  run.strokeFile = options.strokeFile;
  return runCommand(run);
}

void saveStroke(const engine::StrokeRecorder& recorder, engine::World& world, const std::filesystem::path& folder) {
  std::string error;
  if (auto file = recorder.save(folder, error)) {
    world.log().info("saved the last stroke to " + file->string());
    std::printf("drawguard: saved the last stroke to %s\n", file->string().c_str());
  } else {
    world.log().warning("cannot save the stroke: " + error);
    std::fprintf(stderr, "drawguard: cannot save the stroke: %s\n", error.c_str());
  }
}

// The log lines of a session: to drawguard.log in the data folder (this
// session's only), to the terminal with --verbose, and errors always there.
void sendLogToFile(engine::World& world, bool verbose, std::ofstream& file) {
  const std::filesystem::path path = world.dataDir() / "drawguard.log";
  std::error_code ec;
  std::filesystem::create_directories(world.dataDir(), ec);
  file.open(path, std::ios::trunc);
  std::printf("drawguard: data folder %s\n", world.dataDir().string().c_str());
  if (file)
    std::printf("drawguard: log file %s\n", path.string().c_str());
  else
    std::fprintf(stderr, "drawguard: cannot write the log file %s; log lines go to the terminal\n", path.string().c_str());
  std::fflush(stdout);
  world.log().echoToStderr = verbose || !file;
  world.log().addSink([&file, verbose](engine::LogLevel level, const std::string& line) {
    if (file) file << line << '\n' << std::flush;
    if (!verbose && file && level == engine::LogLevel::Error) std::fprintf(stderr, "%s\n", line.c_str());
  });
}

}  // namespace

int playCommand(const PlayOptions& options) {
  int width = 0, height = 0;
  if (!options.size.empty() && !parseScreenSize(options.size, width, height))
    return usageFault("play", fmt::format("--size must look like 540x960 (got \"{}\")", options.size));
  if (options.level < 0) return usageFault("play", fmt::format("--level must be 1 or more (got {})", options.level));
  if (!options.dataDir.empty())
    if (auto problem = dataDirProblem(options.dataDir)) return usageFault("play", *problem);
  // The level controller would quietly play its last level instead.
  const std::filesystem::path levelFile =
      engine::WorldConfig{}.assetRoot / "Level" / ("Level " + std::to_string(options.level) + ".json");
  if (options.level > 0 && !std::filesystem::exists(levelFile))
    return usageFault("play", fmt::format("--level {}: there is no such level ({} is missing)", options.level,
                                          levelFile.string()));

  std::optional<engine::StrokeFile> stroke;
  if (const int fault = readStrokeOption(options.strokeFile, stroke)) return fault;

  std::string error;
  engine::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.fitToDisplay = options.size.empty();
  auto window = engine::SdlWindow::open(settings, error);
  if (!window) return playHeadless(options, error);

  // A level file's wins and losses go to a folder of their own, never to the
  // shipped levels' progress in the player's data folder.
  std::optional<ScratchFolder> scratch;
  if (!options.levelFile.empty() && options.dataDir.empty()) scratch.emplace("drawguard-play");
  engine::WorldConfig config;
  config.dataDir = scratch ? scratch->path() : std::filesystem::path(options.dataDir);
  // A throw-away folder is no installation: each play would log in a new device.
  config.offline = scratch.has_value();
  std::ofstream logFile;  // outlives the world, whose last lines it takes
  engine::World world(config);
  sendLogToFile(world, options.verbose, logFile);
  try {
    window->attach(world);
  } catch (const std::runtime_error& e) {
    return playHeadless(options, e.what());
  }
  const engine::DataFolderLock folderLock(world.dataDir());
  if (!folderLock.held()) return failure(folderLock.error());
  std::string audioError;
  if (auto audio = engine::SdlMixerBackend::open(audioError, &world.log()))
    world.service<engine::Audio>().setBackend(std::move(audio));
  else
    world.log().info("sound is off: " + audioError);

  if (!options.levelFile.empty()) world.service<LevelFile>().path = options.levelFile;
  std::optional<LevelTrial> trial;
  if (options.level > 0) trial.emplace(world, options.level);
  if (!world.loadSceneNow(options.scene)) {
    for (const auto& e : world.assetErrors()) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
    return 2;
  }

  sendFocusMessagesToAds(world);
  auto& input = world.service<engine::Input>();
  // Placed on the screen through the camera as each point is due, as in `run`.
  if (stroke) input.addSource(engine::strokeReplayInput(*stroke, world));
  auto& windowState = world.service<engine::Window>();
  engine::StrokeRecorder recorder;
  recorder.update(world);
  // A level file's data folder goes when the game ends: its strokes go beside the file.
  const std::filesystem::path strokeFolder =
      scratch ? std::filesystem::absolute(options.levelFile).parent_path() : world.dataDir();

  engine::runFrameLoop(*window, [&](double delta) {
    if (!window->pumpEvents()) return false;
    world.frame(static_cast<float>(delta));
    recorder.update(world);
    if (input.keyDown(engine::Key::F5)) saveStroke(recorder, world, strokeFolder);
    return !windowState.closeRequested();
  });
  return 0;
}
