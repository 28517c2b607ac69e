#pragma once
// The game's frame loop, per platform. `frame` is called once per frame with
// the seconds since the previous one (clamped: a stall is not a leap) and
// returns false to end the loop.
//
// On the desktop the loop runs here, swapping the window after each frame and
// holding about 60 frames a second when the swap does not wait for the
// display; runFrameLoop returns when the loop ends or the window is closed.
//
// In the browser the page calls each frame (emscripten_set_main_loop, at the
// display's rate): runFrameLoop returns to the browser at once and never to
// its caller, without unwinding it, so whatever the frames use must live on
// the heap. A loop that ends stops calling `frame`.
#include <functional>

namespace engine {

class SdlWindow;

inline constexpr double kMaxFrameDelta = 1.0 / 15.0;
inline constexpr double kTargetFrame = 1.0 / 60.0;

void runFrameLoop(SdlWindow& window, std::function<bool(double delta)> frame);

}  // namespace engine
