#pragma once
// Draws a deformable character body. It keeps its own mesh reference, since
// no MeshFilter sits beside it; bones and skin weights are not modelled yet.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  void fields(Fields& f) override;
};

}  // namespace engine
