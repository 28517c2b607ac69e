#pragma once
// A strip of connected points drawn with a width that runs from startWidth at
// the first point to endWidth at the last. Points are world positions, or
// local to the object when useWorldSpace is false; with loop the last point
// joins the first. version() changes with every edit, for a drawing backend.
#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color;
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void setPositionCount(int count);
  // Out-of-range indices are ignored (and read as the origin).
  void setPosition(int index, Vec3 position);
  Vec3 getPosition(int index) const;
  const std::vector<Vec3>& positions() const { return positions_; }
  void setPositions(std::vector<Vec3> positions);

  uint64_t version() const { return version_; }

  void fields(Fields& f) override;

 private:
  std::vector<Vec3> positions_;
  uint64_t version_ = 0;
};

}  // namespace engine
