#pragma once
// The OpenGL 3.3 core drawing backend. Once a frame, into whatever
// framebuffer is bound, over the Screen service's size:
//   1. clears to the main camera's background colour;
//   2. every active, enabled MeshRenderer (with its MeshFilter's mesh) and
//      SkinnedMeshRenderer (its shared mesh), one material per submesh,
//      lit by a directional light from above and in front plus ambient
//      ("Unlit" materials take their colour as it is);
//   3. line renderers as camera-facing strips;
//   4. playing particle effects as camera-facing squares;
//   5. the interface quads on top, in screen pixels, alpha blended.
// Without a main camera only the interface is drawn.
//
// Meshes are uploaded when first seen and again when their version changes;
// pictures likewise by their version. GPU copies of meshes and pictures that
// nobody holds any more are released every few seconds.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/graphics.h"

namespace engine {

class Camera;

// World space to clip space for `camera`: its projection after its view
// (left-handed, +z forward); what the renderer draws with.
Mat4 cameraViewProjection(const Camera& camera);
// Screen pixels (origin bottom-left) to clip space, for the interface pass.
Mat4 screenPixelProjection(float width, float height);

class GlRenderer : public RenderBackend {
 public:
  // Needs a current OpenGL 3.3 context; throws std::runtime_error when its
  // shaders cannot be built there.
  GlRenderer();
  ~GlRenderer() override;

  void render(World& world) override;

  struct FrameStats {
    int meshDraws = 0;
    int lineStrips = 0;
    int particles = 0;
    int uiQuads = 0;
    int uploads = 0;  // meshes and pictures sent to the GPU this frame
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  FrameStats stats_;
};

}  // namespace engine
