// Picture decoding takes outside bytes (asset files, downloads, caches): it
// must read good PNG files and refuse everything else without crashing.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "engine/platform/image_loader.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

RgbaImage checkerboard(int w, int h) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = (x + y) % 2 ? 255 : 0;
      img.pixels.insert(img.pixels.end(), {v, static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10),
                                           static_cast<uint8_t>(128 + x)});
    }
  return img;
}

std::vector<uint8_t> bytesOf(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xffffffffu;
}

// Recomputes every chunk checksum, so that damage reaches the decoder itself.
void fixChecksums(std::vector<uint8_t>& png) {
  size_t pos = 8;
  while (pos + 12 <= png.size()) {
    const uint32_t len = (uint32_t{png[pos]} << 24) | (uint32_t{png[pos + 1]} << 16) |
                         (uint32_t{png[pos + 2]} << 8) | png[pos + 3];
    if (png.size() - pos - 12 < len) return;
    const uint32_t c = crc32(&png[pos + 4], len + 4);
    for (int i = 0; i < 4; ++i) png[pos + 8 + len + i] = static_cast<uint8_t>(c >> (24 - 8 * i));
    pos += 12 + len;
  }
}

TEST(ImageDecodeTest, PngRoundTripKeepsEveryPixel) {
  const RgbaImage original = checkerboard(7, 5);
  const std::vector<uint8_t> png = encodePng(original);
  ASSERT_FALSE(png.empty());
  DecodedImage decoded = decodeImage(png);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.image->width, 7);
  EXPECT_EQ(decoded.image->height, 5);
  EXPECT_EQ(decoded.image->pixels, original.pixels);
  EXPECT_GT(decoded.image->version, 0u);

  testing_support::TempDir dir;
  dir.write("pic.png", std::string(png.begin(), png.end()));
  EXPECT_TRUE(loadImageFile(dir.path() / "pic.png"));
  DecodedImage missing = loadImageFile(dir.path() / "absent.png");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("absent.png"), std::string::npos);
}

TEST(ImageDecodeTest, RefusesGarbageAndTruncatedFiles) {
  const std::vector<uint8_t> png = encodePng(checkerboard(16, 16));
  std::vector<std::vector<uint8_t>> bad = {
      {},
      bytesOf("hello, not a picture at all"),
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},  // the signature alone
      {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F'},  // a JPEG that stops in its header
      bytesOf("GIF89a\x01\x00\x01\x00"),
      // A JPEG whose Huffman table claims more symbols than a table holds.
      {0xff, 0xd8, 0xff, 0xc4, 0x00, 0x13, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
       0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xd9},
  };
  // Every cut of a good file short of its end.
  for (size_t n = 1; n < png.size(); ++n) bad.emplace_back(png.begin(), png.begin() + static_cast<long>(n));
  for (const auto& bytes : bad) {
    DecodedImage d = decodeImage(bytes);
    EXPECT_FALSE(d) << bytes.size() << " bytes";
    EXPECT_FALSE(d.error.empty());
  }
}

TEST(ImageDecodeTest, RefusesHugeDimensionsBeforeAllocating) {
  std::vector<uint8_t> png = encodePng(checkerboard(4, 4));
  // IHDR width and height sit at bytes 16..23; claim 60000 x 60000.
  for (int i : {16, 20}) {
    png[i] = 0;
    png[i + 1] = 0;
    png[i + 2] = 0xea;
    png[i + 3] = 0x60;
  }
  fixChecksums(png);
  DecodedImage d = decodeImage(png);
  EXPECT_FALSE(d);
}

TEST(ImageDecodeTest, RefusesDamageTheChecksumsCatch) {
  std::vector<uint8_t> png = encodePng(checkerboard(8, 8));
  png[png.size() - 20] ^= 0x40;  // inside the pixel data
  DecodedImage d = decodeImage(png);
  EXPECT_FALSE(d);
  EXPECT_NE(d.error.find("checksum"), std::string::npos) << d.error;
}

TEST(ImageDecodeTest, CorruptedBytesNeverCrash) {
  const std::vector<uint8_t> png = encodePng(checkerboard(24, 24));
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = png;
    const int flips = 1 + static_cast<int>(rng() % 8);
    for (int f = 0; f < flips; ++f) bytes[8 + rng() % (bytes.size() - 8)] = static_cast<uint8_t>(rng());
    // Half the rounds hide the damage from the checksums, so it reaches the decoder.
    if (round % 2) fixChecksums(bytes);
    DecodedImage d = decodeImage(bytes);
    if (d) {
      EXPECT_EQ(d.image->pixels.size(), static_cast<size_t>(d.image->width * d.image->height * 4));
    } else {
      EXPECT_FALSE(d.error.empty());
    }
  }
}

TEST(ImageDecodeTest, EncoderRefusesMalformedPictures) {
  RgbaImage wrong = checkerboard(4, 4);
  wrong.pixels.pop_back();
  EXPECT_TRUE(encodePng(wrong).empty());
  EXPECT_TRUE(encodePng(RgbaImage{}).empty());
}

}  // namespace
