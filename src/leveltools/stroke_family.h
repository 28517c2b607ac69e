#pragma once
// The fixed family of plausible strokes a player might draw: lines, arcs,
// domes, hooks and walls of random size, place and angle anywhere in the
// drawable area. The same generator state always yields the same strokes.
#include <random>

#include "leveltools/drawn_stroke.h"

namespace leveltools {

enum class StrokeKind { Line, Arc, Dome, Hook, Wall };

StrokeShape plausibleStroke(std::mt19937_64& rng, const DrawArea& area = kDrawArea);
StrokeShape plausibleStroke(StrokeKind kind, std::mt19937_64& rng, const DrawArea& area = kDrawArea);

}  // namespace leveltools
