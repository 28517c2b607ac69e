#include "play_command.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/input/input.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/platform/window/stroke_recorder.h"
#include "engine/platform/window/window.h"
#include "engine/scene/world.h"
#include "command_support.h"
#include "level_trial.h"
#include "run_command.h"

namespace {

constexpr double kMaxFrameDelta = 1.0 / 15.0;  // a stall (dragging the window, a breakpoint) is not a leap
constexpr double kTargetFrame = 1.0 / 60.0;

// A phone's native side tells the ads bridge when the game goes to the
// background and comes back, and asks for an app-open ad on the way back;
// the window's focus plays that part here, through the same message channel.
void sendFocusMessagesToAds(engine::World& world) {
  constexpr const char* kAdsBridge = "MyAdsHelperBridge";
  auto& window = world.service<engine::Window>();
  auto channel = world.service<engine::NativeHost>().channel();
  window.onFocusLost([channel] { channel->send(kAdsBridge, "gameIsResignActive", ""); });
  window.onFocusGained([channel] {
    channel->send(kAdsBridge, "gameIsBecomeActive", "");
    channel->send(kAdsBridge, "showOpenAds", "");
  });
}

// Without a display the game can still be played through once, headless,
// in a throw-away data folder so that the player's progress stays as it is.
int playHeadless(const PlayOptions& options, const std::string& why) {
  const int level = options.level > 0 ? options.level : 1;
  std::fprintf(stderr, "drawguard: %s, so no game window can be shown; running level %d headless instead\n",
               why.c_str(), level);
  RunOptions run;
  run.level = level;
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

  std::optional<LevelTrial> trial;
  if (options.level > 0) trial.emplace(world, options.level);
  if (!world.loadSceneNow(options.scene)) {
    for (const auto& e : world.assetErrors()) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
    return 2;
  }

  sendFocusMessagesToAds(world);
  auto& input = world.service<engine::Input>();
  auto& windowState = world.service<engine::Window>();
  engine::StrokeRecorder recorder;
  recorder.update(world);

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double delta = kTargetFrame;
  while (window->pumpEvents()) {
    world.frame(static_cast<float>(delta));
    recorder.update(world);
    if (input.keyDown(engine::Key::F5)) saveStroke(recorder, world);
    if (windowState.closeRequested()) break;
    window->swap();

    // Hold about 60 frames a second when the swap does not wait for the display.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
    const double idle = (window->minimized() ? 0.1 : kTargetFrame) - spent;
    if (idle > 0.001) SDL_Delay(static_cast<Uint32>(idle * 1000));
    const Uint64 now = SDL_GetPerformanceCounter();
    delta = std::clamp(static_cast<double>(now - last) / frequency, 0.0001, kMaxFrameDelta);
    last = now;
  }
  return 0;
}
