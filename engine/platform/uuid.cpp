/*
 * Builds a UUID from 16 random bytes, and checks text for the same layout. The check looks only at
 * length, dashes and hex digits, so upper-case letters and other versions pass too.
 */
#include "engine/platform/uuid.h"

#include <cctype>
#include <cstdio>
#include <random>

namespace engine {

std::string makeUuid() {
  // Kept per thread: making one opens the system's source of randomness.
  thread_local std::random_device rd;
  unsigned char b[16];
  for (size_t i = 0; i < 16; i += 4) {
    const unsigned int v = rd();
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  // The low four bits stay random: 0xab becomes 0x4b.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  // Fixes only the top two bits, so this byte's first digit is 8, 9, a or b.
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  char text[37];
  std::snprintf(text, sizeof(text), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

bool isUuid(std::string_view s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

}  // namespace engine
