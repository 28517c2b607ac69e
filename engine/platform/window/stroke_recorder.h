#pragma once
// Remembers the player's last finished stroke (touch 0, from down to up) so
// that it can be saved as a stroke file and replayed by `drawguard run`.
// Points are kept where the pointer meets the drawing plane through the main
// camera of the moment (world units, so the file replays the same on any
// screen), and the stroke's start is counted from the last scene load, which
// is where a replay begins.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/stroke_file.h"
#include "engine/math/math.h"
#include "engine/scene/ref.h"

namespace engine {

class World;
class Object;

// The JSON text of a stroke file that loadStrokeFile reads back as `stroke`.
std::string strokeFileText(const StrokeFile& stroke);

class StrokeRecorder {
 public:
  static constexpr double kInterval = 1.0 / 60.0;

  // Call once right after the first scene load, then after every frame:
  // reads that frame's pointer state.
  void update(World& world);

  // The last finished stroke, resampled every kInterval seconds; none before
  // the first stroke ends.
  const std::optional<StrokeFile>& lastStroke() const { return last_; }

  // Writes the last stroke as <folder>/stroke-<n>.json with the first free n
  // from 1 and returns the file; none (with the reason in `error`) when there
  // is no stroke yet or the file cannot be written.
  std::optional<std::filesystem::path> save(const std::filesystem::path& folder, std::string& error) const;

 private:
  struct Sample {
    double time;
    Vec2 point;  // on the drawing plane
  };
  void finish(double upTime);

  Ref<Object> sceneMarker_;  // an object of the loaded scene: gone means a new load
  double sceneStart_ = 0;
  bool recording_ = false;
  std::vector<Sample> samples_;
  std::optional<StrokeFile> last_;
};

}  // namespace engine
