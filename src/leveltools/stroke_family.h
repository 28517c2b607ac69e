#pragma once
// The fixed family of plausible strokes a player might draw: lines, arcs,
// domes, hooks and walls of random size, place and angle anywhere in the
// drawable area. The same generator state always yields the same strokes.
#include <random>

#include "leveltools/drawn_stroke.h"

namespace leveltools {

// Bridge is not drawn by the family below: the search adds it, since a long
// flat stroke that has to catch a falling character is rare among the others.
enum class StrokeKind { Line, Arc, Dome, Hook, Wall, Bridge };

// One of Line, Arc, Dome, Hook and Wall, each as likely.
StrokeShape plausibleStroke(std::mt19937_64& rng, const DrawArea& area = kDrawArea);
StrokeShape plausibleStroke(StrokeKind kind, std::mt19937_64& rng, const DrawArea& area = kDrawArea);

}  // namespace leveltools
