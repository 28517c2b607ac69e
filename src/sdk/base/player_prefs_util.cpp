#include "sdk/base/player_prefs_util.h"

#include <cstdint>

#include "sdk/base/stored_settings.h"

namespace vexra::sdk {

namespace {

// One fixed substitution of the 26 letters, used for both cases.
constexpr char kLetterSubstitution[] = "qwertyuiopasdfghjklzxcvbnm";

// Integers: stored = value * a + b in 32-bit wrap-around arithmetic. An odd
// multiplier has an inverse modulo 2^32, so every int maps back exactly.
constexpr std::uint32_t kIntScale = 0x2545F491u;
constexpr std::uint32_t kIntOffset = 0x6B3A9C5Du;

constexpr std::uint32_t inverseModulo2To32(std::uint32_t odd) {
  std::uint32_t inv = odd;  // correct to 3 bits; each step doubles the bits
  for (int i = 0; i < 5; ++i) inv *= 2u - odd * inv;
  return inv;
}
constexpr std::uint32_t kIntScaleInverse = inverseModulo2To32(kIntScale);
static_assert(kIntScale * kIntScaleInverse == 1u);

// Floats: a power-of-two scale keeps the map as exact as a float allows.
constexpr float kFloatScale = 2.0f;
constexpr float kFloatOffset = 3.0f;

int encodeInt(int value) {
  return static_cast<int>(static_cast<std::uint32_t>(value) * kIntScale + kIntOffset);
}
int decodeInt(int stored) {
  return static_cast<int>((static_cast<std::uint32_t>(stored) - kIntOffset) * kIntScaleInverse);
}
float encodeFloat(float value) { return value * kFloatScale + kFloatOffset; }
float decodeFloat(float stored) { return (stored - kFloatOffset) / kFloatScale; }

}  // namespace

std::unique_ptr<PlayerPrefsUtil> PlayerPrefsUtil::_instance;

PlayerPrefsUtil& PlayerPrefsUtil::Instance() {
  if (!_instance) _instance = std::make_unique<PlayerPrefsUtil>();
  return *_instance;
}

std::string PlayerPrefsUtil::getKey(const std::string& key) const {
  if (!isEncode) return key;
  std::string out = key;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = kLetterSubstitution[c - 'a'];
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(kLetterSubstitution[c - 'A'] - 'a' + 'A');
  }
  return out;
}

int PlayerPrefsUtil::getInt(const std::string& key, int valdef) const {
  int stored = storedSettings().getInt(getKey(key), valdef);
  return isEncode ? decodeInt(stored) : stored;
}

void PlayerPrefsUtil::setInt(const std::string& key, int val) const {
  storedSettings().setInt(getKey(key), isEncode ? encodeInt(val) : val);
}

float PlayerPrefsUtil::getFloat(const std::string& key, float valdef) const {
  float stored = storedSettings().getFloat(getKey(key), valdef);
  return isEncode ? decodeFloat(stored) : stored;
}

void PlayerPrefsUtil::setFloat(const std::string& key, float val) const {
  storedSettings().setFloat(getKey(key), isEncode ? encodeFloat(val) : val);
}

std::string PlayerPrefsUtil::getString(const std::string& key, const std::string& valdef) const {
  return storedSettings().getString(getKey(key), valdef);
}

void PlayerPrefsUtil::setString(const std::string& key, const std::string& val) const {
  storedSettings().setString(getKey(key), val);
}

}  // namespace vexra::sdk
