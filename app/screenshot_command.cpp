#include "screenshot_command.h"

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "command_support.h"
#include "engine/assets/fields.h"
#include "engine/assets/stroke_file.h"
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/platform/png_writer.h"
#include "engine/platform/screen.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/render/gl/gl_offscreen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "sdk/base/level_store_keys.h"
#include "signal_exit.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Ten minutes of game time, about a minute of work: far past any level's end.
constexpr double kMaxAt = 600;
constexpr int kContextWindowSide = 16;

// Writes the picture under a temporary name and renames it into place, both
// while a signal waits, so that `out` is either the whole PNG or untouched.
bool writeWholePng(const std::filesystem::path& out, const engine::RgbaImage& image, std::string& error) {
  std::lock_guard<std::mutex> whole(signal_exit::wholeWork());
  std::filesystem::path partial = out;
  partial += ".partial";
  std::error_code ec;
  if (!engine::writePng(partial.string(), image, &error)) {
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::filesystem::rename(partial, out, ec);
  if (ec) {
    error = "cannot write " + out.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

// The level played in a hidden window up to the moment asked for, and the
// picture drawn then; `status` is the command's exit status when it fails.
struct Shot {
  int status = 0;
  engine::RgbaImage image;
  double at = 0;
  static Shot failed(int status) { return Shot{status, {}, 0}; }
};

Shot drawShot(const ScreenshotOptions& options, int width, int height, const std::optional<engine::StrokeFile>& stroke) {
  std::string error;
  // The picture is drawn into an off-screen target of its own size; the
  // hidden window only carries the OpenGL context, so it is kept tiny and
  // its driver holds no second full-size set of buffers.
  engine::WindowSettings settings;
  settings.width = kContextWindowSide;
  settings.height = kContextWindowSide;
  settings.resizable = false;
  settings.hidden = true;
  settings.vsync = false;
  settings.invisibleDriverOk = true;  // the picture is read back, never shown
  auto window = engine::SdlWindow::open(settings, error);
  if (!window) return Shot::failed(failure(error + "; a screenshot needs a display or an OpenGL that draws without one (try xvfb-run drawguard screenshot ...)"));

  std::optional<ScratchFolder> scratch;
  if (options.dataDir.empty()) scratch.emplace("shot");
  engine::WorldConfig config;
  config.dataDir = options.dataDir.empty() ? scratch->path() : std::filesystem::path(options.dataDir);
  config.seed = 1;
  config.offline = scratch.has_value();  // a throw-away folder is nobody's installation
  engine::World world(config);
  std::optional<engine::GlOffscreenTarget> target;
  try {
    window->attach(world);
    auto& screen = world.service<engine::Screen>();
    screen.setSize(width, height);
    target.emplace(width, height);
  } catch (const std::runtime_error& e) {
    return Shot::failed(failure(e.what()));
  }
  target->bind();

  auto& stored = world.service<engine::Settings>();
  level_store::putLevel(stored, options.level);
  if (!world.loadAsset("Level/Level " + std::to_string(options.level)) || !world.loadSceneNow("Game")) {
    for (const auto& e : world.assetErrors()) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
    return Shot::failed(2);
  }
  if (stroke) world.service<engine::Input>().addSource(engine::strokeReplayInput(*stroke, world));

  // At least one frame, so that something has been drawn.
  do {
    world.frame(kFrameTime);
    target->finishFrame();
  } while (world.clock().time < options.at - 1e-9);
  if (!world.assetErrors().empty()) {
    for (const auto& e : world.assetErrors()) std::fprintf(stderr, "drawguard: %s\n", e.c_str());
    return Shot::failed(2);
  }

  // Memory the frames freed goes back to the system before the picture's
  // buffer is taken, so that reading it back raises no new peak.
  malloc_trim(0);
  return {0, engine::readFramebuffer(target->width(), target->height()), world.clock().time};
}

}  // namespace

int screenshotCommand(const ScreenshotOptions& options) {
  if (options.level < 1) return usageFault("screenshot", fmt::format("--level must be 1 or more (got {})", options.level));
  if (options.out.empty()) return usageFault("screenshot", "--out FILE.png is required");
  if (!(options.at >= 0 && options.at <= kMaxAt))
    return usageFault("screenshot", fmt::format("--at must be 0 to {:.0f} game seconds (got {})", kMaxAt, options.at));
  int width = 0, height = 0;
  if (!parseScreenSize(options.size, width, height))
    return usageFault("screenshot", fmt::format("--size must look like 540x960 (got \"{}\")", options.size));
  std::optional<engine::StrokeFile> stroke;
  if (const int fault = readStrokeOption(options.strokeFile, stroke)) return fault;

  if (!options.dataDir.empty())
    if (auto problem = dataDirProblem(options.dataDir)) return usageFault("screenshot", *problem);

  const Shot shot = drawShot(options, width, height, stroke);
  if (shot.status != 0) return shot.status;
  // The window, its driver's buffers and the world are gone by now: the
  // picture is encoded beside nothing but itself.
  std::string error;
  if (!writeWholePng(options.out, shot.image, error)) return failure(error);
  std::printf("wrote %s (%dx%d, level %d at %.2f s)\n", options.out.c_str(), shot.image.width, shot.image.height,
              options.level, shot.at);
  return 0;
}
