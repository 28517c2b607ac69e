#pragma once
// Replays a stroke file as touch 0 through Input, each point placed on the
// screen in the frame it is due (StrokeFile::toScreen, so through the camera
// of that moment): a stroke in world units lands on the same spot of the
// level on any screen. Times count from `startTime`, the game time of the
// scene load. Points that cannot be placed (no main camera) are skipped.
#include <memory>

#include "engine/assets/stroke_file.h"
#include "engine/input/input_source.h"

namespace engine {

class World;

std::unique_ptr<InputSource> strokeReplayInput(const StrokeFile& stroke, World& world, double startTime = 0);

}  // namespace engine
