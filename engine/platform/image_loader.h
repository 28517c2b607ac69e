#pragma once
// Decoding pictures (PNG and JPEG) into RGBA rows, and encoding RGBA rows as
// PNG. Every decoder entry takes any bytes at all: data it cannot read
// (garbage, a truncated file, an unsupported format, absurd dimensions)
// comes back as an error text, never as a crash or a half-filled picture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace engine {

struct DecodedImage {
  std::optional<RgbaImage> image;  // set on success, with a fresh version
  std::string error;               // why decoding failed; empty on success
  explicit operator bool() const { return image.has_value(); }
};

// Pictures larger than this on a side, or with more pixels in all, are
// refused before any pixel memory is allocated.
inline constexpr int kMaxImageSide = 8192;
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

DecodedImage decodeImage(std::span<const uint8_t> bytes);
DecodedImage loadImageFile(const std::filesystem::path& file);

// Why decodeImage would refuse these bytes before decoding a pixel (empty:
// the format, the file's structure and the size are sound), without the cost
// of decoding: for checks made where nothing draws.
std::string checkImage(std::span<const uint8_t> bytes);
std::string checkImageFile(const std::filesystem::path& file);

// PNG bytes of a picture; empty when the picture is malformed (sizes that do
// not match its pixels) or encoding fails.
std::vector<uint8_t> encodePng(const RgbaImage& image);

// A process-wide increasing number for RgbaImage::version, so that a
// renderer can tell any two pictures, or two states of one picture, apart.
uint64_t newImageVersion();

}  // namespace engine
