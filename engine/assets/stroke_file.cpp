#include "engine/assets/stroke_file.h"

#include "engine/assets/bounded_read.h"
#include "engine/assets/fields.h"
#include "engine/assets/scene_builder.h"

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

Vec2 StrokeFile::toScreen(Vec2 p, float w, float h) {
  return {p.x / kDesignWidth * w, (kDesignHeight - p.y) / kDesignHeight * h};
}

StrokeFile parseStrokeFile(const std::string& text, const std::string& file) {
  Json doc = parseJsonText(text, file);
  auto fail = [&](const std::string& where, const std::string& what) -> void {
    throw AssetError(file + (where.empty() ? "" : ": " + where), what);
  };
  if (!doc.is_object()) fail("", "a stroke file is an object with \"points\"");
  StrokeFile s;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "interval" || key == "start" || key == "hold") {
      if (!it->is_number() || it->get<double>() < 0) fail("/" + key, "expected a number of seconds, 0 or more");
      double v = it->get<double>();
      (key == "interval" ? s.interval : key == "start" ? s.start : s.hold) = v;
    } else if (key == "points") {
      if (!it->is_array()) fail("/points", "expected a list of [x, y] pixels");
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& p = (*it)[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
          fail("/points/" + std::to_string(i), "expected [x, y] in pixels");
        s.points.push_back({p[0].get<float>(), p[1].get<float>()});
      }
    } else if (key != "comment") {
      fail("/" + key, "unknown key");
    }
  }
  if (s.points.empty()) fail("/points", "the stroke has no points");
  if (s.interval <= 0 && s.points.size() > 1) fail("/interval", "must be above 0");
  return s;
}

StrokeFile loadStrokeFile(const std::filesystem::path& path) {
  std::string text, why;
  if (!readBoundedFile(path, text, why)) throw AssetError(path.string(), why);
  return parseStrokeFile(text, path.string());
}

}  // namespace engine
