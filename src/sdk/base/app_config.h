#pragma once
// The application's identity for store links, the event log and the update check.
#include <string>

namespace vexra::sdk {

struct AppConfig {
  static constexpr const char* appid = "com.tavrik.drawguard";
  // Store links, with the app id at {0}.
  static constexpr const char* urlstore = "market://details?id={0}";
  static constexpr const char* urlstorehttp = "https://play.google.com/store/apps/details?id={0}";
  // Sent with every event (LogEventApi).
  static constexpr int gameID = 1003;
  // The version the update check compares with.
  static constexpr int verapp = 101;

  // `pattern` with every "{0}" replaced by `value`.
  static std::string format(const std::string& pattern, const std::string& value) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
      if (pattern.compare(i, 3, "{0}") == 0) {
        out += value;
        i += 3;
      } else {
        out += pattern[i++];
      }
    }
    return out;
  }
};

}  // namespace vexra::sdk
