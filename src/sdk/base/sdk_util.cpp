/*
 * Filters log lines by levelLog, reads the clock through a replaceable source, and turns numbers
 * and durations into text. Logging, the random index and the two screen queries ask for the
 * current world and manage without one: the line is dropped, a local generator steps in, isiPad
 * answers false and ScreenDpi starts from 0. The time source, the log level and the cached
 * platform level are statics, so they outlast a world.
 */
#include "sdk/base/sdk_util.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <fmt/format.h>

#include "engine/platform/native_bridge.h"
#include "engine/platform/screen.h"
#include "engine/scene/random.h"
#include "engine/scene/world.h"
#include "sdk/base/player_prefs_util.h"

namespace vexra::sdk {

namespace {

void write(engine::LogLevel level, const std::string& log) {
  // Static helpers may run with no world (at start-up or shut-down): drop the line.
  if (engine::World* world = engine::World::current()) world->log().write(level, "mysdk: " + log);
}

// Callers pass an int, so in 64 bits even the lowest int can be negated without overflow.
std::string groupDigits(long long value) {
  const bool negative = value < 0;
  const std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  // The leading group takes the 1 to 3 digits left over: 1234567 starts with "1", then adds "234"
  // and "567". For 123456 the remainder is 0 and must become 3, or the text would start with a
  // dot.
  const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (size_t i = first; i < digits.size(); i += 3) {
    out += '.';
    out.append(digits, i, 3);
  }
  return negative ? "-" + out : out;
}

int randomIndex(int count) {
  if (engine::World* world = engine::World::current()) return world->service<engine::Random>().range(0, count);
  static std::mt19937 fallback{std::random_device{}()};
  // This distribution includes both ends, hence count - 1: a count of 26 gives 0 to 25, which
  // genPlayerName adds to 'a'.
  return std::uniform_int_distribution<int>(0, count - 1)(fallback);
}

}  // namespace

void SdkUtil::logd(const std::string& log) {
  if (levelLog <= 0) write(engine::LogLevel::Info, log);
}

void SdkUtil::logW(const std::string& log) {
  if (levelLog <= 1) write(engine::LogLevel::Warning, log);
}

void SdkUtil::logE(const std::string& log) {
  if (levelLog <= 2) write(engine::LogLevel::Error, log);
}

std::int64_t SdkUtil::systemCurrentMiliseconds() {
  if (timeSource_) return timeSource_();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SdkUtil::setTimeSource(TimeSource source) { timeSource_ = std::move(source); }

int SdkUtil::getAndroidBuildVersion() {
  if (verSdk > 0) return verSdk;
  engine::NativeResult r = engine::NativeBridge::getStatic("android.os.Build$VERSION", "SDK_INT");
  const auto value = r.ok ? r.integer() : std::nullopt;
  // Returning before verSdk is set makes the next call ask the bridge again.
  if (!value || *value <= 0) {
    if (!r.ok) logd("getAndroidBuildVersion err=" + r.error);
    return 0;
  }
  verSdk = static_cast<int>(*value);
  return verSdk;
}

std::string SdkUtil::converMoney(int money) { return groupDigits(money); }

std::string SdkUtil::formatNumber(int number) { return groupDigits(number); }

std::string SdkUtil::converMoneyK(int money) { return groupDigits(money >= 1000 ? money / 1000 : money); }

std::string SdkUtil::genPlayerName() {
  std::string stored = PlayerPrefsUtil::Instance().getString("mem_name_player", "");
  if (!stored.empty()) return stored;
  std::string name = "Player_";
  for (int i = 0; i < 2; ++i) name += static_cast<char>('a' + randomIndex(26));
  // Not padded: 1700000042 seconds ends in 0042 and gives "42".
  name += std::to_string((systemCurrentMiliseconds() / 1000) % 10000);
  return name;
}

std::string SdkUtil::int2TimeString(int seconds) {
  const long long total = seconds;
  const long long s = total < 0 ? -total : total;
  char text[48];
  std::snprintf(text, sizeof(text), "%s%lld:%02lld:%02lld", total < 0 ? "-" : "", s / 3600, (s / 60) % 60, s % 60);
  return text;
}

bool SdkUtil::isiPad() {
  engine::World* world = engine::World::current();
  if (!world) return false;
  const engine::Screen& screen = world->service<engine::Screen>();
  const float longer = static_cast<float>(std::max(screen.width(), screen.height()));
  const float shorter = static_cast<float>(std::min(screen.width(), screen.height()));
  if (shorter <= 0) return false;
  // A 2048 x 1536 screen gives 1.33 and passes; 1920 x 1080 gives 1.78 and does not.
  return longer / shorter < 1.49f;
}

float SdkUtil::ScreenDpi() {
  engine::World* world = engine::World::current();
  const float raw = world ? world->service<engine::Screen>().dpi() : 0.0f;
  logd("Android dpi=" + fmt::format("{}", raw));
  float dpi = raw;
  if (raw <= 0) dpi = 264;
  else if (raw <= 1) dpi = raw * 1.5f;
  logd("screen dpi=" + fmt::format("{}", dpi));
  return dpi;
}

}  // namespace vexra::sdk
