#pragma once
// A recorded stroke: points taken `interval` seconds apart. The finger goes
// down on the first point `start` seconds into the run, moves through the
// others and lifts `hold` seconds after the last one.
//
// Version 2 (what is written now) keeps the points on the drawing plane, the
// plane z = 0, in world units (x right, y up), so that a stroke means the
// same place in the level on every screen, whatever the camera's framing:
//
//   {"version": 2, "interval": 0.05, "start": 0.5, "hold": 0.05, "points": [[-1.5, 2], [-1, 2]]}
//
// Version 1 (a file without "version") kept pixels of the 720x1280 design
// screen (origin top-left, y down); such files still load and replay scaled
// to the screen, as they always did.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Camera;
class World;

struct StrokeSample {
  enum class Kind { Down, Move, Up };
  double time = 0;
  Kind kind = Kind::Move;
  Vec2 point{0, 0};  // in the file's units (see StrokeFile::version)
};

struct StrokeFile {
  static constexpr int kDesignPixels = 1, kWorldUnits = 2;
  static constexpr float kDesignWidth = 720, kDesignHeight = 1280;
  int version = kWorldUnits;
  double interval = 1.0 / 30.0;
  double start = 0.5;
  double hold = 0.05;
  std::vector<Vec2> points;

  // The finger's timeline: one Down, a Move per further point, one Up.
  std::vector<StrokeSample> samples() const;

  // Where a stored point is on the world's screen now (pixels, origin
  // bottom-left): through the main camera for world units; none when the
  // scene has no main camera or the point is behind it.
  std::optional<Vec2> toScreen(Vec2 point, World& world) const;

  // A design pixel (top-left origin) as a screen pixel with the origin
  // bottom-left, scaled to the screen's size: how version 1 replays.
  static Vec2 designPixelToScreen(Vec2 designPixel, float screenWidth, float screenHeight);
};

// Where a screen pixel (origin bottom-left) meets the drawing plane z = 0
// through this camera; none when its ray runs along the plane or away from it.
std::optional<Vec2> screenToDrawingPlane(Vec2 screenPixel, const Camera& camera);

// Throws AssetError naming the file and the fault (missing, malformed, empty,
// an unknown version).
StrokeFile loadStrokeFile(const std::filesystem::path& path);
StrokeFile parseStrokeFile(const std::string& text, const std::string& fileLabel);

}  // namespace engine
