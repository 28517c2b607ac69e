/*
 * Translates SDL events as they arrive and queues them until Input asks for them. handle()
 * converts positions with the geometry set at that moment, so setGeometry() must come before the
 * events that depend on it. The held-button flag and the finger table carry state from one event
 * to the next: they decide which touch id an event gets and whether it is queued at all.
 * pushEvents() then hands the queue over in arrival order.
 */
#include "engine/input/sdl_input_source.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

// Scales to drawable pixels, then flips y. In an 800x600 window with a 1600x1200 drawable, (100,
// 50) becomes (200, 1100). The lower bound of 1 keeps an empty window from dividing by zero.
Vec2 windowToScreenPixel(Vec2 p, Vec2 windowSize, Vec2 drawableSize) {
  const Vec2 scale = drawableSize / glm::max(windowSize, Vec2(1, 1));
  return {p.x * scale.x, drawableSize.y - p.y * scale.y};
}

Vec2 fingerToScreenPixel(Vec2 fraction, Vec2 drawableSize) {
  return {fraction.x * drawableSize.x, (1 - fraction.y) * drawableSize.y};
}

std::optional<Key> keyFromSdl(SDL_Keycode key) {
  // SDL's codes for letters and digits are their ASCII characters, so the cast loses nothing.
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return keyOf(static_cast<char>(key));
  // Both enums number F1 to F12 consecutively, so the offset carries over: F3 is 0x100 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    default: return std::nullopt;
  }
}

void SdlInputSource::setGeometry(Vec2 windowSize, Vec2 drawableSize) {
  windowSize_ = glm::max(windowSize, Vec2(1, 1));
  drawableSize_ = glm::max(drawableSize, Vec2(1, 1));
}

void SdlInputSource::touch(int fingerId, TouchPhase phase, Vec2 position) {
  pending_.push_back({false, Key::None, fingerId, phase, position});
}

int SdlInputSource::fingerIdFor(SDL_TouchID device, SDL_FingerID sdlId, bool create) {
  for (const Finger& f : fingers_)
    if (f.device == device && f.sdlId == sdlId) return f.id;
  // Only a finger going down may claim an id; a move or lift of an unknown finger gets -1 and is
  // dropped by handle().
  if (!create) return -1;
  // Takes the lowest id not in use: with 0 and 2 taken, a new finger gets 1. Ids are handed out
  // again once their finger lifts.
  int id = mouseHeld_ ? 1 : 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({device, sdlId, id});
  return id;
}

bool SdlInputSource::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 p = windowToScreenPixel({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                         windowSize_, drawableSize_);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A press while held (or a release while up) means SDL lost one; report it anyway,
      // Input copes with a missed lift.
      mouseHeld_ = down;
      touch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Hovering moves make no touch; only a held button draws.
      if (!mouseHeld_) return true;
      touch(0, TouchPhase::Moved,
            windowToScreenPixel({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, windowSize_,
                                drawableSize_));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      const int id = fingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, down);
      if (id < 0) return true;  // a finger that went down before the window saw it
      const Vec2 p = fingerToScreenPixel({e.tfinger.x, e.tfinger.y}, drawableSize_);
      if (e.type == SDL_FINGERUP) {
        touch(id, TouchPhase::Ended, p);
        // Forgotten only after its end is queued, so a later finger reusing the id has its begin
        // queued behind that end.
        std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
      } else {
        touch(id, down ? TouchPhase::Began : TouchPhase::Moved, p);
      }
      return true;
    }
    case SDL_KEYDOWN: {
      // A key held down counts as one press, not one per auto-repeat.
      if (e.key.repeat) return true;
      if (auto key = keyFromSdl(e.key.keysym.sym)) pending_.push_back({true, *key, 0, TouchPhase::Began, {0, 0}});
      return true;
    }
    // Nothing is queued for these, but they are still reported as input events.
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

void SdlInputSource::pushEvents(Input& input, double) {
  for (const Pending& p : pending_) {
    if (p.isKey) input.keyPress(p.key);
    else input.touch(p.fingerId, p.phase, p.position);
  }
  pending_.clear();
}

}  // namespace engine
