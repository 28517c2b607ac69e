#pragma once
// A recorded stroke: points in pixels of the 720x1280 design screen (origin
// top-left, y down) taken `interval` seconds apart. The finger goes down on
// the first point `start` seconds into the run, moves through the others and
// lifts `hold` seconds after the last one.
//
//   {"interval": 0.05, "start": 0.5, "hold": 0.05, "points": [[120, 700], [160, 700]]}
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct StrokeSample {
  enum class Kind { Down, Move, Up };
  double time = 0;
  Kind kind = Kind::Move;
  Vec2 designPixel{0, 0};
};

struct StrokeFile {
  static constexpr float kDesignWidth = 720, kDesignHeight = 1280;
  double interval = 1.0 / 30.0;
  double start = 0.5;
  double hold = 0.05;
  std::vector<Vec2> points;

  // The finger's timeline: one Down, a Move per further point, one Up.
  std::vector<StrokeSample> samples() const;
  // Maps a design pixel (top-left origin) to a screen pixel with the origin
  // bottom-left, scaled to the screen's size.
  static Vec2 toScreen(Vec2 designPixel, float screenWidth, float screenHeight);
};

// Throws AssetError naming the file and the fault (missing, malformed, empty).
StrokeFile loadStrokeFile(const std::filesystem::path& path);
StrokeFile parseStrokeFile(const std::string& text, const std::string& fileLabel);

}  // namespace engine
