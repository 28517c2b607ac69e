/*
 * Makes a framebuffer to draw into and copies pixels back out of whichever framebuffer is bound.
 * The order of use is construct, bind(), draw, then readFramebuffer(), which knows nothing of the
 * target class. The constructor leaves its new framebuffer bound.
 */
#include "engine/render/gl/gl_offscreen.h"

#include "engine/render/gl/gl_api.h"

#include <cstring>
#include <stdexcept>

#include "engine/platform/image_loader.h"

namespace engine {

GlOffscreenTarget::GlOffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The destructor does not run for a constructor that throws, so the three GL objects are
    // deleted here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
    throw std::runtime_error("cannot make an off-screen target of " + std::to_string(width) + "x" +
                             std::to_string(height));
  }
}

GlOffscreenTarget::~GlOffscreenTarget() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // Unbinds only when this target is the bound one, so that destroying it leaves another target's
  // binding in place.
  if (static_cast<GLuint>(bound) == framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void GlOffscreenTarget::finishFrame() const { glFinish(); }

void GlOffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

RgbaImage readFramebuffer(int width, int height) {
  RgbaImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  image.pixels.resize(row * static_cast<size_t>(height));
  glFinish();
  // Rows must be packed without padding to match `row`. With an alignment of 8, a row of 3 pixels
  // (12 bytes) would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // OpenGL gives the bottom row first: turned over in place, one row at a
  // time, so that no second copy of the picture is held.
  std::vector<uint8_t> swap(row);
  // Height 5 swaps rows 0 and 4, then 1 and 3, and leaves row 2. Height 0 has returned above, so
  // the subtraction cannot wrap.
  for (size_t top = 0, bottom = static_cast<size_t>(height) - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = &image.pixels[top * row];
    uint8_t* b = &image.pixels[bottom * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  image.version = newImageVersion();
  return image;
}

}  // namespace engine
