#include "engine/platform/screen.h"

#include <algorithm>

namespace engine {

void Screen::setSize(int width, int height) {
  // A zero size would make every aspect ratio and pixel mapping divide by zero.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

PixelRect Screen::safeArea() const {
  if (safeArea_) return *safeArea_;
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

}  // namespace engine
