// The desktop's device utility: locale, advertising id, and the
// "com.vexra.plugin.util.DeviceUtil" class that answers through a proxy.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <system_error>

#include "engine/platform/uuid.h"
#include "engine/scene/world.h"
#include "engine/store/atomic_file.h"
#include "engine/thread/background_tasks.h"
#include "platform/desktop/desktop_common.h"
#include "platform/desktop/desktop_plugin.h"

namespace desktop {

namespace {

bool allLetters(std::string_view s) {
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

bool allAlnum(std::string_view s) {
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One advertising-id file per installation; two questions at once must not make two ids.
std::mutex& advertisingIdMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

DesktopLocale parseLocale(std::string_view value) {
  const DesktopLocale fallback{kDefaultLanguage, kDefaultCountry};
  std::string_view v = value;
  if (size_t cut = v.find_first_of(".@"); cut != std::string_view::npos) v = v.substr(0, cut);
  if (v.empty() || v == "C" || v == "POSIX") return fallback;
  std::string_view language = v, country;
  if (size_t underscore = v.find('_'); underscore != std::string_view::npos) {
    language = v.substr(0, underscore);
    country = v.substr(underscore + 1);
    if (country.size() < 2 || country.size() > 3 || !allAlnum(country)) return fallback;
  }
  if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return fallback;
  return {lower(language), lower(country)};
}

DesktopLocale localeFromEnvironment() {
  for (const char* name : {"LC_ALL", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return parseLocale(value);
  return parseLocale("");
}

std::string advertisingId(const std::filesystem::path& dataDir, std::string* notKept, bool durable) {
  std::lock_guard lock(advertisingIdMutex());
  const std::filesystem::path file = dataDir / kAdvertisingIdFile;
  {
    std::ifstream in(file);
    std::string stored;
    if (in && std::getline(in, stored) && engine::isUuid(stored)) return stored;
  }
  // An id that could not be stored (a full disk) stays the same for the rest
  // of the run instead of changing at every question.
  static std::map<std::filesystem::path, std::string> unstored;
  if (auto it = unstored.find(dataDir); it != unstored.end()) return it->second;
  const std::string made = engine::makeUuid();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  engine::AtomicWriteOptions options;
  options.durable = durable;
  if (!engine::writeFileAtomically(file, made + '\n', options)) {
    unstored.emplace(dataDir, made);
    if (notKept) *notKept = "advertising id not kept in " + file.string() + "; using it for this run only";
  }
  return made;
}

namespace {

// "com.vexra.plugin.util.DeviceUtil", made with (activity, IFGetCountry proxy).
class DeviceUtil : public engine::NativeObject {
 public:
  static constexpr const char* kName = "com.vexra.plugin.util.DeviceUtil";

  DeviceUtil(std::filesystem::path dataDir, bool durable, engine::NativeObjectRef callback)
      : NativeObject(kName), dataDir_(std::move(dataDir)), durable_(durable), callback_(std::move(callback)) {}

  engine::NativeResult call(std::string_view method, const engine::NativeArgs& args) override {
    if (method == "getCountryCode") {
      if (!engine::argBool(args, 0)) return engine::NativeResult::failure("getCountryCode takes one boolean");
      const std::string country = localeFromEnvironment().country;
      answer(country);
      return engine::NativeResult::success();
    }
    if (method == "getLanguageCode") return engine::NativeResult::success(localeFromEnvironment().language);
    if (method == "getAdsIdentify") {
      // Found here, so that a failure to keep it is said on the main thread.
      std::string notKept;
      answer(advertisingId(dataDir_, &notKept, durable_));
      if (!notKept.empty()) log(notKept);
      return engine::NativeResult::success();
    }
    return noSuchMethod(method);
  }

 private:
  void answer(std::string text) {
    answers_.post([callback = callback_, text = std::move(text)] { callback->call("ongetCountry", {text}); });
  }

  std::filesystem::path dataDir_;
  bool durable_;  // false for a world's scratch data folder
  engine::NativeObjectRef callback_;
  // Answers off the main thread, as a phone's plugin gives them; last, so
  // that every answer has run before the members above go.
  engine::BackgroundTasks answers_;
};

[[maybe_unused]] const bool registered = [] {
  engine::NativeClass c;
  c.construct = [](const engine::NativeArgs& args) -> engine::NativeResult {
    const std::filesystem::path dataDir = activityDataDir(engine::argObject(args, 0));
    engine::NativeObjectRef callback = engine::argObject(args, 1);
    if (dataDir.empty()) return engine::NativeResult::failure("DeviceUtil needs the current activity");
    if (!callback) return engine::NativeResult::failure("DeviceUtil needs an IFGetCountry callback");
    // Made on the main thread, in the activity's world.
    const engine::World* world = engine::World::current();
    const bool durable = !(world && world->config().scratchData);
    return engine::NativeResult::success(
        engine::NativeObjectRef(std::make_shared<DeviceUtil>(dataDir, durable, callback)));
  };
  engine::NativeBridge::registerClass(DeviceUtil::kName, std::move(c));
  return true;
}();

}  // namespace

}  // namespace desktop
