#pragma once
// A picture in memory: 8-bit RGBA rows, top row first. The version changes
// whenever the pixels do, so a renderer knows when to upload it again.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
  uint64_t version = 0;
};

using ImageRef = std::shared_ptr<const RgbaImage>;

}  // namespace engine
