#pragma once
// Logging, time and formatting utilities of the SDK layer. Log lines start
// "mysdk: " and go to the log of the running world (dropped when there is none).
//
// Wall-clock time in the SDK is systemCurrentMiliseconds(): milliseconds since
// 1970-01-01 00:00 UTC. A test may install its own time source with
// setTimeSource to play hours or days without waiting; every SDK rule that
// measures age (the event queue's 72 hours, the promotion clicks' day, the
// update prompt's minutes, the level timing) reads time through it.
#include <cstdint>
#include <functional>
#include <string>

namespace vexra::sdk {

class SdkUtil {
 public:
  // 0 writes every level; 1 drops debug lines; 2 keeps errors only; 3 silences.
  inline static int levelLog = 0;
  // The screen size last seen, -1 until known (kept for callers that read them).
  inline static int screenWith = -1;
  inline static int screenHight = -1;
  // The cached platform SDK level; 0 until read.
  inline static int verSdk = 0;

  static void logd(const std::string& log);
  static void logW(const std::string& log);
  static void logE(const std::string& log);

  // Milliseconds since 1970-01-01 00:00 UTC, from the time source.
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  static std::int64_t systemCurrentMiliseconds();
  // Replaces the time source (an empty function restores the system clock).
  using TimeSource = std::function<std::int64_t()>;
  static void setTimeSource(TimeSource source);

  // verSdk when above 0; otherwise the static field "SDK_INT" of the native
  // class "android.os.Build$VERSION" through the native bridge, cached in
  // verSdk (0 when it cannot be read, and then not cached).
  static int getAndroidBuildVersion();

  // Decimal digits with "." between groups of three from the right: 1234567
  // gives "1.234.567". A negative value keeps its sign in front.
  static std::string converMoney(int money);
  static std::string formatNumber(int number);
  // money / 1000 (integer division) when money >= 1000, else money, grouped
  // the same way; no suffix.
  static std::string converMoneyK(int money);
  // The stored "mem_name_player" when not empty; otherwise "Player_", two
  // random lower-case letters and (seconds since 1970) mod 10000. Not stored.
  static std::string genPlayerName();
  // "h:mm:ss": 3725 gives "1:02:05". A negative count keeps its sign in front.
  static std::string int2TimeString(int seconds);
  // The screen's longer side over its shorter side is below 1.49 (false for a zero-size screen).
  static bool isiPad();
  // The screen's dpi: 264 when it reports 0 or less, dpi * 1.5 when it
  // reports a value in (0, 1]. Logs the raw and the resulting value.
  static float ScreenDpi();

 private:
  inline static TimeSource timeSource_;
};

}  // namespace vexra::sdk
