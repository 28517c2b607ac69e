#pragma once
// A Bezier path attached to an object; its points are in the object's own
// space. In a scene file "points" lists the path's points (3k + 1 of them,
// at least 4; anchors at every third); without it the path is the default
// straight segment of BezierPath.
//
// Editors of the path announce a finished change with triggerPathUpdate(),
// which calls every update listener in the order they were added (a tube
// mesh with autoUpdate rebuilds there). Listeners belong to the live object
// and are not copied with it.
#include <functional>
#include <utility>
#include <vector>

#include "engine/path/bezier_path.h"
#include "engine/scene/component.h"

namespace engine {

class CurvePath : public Component {
 public:
  BezierPath& path() { return path_; }
  const BezierPath& path() const { return path_; }

  void triggerPathUpdate();
  // Re-initialises the path's editing data (see BezierPath::resetEditingData).
  void resetEditingData() { path_.resetEditingData(); }
  // How often triggerPathUpdate() has run.
  int updateCount() const { return updateCount_; }

  int addUpdateListener(std::function<void()> listener);
  void removeUpdateListener(int id);

  void fields(Fields& f) override;

 private:
  BezierPath path_;
  int updateCount_ = 0;
  int nextListener_ = 1;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

}  // namespace engine
