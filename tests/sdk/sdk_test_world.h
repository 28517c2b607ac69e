#pragma once
// A world over a fresh data folder for the SDK service tests: its log
// captured, a wall clock the test sets (SdkUtil's time source), the locale
// the desktop plugin reads, and the SDK's static state put back between tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "net/http_test_server.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/log_event_api.h"
#include "support/temp_dir.h"

namespace sdk_test {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// 2023-11-14 22:13:20 UTC: a fixed "now" for the age rules.
inline constexpr std::int64_t kNow = 1700000000000;
inline constexpr std::int64_t kHour = 3600 * 1000;

class SdkTestWorld : public ::testing::Test {
 protected:
  SdkTestWorld() {
    vexra::sdk::PlayerPrefsUtil::Instance().isEncode = false;
    vexra::sdk::SdkUtil::levelLog = 0;
    vexra::sdk::SdkUtil::setTimeSource([this] { return now; });
    Myapi::LogEventApi::ResetInstance();
  }
  ~SdkTestWorld() override {
    Myapi::LogEventApi::ResetInstance();
    Myapi::ApiManager::setServerUrl("");
    vexra::sdk::SdkUtil::setTimeSource({});
  }

  void frame() { world.frame(1.0f / 60); }
  bool pumpUntil(const std::function<bool()>& done, double realSeconds = 10) {
    net_test::pumpUntil(world, done, realSeconds);
    return done();
  }
  engine::Settings& settings() { return world.service<engine::Settings>(); }

  std::int64_t now = kNow;
  // The desktop plugin reads the locale from LC_ALL first.
  ScopedEnv locale{"LC_ALL", "en_GB.UTF-8"};
  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  engine::LogCapture log{world.log()};
};

}  // namespace sdk_test
