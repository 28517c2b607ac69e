#include "engine/platform/window/stroke_recorder.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

Vec2 screenToDesignPixel(Vec2 p, float w, float h) {
  return {p.x / std::max(w, 1.0f) * StrokeFile::kDesignWidth,
          StrokeFile::kDesignHeight - p.y / std::max(h, 1.0f) * StrokeFile::kDesignHeight};
}

std::vector<PointerSample> strokeReplaySamples(const StrokeFile& stroke, float w, float h) {
  std::vector<PointerSample> out;
  for (const StrokeSample& s : stroke.samples()) {
    PointerSample p;
    p.time = s.time;
    switch (s.kind) {
      case StrokeSample::Kind::Down: p.kind = PointerSample::Kind::Down; break;
      case StrokeSample::Kind::Move: p.kind = PointerSample::Kind::Move; break;
      case StrokeSample::Kind::Up: p.kind = PointerSample::Kind::Up; break;
    }
    p.position = StrokeFile::toScreen(s.designPixel, w, h);
    out.push_back(p);
  }
  return out;
}

std::string strokeFileText(const StrokeFile& stroke) {
  nlohmann::ordered_json doc;
  doc["interval"] = stroke.interval;
  doc["start"] = stroke.start;
  doc["hold"] = stroke.hold;
  auto points = nlohmann::ordered_json::array();
  // Whole hundredths of a pixel: exact enough, and readable.
  auto round2 = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
  for (Vec2 p : stroke.points) points.push_back({round2(p.x), round2(p.y)});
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
  const Screen& screen = world.service<Screen>();
  const Vec2 point = screenToDesignPixel(input.pointerPosition(), static_cast<float>(screen.width()),
                                         static_cast<float>(screen.height()));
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
