#pragma once
// Our desktop stand-in for the maker's native plugin. It registers, through
// the engine's native bridge, every class the SDK calls on a phone:
//
//   "com.vexra.plugin.util.DeviceUtil"   object (activity, IFGetCountry proxy):
//       getCountryCode(bool)  answers "ongetCountry"(country) off the main thread
//       getLanguageCode()     the language, at once
//       getAdsIdentify()      answers "ongetCountry"(advertising id) off the main thread
//   "com.vexra.plugin.util.GameUtil"     static vibrate(activity, amplitude, ms),
//       appReview(activity), configAppOpenAd(activity, 4 ints), showAppOpenAd()
//   "com.vexra.plugin.util.MyAdsAdmob", "com.vexra.plugin.util.MyAdsFb"
//       object (activity, IFMyAdsAdmob / IFMyAdsFb proxy): showNative(unit, x, y, w, h)
//       answers "onNativeLoadFail"(text) off the main thread (no native ads
//       here); hideNative()
//   "android.content.Intent", "android.net.Uri" and the activity's
//       startActivity(intent): enough of the share intent to log what would be shared
//
// Country and language come from the user's locale: LC_ALL, else LANG
// ("en_GB.UTF-8" gives language "en", country "gb"). An unset, "C" or "POSIX"
// locale, or one that does not read as language[_COUNTRY], gives the defaults
// language "en" and country "us"; a locale without a country part ("de")
// gives its language and the country "" (unknown). The locale is read on the
// calling (main) thread, when the question is asked.
//
// The advertising id is a random version-4 UUID made on first request and
// kept in the file "advertising_id" of the data folder.
//
// Vibration, review, share, app-open and native-ad calls are written to the
// log of the running world as "desktop: ..." lines. Answers come from the
// process's task thread (engine/thread/background_tasks.h); an object waits
// for its answers when it is destroyed.
#include <filesystem>
#include <string>
#include <string_view>

namespace desktop {

struct DesktopLocale {
  std::string language;
  std::string country;
  bool operator==(const DesktopLocale&) const = default;
};

inline constexpr const char* kDefaultLanguage = "en";
inline constexpr const char* kDefaultCountry = "us";
inline constexpr const char* kAdvertisingIdFile = "advertising_id";

// Reads one locale value: language[_TERRITORY][.codeset][@modifier].
DesktopLocale parseLocale(std::string_view value);
// The user's locale from LC_ALL, else LANG.
DesktopLocale localeFromEnvironment();

// The advertising id of this installation: read from <dataDir>/advertising_id,
// or made and written there (through a temporary file and a rename) when the
// file is missing or does not hold a UUID. An id that cannot be written is
// kept in memory for the rest of the run; the call that made it sets
// `notKept` to a line saying so (once per folder). `durable` syncs a new
// file to the disk (not worth it for a folder thrown away after the run).
// Safe from any thread.
std::string advertisingId(const std::filesystem::path& dataDir, std::string* notKept = nullptr, bool durable = true);

}  // namespace desktop
