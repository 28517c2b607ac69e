#include "engine/path/curve_path.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"

namespace engine {

namespace {
// The points of a path as a field: reading rejects a list that is no path.
struct PathPoints {
  BezierPath* path;
};
}  // namespace

template <>
struct FieldCodec<PathPoints> {
  static void read(const Json& j, PathPoints& v, Fields& f, const std::string& p) {
    std::vector<Vec3> points;
    FieldCodec<std::vector<Vec3>>::read(j, points, f, p);
    if (!v.path->setPoints(std::move(points)))
      fieldError(p, "a path needs 3k + 1 finite points, at least 4 (anchor, control, control, anchor, ...)");
  }
  static void write(Json& j, const PathPoints& v, Fields& f) {
    FieldCodec<std::vector<Vec3>>::write(j, v.path->points(), f);
  }
};

void CurvePath::triggerPathUpdate() {
  ++updateCount_;
  // A listener may remove itself (or others) while being called.
  const auto snapshot = listeners_;
  for (const auto& [id, fn] : snapshot) {
    const bool stillThere =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; });
    if (stillThere) fn();
  }
}

int CurvePath::addUpdateListener(std::function<void()> listener) {
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void CurvePath::removeUpdateListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void CurvePath::fields(Fields& f) {
  PathPoints points{&path_};
  f("points", points);
}

DRAWGUARD_COMPONENT(CurvePath)

}  // namespace engine
