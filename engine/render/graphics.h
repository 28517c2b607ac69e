#pragma once
// Where drawing happens. The components of this folder only hold data; a
// drawing backend (a window's renderer) reads them once a frame, in the
// render phase. Without a backend nothing is drawn, which is how tests and
// headless runs work.
#include <memory>

#include "engine/render/image.h"
#include "engine/scene/world.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void render(World& world) = 0;
  // The last frame drawn, as pixels (top row first); false when this backend cannot read it back.
  virtual bool readPixels(RgbaImage& /*out*/) { return false; }
};

class Graphics : public Service {
 public:
  explicit Graphics(World& world);
  ~Graphics() override;

  void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  RenderBackend* backend() const { return backend_.get(); }

 private:
  World& world_;
  int hook_ = 0;
  std::unique_ptr<RenderBackend> backend_;
};

}  // namespace engine
