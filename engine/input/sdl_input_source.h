#pragma once
// Turns SDL's mouse, touch and keyboard events into the input model's raw
// events. The window's event pump hands each input event to handle(); the
// translated events wait here and reach Input at the start of the next frame,
// like any other source's.
//
// Coordinates: SDL reports mouse positions in window units with the origin
// top-left and fingers as fractions of the window; the engine wants pixels of
// the drawable (which is larger than the window on a high-density display)
// with the origin bottom-left. The mouse is touch 0. Touch-screen fingers get
// the smallest id that is free (0 first, so a lone finger also drives the
// pointer), skipping 0 while the mouse button is held. The mouse events SDL
// makes up from touches are dropped, since the touches themselves arrive.
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/input/input_source.h"
#include "engine/input/keys.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"

namespace engine {

// A window point (origin top-left, window units) as a drawable pixel (origin bottom-left).
Vec2 windowToScreenPixel(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);
// A finger's fractions of the window (origin top-left) as a drawable pixel.
Vec2 fingerToScreenPixel(Vec2 fraction, Vec2 drawableSize);
// The engine key for an SDL key; none for keys the game does not know.
std::optional<Key> keyFromSdl(SDL_Keycode key);

class SdlInputSource : public InputSource {
 public:
  SdlInputSource(Vec2 windowSize, Vec2 drawableSize) { setGeometry(windowSize, drawableSize); }

  // The window was resized (or moved to a display of another density).
  void setGeometry(Vec2 windowSize, Vec2 drawableSize);

  // True when the event was an input event (taken, or dropped on purpose).
  bool handle(const SDL_Event& event);

  void pushEvents(Input& input, double time) override;

 private:
  struct Pending {
    bool isKey;
    Key key;
    int fingerId;
    TouchPhase phase;
    Vec2 position;
  };
  struct Finger {
    SDL_TouchID device;
    SDL_FingerID sdlId;
    int id;
  };
  void touch(int fingerId, TouchPhase phase, Vec2 position);
  int fingerIdFor(SDL_TouchID device, SDL_FingerID sdlId, bool create);

  Vec2 windowSize_{1, 1};
  Vec2 drawableSize_{1, 1};
  bool mouseHeld_ = false;
  std::vector<Finger> fingers_;
  std::vector<Pending> pending_;
};

}  // namespace engine
