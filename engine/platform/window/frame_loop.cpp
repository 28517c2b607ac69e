#include "engine/platform/window/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/platform/window/sdl_window.h"

namespace engine {

namespace {

// Seconds between two readings of SDL's counter, within the loop's bounds.
double clampedDelta(Uint64 from, Uint64 to) {
  const double seconds = static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
  return std::clamp(seconds, 0.0001, kMaxFrameDelta);
}

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
  SdlWindow* window;
  std::function<bool(double)> frame;
  Uint64 last = 0;
};

void browserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  const Uint64 now = SDL_GetPerformanceCounter();
  const double delta = loop->last ? clampedDelta(loop->last, now) : kTargetFrame;
  loop->last = now;
  if (!loop->frame(delta)) {
    emscripten_cancel_main_loop();
    return;
  }
  loop->window->swap();  // the browser presents the canvas when the frame returns
}

}  // namespace

void runFrameLoop(SdlWindow& window, std::function<bool(double delta)> frame) {
  // Lives as long as the page: the loop may run until the tab is closed.
  auto* loop = new BrowserLoop{&window, std::move(frame)};
  emscripten_set_main_loop_arg(browserFrame, loop, 0, 1);
}

#else

void runFrameLoop(SdlWindow& window, std::function<bool(double delta)> frame) {
  Uint64 last = SDL_GetPerformanceCounter();
  double delta = kTargetFrame;
  while (frame(delta)) {
    window.swap();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double idle = (window.minimized() ? 0.1 : kTargetFrame) - spent;
    if (idle > 0.001) SDL_Delay(static_cast<Uint32>(idle * 1000));
    const Uint64 now = SDL_GetPerformanceCounter();
    delta = clampedDelta(last, now);
    last = now;
  }
}

#endif

}  // namespace engine
