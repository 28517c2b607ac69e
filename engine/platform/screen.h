#pragma once
// The screen the game is shown on: size in pixels, density, and the safe
// area (the part not covered by notches or rounded corners). Without a device
// it describes the 720 x 1280 portrait design screen; the window or a test
// sets other values.
#include <optional>

#include "engine/scene/world.h"

namespace engine {

// A rectangle in pixels, origin bottom-left.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  bool operator==(const PixelRect&) const = default;
};

class Screen : public Service {
 public:
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;
  static constexpr float kDefaultDpi = 320;

  explicit Screen(World&) {}

  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int width, int height);

  float dpi() const { return dpi_; }
  void setDpi(float dpi) { dpi_ = dpi; }

  // The whole screen unless a safe area was set.
  PixelRect safeArea() const;
  void setSafeArea(PixelRect area) { safeArea_ = area; }
  void clearSafeArea() { safeArea_.reset(); }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float dpi_ = kDefaultDpi;
  std::optional<PixelRect> safeArea_;
};

}  // namespace engine
