#pragma once
// Writes a picture as a PNG file (8-bit RGBA, rows top first). The encoding
// itself is image_loader's encodePng.
#include <filesystem>
#include <string>

#include "engine/render/image.h"

namespace engine {

// False, with the reason in `error` when given, for an empty or inconsistent
// picture or a file that cannot be written.
bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error = nullptr);

}  // namespace engine
