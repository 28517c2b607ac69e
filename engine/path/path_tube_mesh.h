#pragma once
// A tube that follows a Bezier path: rings of vertices at evenly spaced
// samples along the curve, joined ring to ring by quads, open at both ends.
//
// The number of rings is the path's length over `spacing`, rounded up, plus
// one (at least 2), so neighbouring rings are at most `spacing` apart; each
// ring has `ringVertices` vertices (at least 3) at `radius` around the curve,
// so the mesh has rings x ringVertices vertices and
// (rings - 1) x ringVertices x 2 triangles, every one facing outward. Rings
// are turned with rotation-minimising frames, the first one's vertex 0
// towards -z (at the viewer of a path in the x-y plane), so the tube does not
// twist. Normals point away from the curve; uv is (around, along) in 0..1.
#include <memory>

#include "engine/path/bezier_path.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class CurvePath;

struct TubeSettings {
  float radius = 0.1f;
  int ringVertices = 8;
  float spacing = 0.1f;
};

// Rings a tube of this length gets (see above).
int tubeRingCount(float length, float spacing);
// Fills `mesh` with the tube around `path` (in the path's space) and returns
// its number of rings; a path without length clears the mesh and gives 0.
int buildTubeMesh(const BezierPath& path, const TubeSettings& settings, Mesh& mesh);

// Builds the tube of the CurvePath on its object into the object's
// MeshFilter (adding one when missing) on rebuild(), and, with autoUpdate,
// each time the path announces an update. The mesh is this component's own
// and made anew for a copy.
class PathTubeMesh : public Component {
 public:
  float radius = 0.1f;
  int ringVertices = 8;
  float spacing = 0.1f;
  bool autoUpdate = false;

  // False (nothing built) when the object has no CurvePath.
  bool rebuild();
  int ringCount() const { return rings_; }
  int rebuildCount() const { return rebuilds_; }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<Mesh> mesh_;
  int rings_ = 0;
  int rebuilds_ = 0;
  CurvePath* listenedPath_ = nullptr;
  int listener_ = 0;
};

}  // namespace engine
