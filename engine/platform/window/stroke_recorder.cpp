#include "engine/platform/window/stroke_recorder.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

std::string strokeFileText(const StrokeFile& stroke) {
  nlohmann::ordered_json doc;
  doc["version"] = stroke.version;
  doc["interval"] = stroke.interval;
  doc["start"] = stroke.start;
  doc["hold"] = stroke.hold;
  auto points = nlohmann::ordered_json::array();
  // A ten-thousandth of a world unit is well under a pixel on any phone
  // screen, a hundredth of a design pixel likewise: exact enough, and readable.
  const double scale = stroke.version == StrokeFile::kDesignPixels ? 100.0 : 10000.0;
  auto round = [scale](float v) { return std::round(static_cast<double>(v) * scale) / scale; };
  for (Vec2 p : stroke.points) points.push_back({round(p.x), round(p.y)});
  doc["points"] = std::move(points);
  return doc.dump() + "\n";
}

void StrokeRecorder::update(World& world) {
  const double now = world.clock().time;
  // The main camera belongs to the scene: when it is gone, a scene load happened.
  Camera* camera = Camera::main(world);
  Object* marker = camera ? &camera->object() : nullptr;
  if (marker && sceneMarker_.get() != marker) {
    // Loads finish at the end of a frame, so the scene's first frame is the
    // next one, as in a headless run that loads and then steps.
    sceneStart_ = now;
    sceneMarker_ = marker;
    recording_ = false;  // a stroke does not survive a load
  }

  const Input& input = world.service<Input>();
  // Without a camera, or with the pointer's ray along the plane, the pointer
  // is nowhere on the drawing plane: nothing to record this frame.
  const std::optional<Vec2> onPlane = camera ? screenToDrawingPlane(input.pointerPosition(), *camera) : std::nullopt;
  if (!onPlane) {
    if (recording_ && input.mouseButtonUp(0)) finish(now - sceneStart_);
    return;
  }
  const Vec2 point = *onPlane;
  if (input.mouseButtonDown(0)) {
    recording_ = true;
    samples_.clear();
    samples_.push_back({now - sceneStart_, point});
  } else if (recording_ && input.mouseButton(0)) {
    // Every frame, still or not, so that a pause stays a pause in the file.
    samples_.push_back({now - sceneStart_, point});
  }
  if (recording_ && input.mouseButtonUp(0)) {
    if (samples_.back().point != point) samples_.push_back({now - sceneStart_, point});
    finish(now - sceneStart_);
  }
}

void StrokeRecorder::finish(double upTime) {
  recording_ = false;
  if (samples_.empty()) return;
  StrokeFile s;
  s.interval = kInterval;
  s.start = samples_.front().time;
  // Even steps through the recorded path, each point where the finger was at that time.
  const double end = samples_.back().time;
  size_t seg = 0;
  for (int k = 0;; ++k) {
    const double t = s.start + k * kInterval;
    if (t > end + 1e-9) break;
    while (seg + 1 < samples_.size() && samples_[seg + 1].time < t) ++seg;
    if (seg + 1 >= samples_.size()) {
      s.points.push_back(samples_.back().point);
      continue;
    }
    const Sample& a = samples_[seg];
    const Sample& b = samples_[seg + 1];
    const double span = b.time - a.time;
    const float f = span > 0 ? static_cast<float>(std::clamp((t - a.time) / span, 0.0, 1.0)) : 1.0f;
    s.points.push_back(a.point + (b.point - a.point) * f);
  }
  if (s.points.empty() || s.points.back() != samples_.back().point) s.points.push_back(samples_.back().point);
  s.hold = std::max(0.0, upTime - (s.start + kInterval * static_cast<double>(s.points.size() - 1)));
  last_ = std::move(s);
}

std::optional<std::filesystem::path> StrokeRecorder::save(const std::filesystem::path& folder,
                                                          std::string& error) const {
  if (!last_) {
    error = "no stroke drawn yet";
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (int n = 1; n < 100000; ++n) {
    const auto file = folder / ("stroke-" + std::to_string(n) + ".json");
    if (std::filesystem::exists(file, ec)) continue;
    std::ofstream out(file, std::ios::binary);
    out << strokeFileText(*last_);
    if (!out) {
      error = "cannot write " + file.string();
      return std::nullopt;
    }
    return file;
  }
  error = "no free stroke file name in " + folder.string();
  return std::nullopt;
}

}  // namespace engine
