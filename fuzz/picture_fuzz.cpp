// Picture data from downloads and cache files: any bytes either decode into a
// picture whose pixels match its size, or give an error text. A decoded
// picture of modest size must encode as PNG and decode back to the same
// pixels (large ones are left out only to keep each run quick).
#include <cstdlib>

#include "engine/platform/image_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::DecodedImage decoded = engine::decodeImage({data, size});
  if (!decoded) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  const engine::RgbaImage& image = *decoded.image;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    std::abort();
  if (image.pixels.size() > 512 * 512 * 4) return 0;
  const std::vector<uint8_t> png = engine::encodePng(image);
  engine::DecodedImage again = engine::decodeImage(png);
  if (!again || again.image->pixels != image.pixels) std::abort();
  return 0;
}
