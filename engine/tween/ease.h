#pragma once
// Easing curves: each maps the fraction of a tween's duration that has
// passed, t in [0, 1], to the fraction of the way from the start value to
// the end value. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1.
//
//   Linear      t
//   InQuad      t^2                      (slow start)
//   OutQuad     1 - (1 - t)^2            (fast start, gentle stop)
//   InOutQuad   quadratic in, then out
//   InCubic     t^3
//   OutCubic    1 - (1 - t)^3
//   InOutCubic  4t^3 for t < 0.5, else 1 - (-2t + 2)^3 / 2
//   OutBack     overshoots the end by about 10 % and settles back
//
// Ease::Default, what a tween uses unless told otherwise, is OutQuad.
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, Default = OutQuad };

// t is clamped to [0, 1].
float evaluate(Ease ease, float t);

}  // namespace engine
