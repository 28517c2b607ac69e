#include "engine/platform/image_loader.h"

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

// The decoders of stb, compiled here and nowhere else. Only PNG and JPEG are
// built in: the other formats of the library are not needed, and each one
// left out is parsing code that outside bytes can never reach. The functions
// are static so they cannot clash with the copy in the system's libstb.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192  // engine::kMaxImageSide
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

std::atomic<uint64_t> g_nextVersion{1};

bool isPng(std::span<const uint8_t> b) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

bool isJpeg(std::span<const uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

DecodedImage failure(std::string why) { return {std::nullopt, std::move(why)}; }

uint32_t readBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t crc32(const uint8_t* data, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// The decoder is lenient: it stops at the last pixel row and never reads
// checksums, so a file cut short after its pixel data, or with damaged
// bytes, could still come out as a picture. Walk the chunks first and accept
// only a whole file: header chunk first, every chunk complete with a
// matching checksum, up to the end chunk.
std::string checkPngChunks(std::span<const uint8_t> b) {
  size_t pos = 8;
  bool first = true;
  while (pos + 12 <= b.size()) {
    const uint32_t length = readBe32(&b[pos]);
    if (length > 0x7fffffffu) return "damaged PNG chunk length";
    if (b.size() - pos - 12 < length) return "truncated PNG file";
    const uint8_t* type = &b[pos + 4];
    if (first && std::memcmp(type, "IHDR", 4) != 0) return "PNG file does not start with its header chunk";
    first = false;
    if (crc32(type, length + 4) != readBe32(&b[pos + 8 + length])) return "damaged PNG file (checksum mismatch)";
    if (std::memcmp(type, "IEND", 4) == 0) return {};
    pos += 12 + length;
  }
  return "truncated PNG file";
}

uint32_t readBe16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

bool isRestartMarker(uint8_t m) { return m >= 0xd0 && m <= 0xd7; }

// Huffman tables as the decoder expects them: each holds at most 256
// symbols. (The decoder of this stb version trusts the counts and would
// write past its tables.)
std::string checkJpegHuffmanTables(const uint8_t* p, size_t n) {
  while (n > 0) {
    if (n < 17) return "damaged JPEG Huffman table";
    if ((p[0] >> 4) > 1 || (p[0] & 15) > 3) return "damaged JPEG Huffman table";
    size_t symbols = 0;
    for (int i = 1; i <= 16; ++i) symbols += p[i];
    if (symbols > 256 || n - 17 < symbols) return "damaged JPEG Huffman table";
    p += 17 + symbols;
    n -= 17 + symbols;
  }
  return {};
}

// Walks the segments of a JPEG file up to its end marker, skipping the
// coded data after each scan header: a file cut short, a segment that runs
// past the end, or a Huffman table the decoder cannot hold is refused.
std::string checkJpegSegments(std::span<const uint8_t> b) {
  size_t pos = 2;  // after the start-of-image marker
  while (pos < b.size()) {
    if (b[pos] != 0xff) return "damaged JPEG file (expected a marker)";
    while (pos < b.size() && b[pos] == 0xff) ++pos;  // fill bytes
    if (pos >= b.size()) break;
    const uint8_t marker = b[pos++];
    if (marker == 0xd9) return {};  // end of image
    if (marker == 0x00 || marker == 0x01 || isRestartMarker(marker)) continue;
    if (b.size() - pos < 2) break;
    const size_t length = readBe16(&b[pos]);
    if (length < 2) return "damaged JPEG segment length";
    if (b.size() - pos < length) break;
    if (marker == 0xc4)
      if (std::string why = checkJpegHuffmanTables(&b[pos + 2], length - 2); !why.empty()) return why;
    pos += length;
    if (marker == 0xda) {
      // Coded data runs to the next marker that is not a stuffed 0xff00 or a restart.
      while (pos + 1 < b.size() && !(b[pos] == 0xff && b[pos + 1] != 0 && b[pos + 1] != 0xff &&
                                     !isRestartMarker(b[pos + 1])))
        ++pos;
      if (pos + 1 >= b.size()) break;
    }
  }
  return "truncated JPEG file";
}
}  // namespace

uint64_t newImageVersion() { return g_nextVersion.fetch_add(1, std::memory_order_relaxed); }

std::string checkImage(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return "no data";
  if (!isPng(bytes) && !isJpeg(bytes)) return "not a PNG or JPEG picture";
  // stb takes an int length.
  if (bytes.size() > static_cast<size_t>(1) << 30) return "picture file too large";
  if (isPng(bytes)) {
    if (std::string why = checkPngChunks(bytes); !why.empty()) return why;
  } else if (std::string why = checkJpegSegments(bytes); !why.empty()) {
    return why;
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                             &channels))
    return std::string("unreadable picture: ") + stbi_failure_reason();
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
      static_cast<long long>(w) * h > kMaxImagePixels)
    return "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
  return {};
}

DecodedImage decodeImage(std::span<const uint8_t> bytes) {
  if (std::string why = checkImage(bytes); !why.empty()) return failure(why);
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) return failure(std::string("unreadable picture: ") + stbi_failure_reason());
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  image.version = newImageVersion();
  stbi_image_free(pixels);
  return {std::move(image), {}};
}

namespace {

bool readBytes(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

DecodedImage loadImageFile(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  if (!readBytes(file, bytes)) return failure("cannot open " + file.string());
  DecodedImage out = decodeImage(bytes);
  if (!out) out.error = file.string() + ": " + out.error;
  return out;
}

std::string checkImageFile(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  if (!readBytes(file, bytes)) return "cannot open " + file.string();
  std::string why = checkImage(bytes);
  return why.empty() ? why : file.string() + ": " + why;
}

std::vector<uint8_t> encodePng(const RgbaImage& image) {
  std::vector<uint8_t> out;
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return out;
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    out.clear();
  return out;
}

}  // namespace engine
