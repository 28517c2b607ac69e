#include "sdk/services/sdk_util.h"

#include <chrono>

#include "engine/scene/world.h"

namespace vexra::sdk {

namespace {

void write(engine::LogLevel level, const std::string& log) {
  // Static helpers may run with no world (at start-up or shut-down): drop the line.
  if (engine::World* world = engine::World::current()) world->log().write(level, "mysdk: " + log);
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
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace vexra::sdk
