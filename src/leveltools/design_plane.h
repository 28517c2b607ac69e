#pragma once
// Where a pixel of the 720x1280 design screen lands on a level's drawing
// plane. Candidates are drawn in design pixels (the menu leaves the same room
// to draw on every level) and written in world units, which replay on the
// same spot of the level on any screen. A camera maps its screen to a plane
// projectively, so four pixels taken through the level's own camera fix the
// map for every other pixel.
#include <array>
#include <filesystem>
#include <optional>

#include "engine/assets/stroke_file.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
}

namespace leveltools {

class DesignToPlane {
 public:
  // Through `camera` as it frames a screen of the design size; none when a
  // corner of the screen does not meet the plane.
  static std::optional<DesignToPlane> through(const engine::Camera& camera);
  engine::Vec2 operator()(engine::Vec2 designPixel) const;
  // The stroke in world units, timing kept, each point rounded as its stroke
  // file keeps it (so what is judged is what the file replays).
  engine::StrokeFile worldStroke(const engine::StrokeFile& designStroke) const;

 private:
  std::array<double, 8> h_{};  // the projective map, its ninth entry 1
};

// Plays the first frame of the level (or of `levelFile` when set) on the
// design screen, as an attempt starts, and takes the map through its main
// camera. Throws std::runtime_error naming the fault when the level cannot be
// loaded or its camera does not see the plane.
DesignToPlane designToPlane(int level, const std::filesystem::path& levelFile, const std::filesystem::path& assetRoot);

}  // namespace leveltools
