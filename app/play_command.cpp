#include "play_command.h"

#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/input/input.h"
#include "engine/platform/window/frame_loop.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/platform/window/stroke_recorder.h"
#include "engine/platform/window/window.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "focus_messages.h"
#include "run_command.h"

namespace {

int usageFault(const std::string& message) {
  std::fprintf(stderr, "drawguard: %s\n", message.c_str());
  return 2;
}

// Without a display the game can still be played through once, headless.
int playHeadless(const PlayOptions& options, const std::string& why) {
  const int level = options.level > 0 ? options.level : 1;
  std::fprintf(stderr, "drawguard: %s, so no game window can be shown; running level %d headless instead\n",
               why.c_str(), level);
  RunOptions run;
  run.level = level;
  run.dataDir = options.dataDir;
  return runCommand(run);
}

void saveStroke(const engine::StrokeRecorder& recorder, engine::World& world) {
  std::string error;
  if (auto file = recorder.save(world.dataDir(), error))
    world.log().info("saved the last stroke to " + file->string());
  else
    world.log().warning("cannot save the stroke: " + error);
}

}  // namespace

int playCommand(const PlayOptions& options) {
  int width = 0, height = 0;
  if (!parseScreenSize(options.size, width, height))
    return usageFault(fmt::format("--size must look like 540x960 (got \"{}\")", options.size));
  if (options.level < 0) return usageFault(fmt::format("--level must be 1 or more (got {})", options.level));

  std::string error;
  engine::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  auto window = engine::SdlWindow::open(settings, error);
  if (!window) return playHeadless(options, error);

  engine::WorldConfig config;
  config.dataDir = options.dataDir;
  engine::World world(config);
  world.log().echoToStderr = true;
  try {
    window->attach(world);
  } catch (const std::runtime_error& e) {
    return playHeadless(options, e.what());
  }
  std::string audioError;
  if (auto audio = engine::SdlMixerBackend::open(audioError, &world.log()))
    world.service<engine::Audio>().setBackend(std::move(audio));
  else
    world.log().info("sound is off: " + audioError);

  if (options.level > 0) {
    auto& stored = world.service<engine::Settings>();
    stored.setInt("game_res_level", options.level);
    stored.setInt("LevelTextUi", options.level);
  }
  if (!world.loadSceneNow(options.scene)) {
    for (const auto& e : world.assetErrors()) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
    return 2;
  }

  sendFocusMessagesToAds(world);
  auto& input = world.service<engine::Input>();
  auto& windowState = world.service<engine::Window>();
  engine::StrokeRecorder recorder;
  recorder.update(world);

  engine::runFrameLoop(*window, [&](double delta) {
    if (!window->pumpEvents()) return false;
    world.frame(static_cast<float>(delta));
    recorder.update(world);
    if (input.keyDown(engine::Key::F5)) saveStroke(recorder, world);
    return !windowState.closeRequested();
  });
  return 0;
}
