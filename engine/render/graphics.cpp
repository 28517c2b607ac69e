/*
 * Has the current backend draw the world whenever the render phase runs.
 */
#include "engine/render/graphics.h"

namespace engine {

Graphics::Graphics(World& world) : world_(world) {
  hook_ = world_.addHook(Phase::Render, [this](float) {
    if (backend_) backend_->render(world_);
  });
}

// The hook captures this, so it must not outlive the service.
Graphics::~Graphics() { world_.removeHook(hook_); }

}  // namespace engine
