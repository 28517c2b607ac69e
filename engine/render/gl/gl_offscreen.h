#pragma once
// An off-screen colour and depth target for drawing a frame that is read
// back rather than shown (screenshots, benchmarks); a hidden window's own
// framebuffer need not keep its pixels. Needs a current context.
#include <string>

#include "engine/render/image.h"

namespace engine {

class GlOffscreenTarget {
 public:
  // Throws std::runtime_error when the driver cannot make such a target.
  GlOffscreenTarget(int width, int height);
  ~GlOffscreenTarget();
  GlOffscreenTarget(const GlOffscreenTarget&) = delete;
  GlOffscreenTarget& operator=(const GlOffscreenTarget&) = delete;

  // Makes this the framebuffer that drawing goes to and reading comes from.
  void bind() const;
  // Waits until the frames drawn so far are done. Nothing is ever shown from
  // here, so nothing else paces the drawing: a software driver would queue
  // frame after frame, its memory growing with every one.
  void finishFrame() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_, height_;
};

// The bound framebuffer's pixels from (0, 0), top row first and opaque (the
// screen shows no alpha), ready for a picture file.
RgbaImage readFramebuffer(int width, int height);

}  // namespace engine
