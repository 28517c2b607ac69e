#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, its
// event pump, and the glue that hands it to a world (screen size, focus,
// close, input, drawing).
//
// Lifetime: open the window first and destroy the attached world before the
// window; the world's renderer holds objects of the window's OpenGL context.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/math/math.h"

namespace engine {

class World;
class SdlInputSource;

struct WindowSettings {
  int width = 540;  // window units; portrait by default
  int height = 960;
  // Ignore width and height: open at the largest 9:16 size that fits the
  // display's usable area (window_fit.h).
  bool fitToDisplay = false;
  std::string title = "drawguard";
  bool hidden = false;  // for off-screen work (screenshots)
  bool resizable = true;
  bool vsync = true;
  // SDL falls back to video drivers that show nothing ("offscreen", "dummy")
  // when there is no display. Good enough for a picture that is read back;
  // for playing, such a "window" counts as no display.
  bool invisibleDriverOk = false;
};

class SdlWindow {
 public:
  // Null when there is no display or it offers no OpenGL 3.3 core context;
  // `error` then says why, in words for a person.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Gives `world` this window: its Screen follows the drawable size and
  // density (safe area: all of it), its Window service hears of focus and
  // close, its Input gets this window's events, and its Graphics draws here
  // with the OpenGL renderer. One world at a time.
  void attach(World& world);

  // Takes every waiting event: input goes to the attached world's Input,
  // window events are handled here. False once the window has been closed.
  bool pumpEvents();
  bool closed() const { return closed_; }
  bool minimized() const;

  void swap();
  bool vsync() const { return vsync_; }

  Vec2 windowSize() const;
  Vec2 drawableSize() const;
  // SDL's figure for the display when it has one, else 160 per density step.
  float dpi() const;

  SDL_Window* handle() const { return window_; }

 private:
  SdlWindow() = default;
  void refreshGeometry();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  bool closed_ = false;
  World* world_ = nullptr;
  SdlInputSource* input_ = nullptr;  // owned by the world's Input
};

}  // namespace engine
