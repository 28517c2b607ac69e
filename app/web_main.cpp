// drawguard in the browser: the page's entry point. The page (shell.html)
// gives the game the whole screen; storage.js has loaded the stored data into
// /data before this runs and saves it back after every write. The URL may ask
// for a level: drawguard.html?level=3 (as `drawguard play --level 3`).
//
// ?server=URL names the maker's log server (as --server-url on the desktop).
//
// drawguard.html?bench=49 is the frame benchmark (bench/web): the level's
// solution replayed as touch 0 over 600 frames of 1/60 s each; the page is
// told "bench {...}" with the median and worst time of a frame's work.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/fields.h"
#include "engine/assets/stroke_file.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/platform/screen.h"
#include "engine/platform/window/frame_loop.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/platform/window/stroke_recorder.h"
#include "engine/platform/window/window.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "core/attempt_outcome.h"
#include "sdk/base/level_store_keys.h"
#include "sdk/services/api_manager.h"
#include "focus_messages.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kScene = "Game";

// The page's size in CSS pixels; SDL makes the canvas that size times the
// device pixel ratio.
EM_JS(int, pageWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, pageHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });

// A level number from the page's URL (?level=, ?bench=), 0 when absent or
// not a level number.
EM_JS(int, levelFromUrl, (const char* name), {
  var level = parseInt(new URLSearchParams(window.location.search).get(UTF8ToString(name)), 10);
  return level > 0 && level < 100000 ? level : 0;
});

// The ?server= of the page's URL, "" when absent. The caller frees it.
EM_JS(char*, serverFromUrl, (), {
  var url = new URLSearchParams(window.location.search).get("server") || "";
  var size = lengthBytesUTF8(url) + 1;
  var text = _malloc(size);
  stringToUTF8(url, text, size);
  return text;
});

// The notch and rounded corners: the CSS safe-area insets, in CSS pixels
// (side 0 top, 1 right, 2 bottom, 3 left).
EM_JS(double, safeInset, (int side), { return Module.safeAreaInset ? Module.safeAreaInset(side) : 0; });

EM_JS(void, tellPage, (const char* what), {
  if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(what));
});

EM_JS(void, tellPageLogLine, (const char* line), {
  if (Module.onLogLine) Module.onLogLine(UTF8ToString(line));
});

// What the frames use; it lives as long as the page.
struct WebGame {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::World> world;
  long frames = 0;
  std::string status;
  // The benchmark's frame times in milliseconds, when it runs.
  bool bench = false;
  std::vector<double> benchMs;
};

constexpr int kBenchFrames = 600;

// Plays the level's solution as touch 0, as the desktop's window benchmark
// does. Throws engine::AssetError when the level has no readable solution.
void startBench(engine::World& world, int level) {
  const auto stroke = engine::loadStrokeFile(std::filesystem::path(DRAWGUARD_ASSET_DIR) /
                                             ("solutions/Level " + std::to_string(level) + ".json"));
  world.service<engine::Input>().addSource(engine::strokeReplayInput(stroke, world, world.clock().time));
}

void reportBench(const std::vector<double>& ms) {
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const double worstAfterFirst = *std::max_element(ms.begin() + 1, ms.end());
  tellPage(fmt::format(R"(bench {{"frames":{},"medianMs":{:.3f},"worstAfterFirstMs":{:.3f},"firstMs":{:.3f}}})",
                       ms.size(), sorted[sorted.size() / 2], worstAfterFirst, ms.front())
               .c_str());
}

WebGame* theGame = nullptr;

// The safe area in drawable pixels, origin bottom-left.
void applySafeArea(engine::SdlWindow& window, engine::Screen& screen) {
  const engine::Vec2 win = window.windowSize();
  const float scale = win.x > 0 ? window.drawableSize().x / win.x : 1.0f;
  const float top = static_cast<float>(safeInset(0)) * scale, right = static_cast<float>(safeInset(1)) * scale;
  const float bottom = static_cast<float>(safeInset(2)) * scale, left = static_cast<float>(safeInset(3)) * scale;
  if (top + right + bottom + left <= 0) {
    screen.clearSafeArea();
    return;
  }
  const float width = static_cast<float>(screen.width()), height = static_cast<float>(screen.height());
  screen.setSafeArea({left, bottom, std::max(1.0f, width - left - right), std::max(1.0f, height - top - bottom)});
}

// A phone sends the game to the background by hiding its page (another app,
// the home screen, a locked screen) without always taking the window's focus
// (which SDL reports): both count as focus for the Window service, whose
// listeners send the native messages. A repeated state tells nobody.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!theGame || !theGame->world) return EM_FALSE;
  engine::World& world = *theGame->world;
  world.service<engine::Window>().setFocused(!e->hidden);
  return EM_FALSE;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "drawguard: %s\n", why.c_str());
  tellPage(("error " + why).c_str());
  return 1;
}

}  // namespace

// For the page and its tests: the frame count, the attempt's outcome and the
// stored level, coins and losses, and the screen's safe area, as one JSON object.
// Where a point of a stroke file in world units (version 2) lies on the page
// now, as fractions of its width and height from the top left: "[fx,fy]", or
// "null" while no camera shows it. Tests draw stored strokes through it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* drawguard_stroke_point(float x, float y) {
  static std::string answer;
  answer = "null";
  if (!theGame || !theGame->world) return answer.c_str();
  engine::World& world = *theGame->world;
  const auto& screen = world.service<engine::Screen>();
  engine::StrokeFile inWorldUnits;
  if (auto pixel = inWorldUnits.toScreen({x, y}, world))
    answer = fmt::format("[{:.5f},{:.5f}]", pixel->x / static_cast<float>(screen.width()),
                         1.0f - pixel->y / static_cast<float>(screen.height()));
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* drawguard_status() {
  if (!theGame || !theGame->world) return "{}";
  engine::World& world = *theGame->world;
  const auto& outcome = world.service<AttemptOutcome>();
  auto& stored = world.service<engine::Settings>();
  const engine::PixelRect safe = world.service<engine::Screen>().safeArea();
  theGame->status = fmt::format(R"({{"frames":{},"result":"{}","level":{},"coin":{},"loseCount":{},"persistent":{},"safeArea":[{},{},{},{}]}})",
                                theGame->frames, AttemptOutcome::name(outcome.result()),
                                stored.getInt(level_store::kLevel, 1), stored.getInt(level_store::kCoin, -1),
                                stored.getInt(level_store::kLoseCount, 0),
                                stored.persistent() ? "true" : "false", safe.x, safe.y, safe.width, safe.height);
  return theGame->status.c_str();
}

int main() {
  if (char* server = serverFromUrl()) {
    if (*server) Myapi::ApiManager::setServerUrl(server);
    std::free(server);
  }
  auto* game = theGame = new WebGame();
  engine::WindowSettings settings;
  settings.width = pageWidth();
  settings.height = pageHeight();
  settings.vsync = false;  // the browser paces the frames
  std::string error;
  game->window = engine::SdlWindow::open(settings, error);
  if (!game->window) return fail(error);

  engine::WorldConfig config;
  config.dataDir = kDataDir;
  game->world = std::make_unique<engine::World>(config);
  engine::World& world = *game->world;
  world.log().echoToStderr = true;
  world.log().addSink([](engine::LogLevel, const std::string& line) { tellPageLogLine(line.c_str()); });
  game->window->attach(world);
  std::string audioError;
  if (auto audio = engine::SdlMixerBackend::open(audioError, &world.log()))
    world.service<engine::Audio>().setBackend(std::move(audio));
  else
    world.log().info("sound is off: " + audioError);

  const int benchLevel = levelFromUrl("bench");
  game->bench = benchLevel > 0;
  if (const int level = game->bench ? benchLevel : levelFromUrl("level"); level > 0) {
    auto& stored = world.service<engine::Settings>();
    level_store::putLevel(stored, level);
  }
  if (!world.loadSceneNow(kScene)) {
    std::string all;
    for (const auto& e : world.assetErrors()) all += e + "; ";
    return fail("the game's assets do not load: " + all);
  }
  sendFocusMessagesToAds(world);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  auto& windowState = world.service<engine::Window>();
  windowState.onFocusLost([&world] { world.log().info("web: the game went to the background"); });
  windowState.onFocusGained([&world] { world.log().info("web: the game is in front again"); });
  if (game->bench) {
    try {
      startBench(world, benchLevel);
    } catch (const engine::AssetError& e) {
      return fail(std::string("no benchmark for this level: ") + e.what());
    }
  }

  engine::runFrameLoop(*game->window, [game](double delta) {
    if (!game->window->pumpEvents()) return false;
    engine::World& w = *game->world;
    applySafeArea(*game->window, w.service<engine::Screen>());
    if (!game->bench) {
      w.frame(static_cast<float>(delta));
      if (++game->frames == 1) tellPage("first-frame");
      return !w.service<engine::Window>().closeRequested();
    }
    const double start = emscripten_get_now();
    w.frame(static_cast<float>(engine::kTargetFrame));
    game->benchMs.push_back(emscripten_get_now() - start);
    if (++game->frames == 1) tellPage("first-frame");
    if (game->frames == kBenchFrames) {
      reportBench(game->benchMs);
      return false;
    }
    return !w.service<engine::Window>().closeRequested();
  });
  return 0;
}
