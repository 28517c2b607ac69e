/*
 * Loads recorded strokes, checks them and turns them into timed finger samples and screen
 * positions. loadStrokeFile reads the text and hands it to parseStrokeFile, which throws on the
 * first fault, so a returned stroke has at least one point. The version chosen there decides later
 * whether toScreen scales design pixels or projects through the main camera. screenToDrawingPlane
 * goes the other way, from a screen pixel to the plane z = 0.
 */
#include "engine/assets/stroke_file.h"

#include <cmath>

#include "engine/assets/bounded_read.h"
#include "engine/assets/fields.h"
#include "engine/assets/scene_builder.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace engine {

std::vector<StrokeSample> StrokeFile::samples() const {
  std::vector<StrokeSample> out;
  if (points.empty()) return out;
  out.push_back({start, StrokeSample::Kind::Down, points.front()});
  for (size_t i = 1; i < points.size(); ++i)
    out.push_back({start + interval * static_cast<double>(i), StrokeSample::Kind::Move, points[i]});
  out.push_back({start + interval * static_cast<double>(points.size() - 1) + hold, StrokeSample::Kind::Up,
                 points.back()});
  return out;
}

// Each axis scales on its own and y is flipped: (180, 320) on a 1080x1920 screen becomes (270,
// 1440).
Vec2 StrokeFile::designPixelToScreen(Vec2 p, float w, float h) {
  return {p.x / kDesignWidth * w, (kDesignHeight - p.y) / kDesignHeight * h};
}

std::optional<Vec2> StrokeFile::toScreen(Vec2 point, World& world) const {
  if (version == kDesignPixels) {
    const Screen& screen = world.service<Screen>();
    return designPixelToScreen(point, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  }
  const Camera* camera = Camera::main(world);
  if (!camera) return std::nullopt;
  const Vec3 pixel = camera->worldToScreenPoint({point.x, point.y, 0});
  // Depth rules a point out only under perspective; an orthographic camera accepts any depth.
  if (!camera->orthographic && pixel.z <= 0) return std::nullopt;
  return Vec2(pixel.x, pixel.y);
}

std::optional<Vec2> screenToDrawingPlane(Vec2 pixel, const Camera& camera) {
  const Ray ray = camera.screenPointToRay(pixel);
  if (std::abs(ray.direction.z) < 1e-6f) return std::nullopt;
  // Solves origin.z + t * direction.z = 0, so an origin at z = -10 with direction z = 1 gives t =
  // 10. The test above keeps the divisor away from zero. A negative t is accepted for orthographic
  // cameras.
  const float t = -ray.origin.z / ray.direction.z;
  if (t < 0 && !camera.orthographic) return std::nullopt;
  const Vec3 w = ray.point(t);
  return Vec2(w.x, w.y);
}

StrokeFile parseStrokeFile(const std::string& text, const std::string& file) {
  Json doc = parseJsonText(text, file);
  auto fail = [&](const std::string& where, const std::string& what) -> void {
    throw AssetError(file + (where.empty() ? "" : ": " + where), what);
  };
  auto finite = [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
  if (!doc.is_object()) fail("", "a stroke file is an object with \"points\"");
  StrokeFile s;
  // A file from before "version" existed holds design pixels.
  s.version = StrokeFile::kDesignPixels;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "version") {
      if (!it->is_number_integer() ||
          (it->get<long long>() != StrokeFile::kDesignPixels && it->get<long long>() != StrokeFile::kWorldUnits))
        fail("/version", "expected 1 (design pixels) or 2 (world units on the drawing plane)");
      s.version = it->get<int>();
    } else if (key == "interval" || key == "start" || key == "hold") {
      if (!finite(*it) || it->get<double>() < 0) fail("/" + key, "expected a number of seconds, 0 or more");
      double v = it->get<double>();
      (key == "interval" ? s.interval : key == "start" ? s.start : s.hold) = v;
    } else if (key == "points") {
      if (!it->is_array()) fail("/points", "expected a list of [x, y] points");
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& p = (*it)[i];
        if (!p.is_array() || p.size() != 2 || !finite(p[0]) || !finite(p[1]))
          fail("/points/" + std::to_string(i), "expected [x, y] as two finite numbers");
        s.points.push_back({p[0].get<float>(), p[1].get<float>()});
        // Checked again after narrowing, because a value such as 1e39 is finite as a double but
        // beyond the range of a float.
        if (!std::isfinite(s.points.back().x) || !std::isfinite(s.points.back().y))
          fail("/points/" + std::to_string(i), "expected [x, y] as two finite numbers");
      }
    } else if (key != "comment") {
      fail("/" + key, "unknown key");
    }
  }
  if (s.points.empty()) fail("/points", "the stroke has no points");
  // Tested after the loop because it depends on the point count, whatever order the keys come in.
  // A single point has no Move, so an interval of 0 is fine there.
  if (s.interval <= 0 && s.points.size() > 1) fail("/interval", "must be above 0");
  return s;
}

StrokeFile loadStrokeFile(const std::filesystem::path& path) {
  std::string text, why;
  if (!readBoundedFile(path, text, why)) throw AssetError(path.string(), why);
  return parseStrokeFile(text, path.string());
}

}  // namespace engine
