#pragma once
// Logging and time utilities of the SDK layer. Every line starts "mysdk: ".
#include <cstdint>
#include <string>

namespace vexra::sdk {

class SdkUtil {
 public:
  // 0 writes every level; 1 drops debug lines; 2 keeps errors only; 3 silences.
  inline static int levelLog = 0;

  static void logd(const std::string& log);
  static void logW(const std::string& log);
  static void logE(const std::string& log);

  // Milliseconds since 1970-01-01 00:00 UTC.
  static std::int64_t systemCurrentMiliseconds();
};

}  // namespace vexra::sdk
