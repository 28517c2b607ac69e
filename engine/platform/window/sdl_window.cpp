/*
 * Opens an SDL window with an OpenGL context and ties it to a world. open() builds the object step
 * by step, and attach() then gives the world an input source and a renderer. From there
 * pumpEvents() offers each event to the input source first and turns the remaining ones into
 * focus, close and size changes. Size and density reach the world's Screen through
 * refreshGeometry(), at attach and again when the window changes.
 */
#include "engine/platform/window/sdl_window.h"

#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "engine/platform/screen.h"
#include "engine/platform/window/window.h"
#include "engine/platform/window/window_fit.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/scene/world.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display available (") + SDL_GetError() + ")";
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!settings.invisibleDriverOk && (driver == "offscreen" || driver == "dummy")) {
    error = "no display available (SDL found only its \"" + driver + "\" video driver, which shows nothing)";
    // No SdlWindow exists yet to do this in its destructor, so the subsystem started above is shut
    // down by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here on an early return destroys w, and its destructor frees whatever was made so far.
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
#if DRAWGUARD_GL_ES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL 2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  // SDL applies these attributes when it creates the window and the context, so they have to be
  // set before both.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  int width = settings.width, height = settings.height;
  if (settings.fitToDisplay) {
    // When SDL cannot tell the usable area, the fallback size is used rather than settings.width
    // and height.
    SDL_Rect usable{};
    const WindowSize fit = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? fitPortraitWindow(usable.w, usable.h)
                                                                       : kFallbackWindowSize;
    width = fit.width;
    height = fit.height;
  }
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
  if (!w->window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("the display offers no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
#if !DRAWGUARD_GL_ES
  // epoxy reports the version as major * 10 + minor, so 3.3 reads as 33. It asks the current
  // context, which SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    error = "the display's OpenGL is older than 3.3";
    return nullptr;
  }
#endif
  // vsync_ records what the driver accepted, not what was asked for: a refused interval leaves it
  // false and swaps do not wait.
  w->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  return w;
}

// Goes in reverse order of creation. Both handles may still be null when open() gave up early, but
// the video subsystem was always started, so it is always released.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlWindow::dpi() const {
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
  // Without a usable figure, density follows from pixels per window unit: a window 540 units wide
  // with 1080 drawable pixels gives 160 * 2 = 320.
  const Vec2 win = windowSize();
  return 160.0f * (win.x > 0 ? drawableSize().x / win.x : 1.0f);
}

bool SdlWindow::minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

void SdlWindow::attach(World& world) {
  world_ = &world;
  auto source = std::make_unique<SdlInputSource>(windowSize(), drawableSize());
  // Keeps a plain pointer before ownership moves to the world's Input; refreshGeometry and
  // pumpEvents reach the source through it.
  input_ = source.get();
  world.service<Input>().addSource(std::move(source));
  world.service<Window>();
  world.service<Graphics>().setBackend(std::make_unique<GlRenderer>());
  refreshGeometry();
}

void SdlWindow::refreshGeometry() {
  if (!world_) return;
  const Vec2 drawable = drawableSize();
  Screen& screen = world_->service<Screen>();
  screen.setSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
  screen.setDpi(dpi());
  // With no safe area set, Screen answers with its full current size, so the area follows every
  // resize.
  screen.clearSafeArea();
  if (input_) input_->setGeometry(windowSize(), drawable);
}

bool SdlWindow::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // An event the input source reports as handled goes no further.
    if (input_ && input_->handle(e)) continue;
    // Before attach() there is no world to tell, yet a close is still remembered in closed_.
    Window* window = world_ ? &world_->service<Window>() : nullptr;
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        if (window) window->requestClose();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        if (window) window->setFocused(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (window) window->setFocused(true);
        break;
      case SDL_WINDOWEVENT:
        // The event queue is shared by all SDL windows of the process, so events of another window
        // are ignored.
        if (e.window.windowID != SDL_GetWindowID(window_)) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            if (window) window->requestClose();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            refreshGeometry();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (window) window->setFocused(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (window) window->setFocused(true);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // Nothing resets closed_, so once closed every later call returns false too.
  return !closed_;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
