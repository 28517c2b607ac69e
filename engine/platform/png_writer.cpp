/*
 * Encodes the picture in memory before opening the file, so a picture that cannot be encoded
 * leaves an existing file untouched.
 */
#include "engine/platform/png_writer.h"

#include <fstream>

#include "engine/platform/image_loader.h"

namespace engine {

bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::vector<uint8_t> bytes = encodePng(image);
  if (bytes.empty()) return fail("the picture is empty or its pixels do not match its size");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot write " + file.string());
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also catches a write that fails only
  // here.
  out.close();
  if (!out) return fail("cannot write " + file.string());
  return true;
}

}  // namespace engine
