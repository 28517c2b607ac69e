/*
 * Turns a URL into a file name by base64-encoding it, replacing or dropping "/" and shortening
 * long results with a hash. isCacheName checks a name against the same length limit and a fixed
 * character set.
 */
#include "sdk/services/cache_names.h"

#include <cstdint>
#include <cstdio>

namespace vexra::sdk {

namespace {

// File names may have 255 bytes; "image_" and ".dat" come around the name.
constexpr size_t kMaxName = 200;
// The tail adds "~" and 16 hex digits, so a shortened name has 180 + 17 = 197 characters, within
// kMaxName.
constexpr size_t kKeptPrefix = 180;

}  // namespace

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned char stop a byte of 0x80 or more from sign-extending over its
    // neighbours' bits.
    const std::uint32_t v = (std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16) |
                            (std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                            std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two left-over bytes still give four characters, padded with "=": "A" (0x41) becomes
  // "QQ==".
  if (const size_t rest = bytes.size() - i; rest > 0) {
    std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string cacheNameFromUrl(std::string_view url, char slash) {
  std::string name;
  for (char c : base64(url)) {
    if (c != '/') name += c;
    else if (slash) name += slash;
  }
  if (name.size() <= kMaxName) return name;
  // Hashes the whole URL, not the shortened name, so long URLs with the same first 180 characters
  // still get different tails, barring a hash collision.
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : url) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char tail[24];
  std::snprintf(tail, sizeof(tail), "~%016llx", static_cast<unsigned long long>(hash));
  return name.substr(0, kKeptPrefix) + tail;
}

bool isCacheName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '=' || c == '_' || c == '~';
    if (!ok) return false;
  }
  return true;
}

}  // namespace vexra::sdk
