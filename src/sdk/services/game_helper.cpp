/*
 * Settles the device id, country, language and advertising id at start-up, then passes links,
 * sharing, vibration and open ads on to the platform. onCreate loads what earlier runs stored and
 * picks a language; onStart asks the plugin for a missing country or advertising id. Those answers
 * arrive on a plugin thread, cross to the main thread through the world's dispatcher, and end in
 * countryArrived or adsIdentifyArrived, which store them for the next run. Links meet in gotoLink,
 * which checks the scheme before anything is started.
 */
#include "sdk/services/game_helper.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <system_error>

#include "core/game_res.h"
#include "core/player_prefs_util.h"
#include "engine/assets/component_registry.h"
#include "engine/net/url_encode.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/ads/app_open_gate.h"
#include "sdk/services/app_config.h"
#include "sdk/services/country_code_util.h"
#include "sdk/services/file_handler.h"
#include "sdk/services/game_helper_android.h"
#include "sdk/services/sdk_util.h"
#include "sdk/services/text_case.h"
#include "ui/text/mutil_language.h"
#include "sdk/services/log_lines.h"

// POSIX leaves this declaration to the program; openWithDesktop passes it on so that the child
// inherits our environment.
extern char** environ;

using vexra::sdk::plainLine;
using vexra::sdk::printable;
using vexra::plugin::Android::DeviceUtilClient;
using vexra::plugin::Android::GameHelperAndroid;
using vexra::plugin::Android::GetCountryCodeArgs;
using vexra::sdk::AppConfig;
using vexra::sdk::CountryCodeUtil;
using vexra::sdk::FileHandler;
using vexra::sdk::GameRes;
using vexra::sdk::PlayerPrefsUtil;
using vexra::sdk::SdkUtil;

namespace {

constexpr const char* kFacebookPackage = "com.facebook.katana";
constexpr const char* kFanpageWeb = "https://www.facebook.com/";


// Builds a random (version 4) UUID in lower-case hex.
std::string makeUuid() {
  std::random_device rd;
  unsigned char b[16];
  for (size_t i = 0; i < 16; i += 4) {
    // One 32-bit draw fills four bytes, lowest byte first, so four draws make the 16 bytes.
    const unsigned int v = rd();
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  // The high half of byte 6 holds the version, 4, and the top two bits of byte 8 hold the variant,
  // binary 10. A drawn 0xff becomes 0x4f in the first and 0xbf in the second.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  // Room for 32 hex digits, 4 hyphens and the closing zero; deviceUniqueIdentifier checks for the
  // same 36 characters when it reads an id back.
  char text[37];
  std::snprintf(text, sizeof(text), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

// The link's scheme when it is one we open ("http", "https", "market"), else "".
std::string allowedScheme(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "";  // no spaces or control characters
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon + 3 >= url.size()) return "";
  const std::string scheme = vexra::sdk::asciiLower(url.substr(0, colon));
  return scheme == "http" || scheme == "https" || scheme == "market" ? scheme : "";
}

// Starts xdg-open with the link as its one argument: no shell sees it.
void openWithDesktop(const std::string& url) {
  // The child ids are kept between calls so that finished children can be collected; otherwise
  // each would stay a zombie while the program runs.
  static std::vector<pid_t> children;
  // With WNOHANG, waitpid gives 0 while the child still runs, and that entry stays. A collected
  // child or an error gives another value and removes it.
  std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  std::string program = "xdg-open";
  // The argument array needs writable, zero-ended text, so it points into local copies that
  // outlive the spawn call.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, with 0 for success, so errno is not consulted.
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) children.push_back(pid);
  else SdkUtil::logE("gotoLink: xdg-open could not be started");
}

}  // namespace

// ---------------------------------------------------------------- start-up

void GameHelper::onCreate() {
  if (instance_ && instance_.get() != this) {
    world().destroy(&object());
    return;
  }
  instance_ = this;
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  deviceid = deviceUniqueIdentifier();
  countryCode = prefs.getString("mem_countryCode", "");
  languageCode = prefs.getString("mem_languageCode", CountryDefault);
  AdsIdentify = prefs.getString("key_ads_identify", "");
  // An id that starts this way counts as none, which makes onStart ask for it again.
  if (AdsIdentify.starts_with("00000000-0000")) AdsIdentify = "";

  // First choice after the stored language is the device's own, which the plugin gives at once, so
  // a client local to this block is enough. A stored "en" counts as unknown too, so the device is
  // asked again at each such start.
  if (isUnknownLanguage(languageCode)) {
    DeviceUtilClient client;
    const std::string code = vexra::sdk::asciiLower(client.getLanguageCode());
    languageCode = code;
    SdkUtil::logd("getLanguageCode=" + code);
    prefs.setString("mem_languageCode", code);
  }
  // If the device also gave nothing or "en", the stored country decides: "vn" matches "vi-VN" and
  // gives "vi". With no country stored yet the result is "default", until countryArrived looks
  // again. This result is not saved.
  if (isUnknownLanguage(languageCode)) {
    languageCode = CountryCodeUtil::getLanguageCodeFromCountryCode(countryCode);
    if (languageCode.empty()) languageCode = CountryDefault;
  }
  MutilLanguage::Instance().initRes();
}

void GameHelper::onStart() {
  if (instance_.get() != this) return;  // a duplicate on its way out
  if (AdsHelper* ads = AdsHelper::Instance()) ads->configWithRegion();
  // A country known from an earlier run is not asked for again.
  if (countryCode.empty() || countryCode == CountryDefault) requestCountry();
  if (AdsIdentify.size() <= 1) requestAdsIdentify();
}

void GameHelper::requestCountry() {
  // The client is a member because the answer comes after this method returns; a local one would
  // be destroyed first, and its answer with it.
  countryClient_ = std::make_unique<DeviceUtilClient>();
  engine::Dispatcher* dispatcher = &world().dispatcher();
  // The helper may be destroyed before the answer is handled, so the handler carries a Ref, which
  // is resolved in the posted task and not on the plugin's thread.
  engine::Ref<GameHelper> self = this;
  // Runs on the plugin's thread: touches nothing but its own copies.
  countryClient_->onGetCountryCode.add([dispatcher, self](DeviceUtilClient*, const GetCountryCodeArgs& args) {
    std::string code = vexra::sdk::asciiLower(args.CountryCode);
    dispatcher->post([self, code = std::move(code)] {
      // With the helper gone the code is still stored, so the next run starts with it.
      if (GameHelper* helper = self.get()) helper->countryArrived(code);
      else PlayerPrefsUtil::Instance().setString("mem_countryCode", code);
    });
  });
  // Asked after the handler is added, so that a quick answer finds its subscriber.
  countryClient_->getCountryCode(false);
}

void GameHelper::requestAdsIdentify() {
  // A separate client from requestCountry's: both questions are answered through the same event,
  // and its arguments do not say which one was asked.
  adsIdClient_ = std::make_unique<DeviceUtilClient>();
  engine::Dispatcher* dispatcher = &world().dispatcher();
  engine::Ref<GameHelper> self = this;
  adsIdClient_->onGetCountryCode.add([dispatcher, self](DeviceUtilClient*, const GetCountryCodeArgs& args) {
    dispatcher->post([self, id = args.CountryCode] {
      if (GameHelper* helper = self.get()) helper->adsIdentifyArrived(id);
      else PlayerPrefsUtil::Instance().setString("key_ads_identify", id);
    });
  });
  adsIdClient_->getAdsIdentify();
}

void GameHelper::countryArrived(const std::string& code) {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  countryCode = code;
  SdkUtil::logd("countryCode=" + countryCode);
  prefs.setString("mem_countryCode", countryCode);
  // A language already settled from storage or the device is left alone; the country replaces it
  // only while it is empty, "default" or "en".
  if (isUnknownLanguage(languageCode)) {
    SdkUtil::logd("HandleGetCountryCode languageCode=" + languageCode);
    languageCode = CountryCodeUtil::getLanguageCodeFromCountryCode(countryCode);
    SdkUtil::logd("HandleGetCountryCode after languageCode=" + languageCode);
    // "en" is not worth storing, since the next start would treat it as unknown anyway. For "us"
    // the language becomes "en" for this run and the stored value stays as it was.
    if (languageCode != "en") prefs.setString("mem_languageCode", languageCode);
  }
  if (languageCode.empty()) languageCode = CountryDefault;
  // The region and the texts are set up again after both codes have their new values.
  if (AdsHelper* ads = AdsHelper::Instance()) ads->configWithRegion();
  MutilLanguage::Instance().reInitRes();
}

void GameHelper::adsIdentifyArrived(const std::string& id) {
  AdsIdentify = id;
  SdkUtil::logd("AdsIdentify=" + AdsIdentify);
  PlayerPrefsUtil::Instance().setString("key_ads_identify", AdsIdentify);
}

// "en" is grouped with the unknown values so that a more specific answer from the device or the
// country can replace it.
bool GameHelper::isUnknownLanguage(const std::string& code) {
  return code.empty() || code == CountryDefault || code == "en";
}

// Looks in three places in turn: the file, the ids that could not be stored in this run, and then
// a new id. Without a world there is no folder to keep one in, so every such call makes another.
std::string GameHelper::deviceUniqueIdentifier() {
  engine::World* world = engine::World::current();
  if (!world) return makeUuid();
  const std::filesystem::path dir = world->dataDir();
  const std::filesystem::path file = dir / "device_id";
  {
    std::ifstream in(file);
    std::string stored;
    // The length is the whole check on the file: a first line of any other size is ignored and the
    // file is written anew.
    if (in && std::getline(in, stored) && stored.size() == 36) return stored;
  }
  // An id that could not be stored (a full disk) stays the same for the rest
  // of the run instead of changing at every call.
  static std::map<std::filesystem::path, std::string> notKept;
  // Keyed by folder, so a world with another data folder gets its own id.
  if (auto it = notKept.find(dir); it != notKept.end()) return it->second;
  const std::string made = makeUuid();
  std::error_code ec;
  // An error here needs no handling of its own: the write below then fails and takes the path for
  // an id that is not kept.
  std::filesystem::create_directories(dir, ec);
  const std::string line = made + '\n';
  if (!FileHandler::writeBytes(file.string(), std::vector<std::uint8_t>(line.begin(), line.end()))) {
    SdkUtil::logE("device id not kept in " + file.string() + "; using it for this run only");
    notKept.emplace(dir, made);
  }
  return made;
}

// ---------------------------------------------------------------- links

void GameHelper::rate() { gotoStore(AppConfig::appid); }

void GameHelper::gotoStore(const std::string& idapp) {
  // Encoding keeps characters such as "&" or "#" in the id from changing the rest of the store
  // link.
  gotoLink(AppConfig::format(AppConfig::urlstore, engine::urlEncode(idapp)));
}

bool GameHelper::gotoLink(const std::string& url) {
  const std::string scheme = allowedScheme(url);
  if (scheme.empty()) {
    // A refused link may hold control characters, so it goes through printable before it is
    // logged; an accepted one has none.
    SdkUtil::logW("gotoLink refused url=" + printable(url));
    return false;
  }
  SdkUtil::logd("gotoLink url=" + url);
  // The result tells whether the link was accepted, not whether a program opened: a "market" link,
  // or any link while openLinksExternally is off, is logged and returns true.
  if (openLinksExternally && scheme != "market") openWithDesktop(url);
  return true;
}

std::string GameHelper::getlinkStore() const { return AppConfig::format(AppConfig::urlstore, AppConfig::appid); }

std::string GameHelper::getlinkHttpStore() const { return AppConfig::format(AppConfig::urlstorehttp, AppConfig::appid); }

void GameHelper::openFanpage(const std::string& pageid) {
  if (checkPackageAppIsPresent(kFacebookPackage)) gotoLink("fb://page/" + engine::urlEncode(pageid));
  else gotoLink(kFanpageWeb + engine::urlEncode(pageid));
}

bool GameHelper::checkPackageAppIsPresent(const std::string& package) const {
  return GameHelperAndroid::checkPackageAppIsPresent(package);
}

// ---------------------------------------------------------------- device services

void GameHelper::Share(const std::string& body, const std::string& filePath, const std::string& url,
                       const std::string& subject, const std::string& mimeType, bool chooser,
                       const std::string& chooserText) {
  ShareMultiple(body, {filePath}, url, subject, mimeType, chooser, chooserText);
}

void GameHelper::ShareMultiple(const std::string& body, const std::vector<std::string>& filePaths,
                               const std::string& url, const std::string& subject, const std::string& mimeType,
                               bool chooser, const std::string& chooserText) {
  plainLine("mysdk ShareMultiple 1");
  GameHelperAndroid::Share(body, subject, url, filePaths, mimeType, chooser, chooserText);
}

void GameHelper::pushLocalNotify(const NotifyObject&) {}

// Gives the amplitude first and the duration in milliseconds second, the order Vibrate unpacks:
// Vib_Heavy is amplitude 100 for 70 ms. Types without a case of their own get 100 for 40 ms.
std::pair<int, int> GameHelper::vibration(Type_vibreate type) {
  switch (type) {
    case Type_vibreate::Vib_Max: return {100, 200};
    case Type_vibreate::Vib_Error: return {-1, 70};
    case Type_vibreate::Vib_Success: return {-1, 60};
    case Type_vibreate::Vib_Waring: return {-1, 50};
    case Type_vibreate::Vib_Light: return {100, 50};
    case Type_vibreate::Vib_Medium: return {100, 60};
    case Type_vibreate::Vib_Heavy: return {100, 70};
    default: return {100, 40};
  }
}

void GameHelper::Vibrate(Type_vibreate type) {
  // A missing setting counts as on; a stored 0 turns vibration off.
  if (PlayerPrefsUtil::Instance().getInt("key_config_vibrate", 1) == 0) return;
  plainLine("mysdk Vibrate 1");
  const auto [amplitude, ms] = vibration(type);
  GameHelperAndroid::Vibrate(amplitude, ms);
}

bool GameHelper::appReview() {
  SdkUtil::logd("appReview: in-app review requested");
  return GameHelperAndroid::appReview();
}

void GameHelper::requestIDFA() { requestIDFABookkeeping(); }

void GameHelper::requestIDFABookkeeping() {
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  // Marks the request as done once the player is at the due level. With the default, reaching
  // level 2 stores -1, and the test for at least 1 keeps that from matching again.
  const int dueLevel = prefs.getInt("lv_show_request_idfa", 2);
  if (dueLevel >= 1 && dueLevel == GameRes::Level()) prefs.setInt("lv_show_request_idfa", -1);
}

void GameHelper::configAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow) {
  GameHelperAndroid::configAppOpenAd(typeShow, showAtOpen, isShowFirst, deltaTimeShow);
}

void GameHelper::loadAppOpenAdFull() {
  const AppOpenGate gate = AppOpenGate::read();
  plainLine("mysdk: loadAppOpenAdFull " + gate.text());
  // Type 0 is shown by the platform side in showAppOpenAd, so there is nothing to load through
  // AdsHelper for it.
  if (!gate.open() || AppOpenGate::openAdType() == 0) return;
  if (AdsHelper* ads = AdsHelper::Instance()) ads->loadFull4ThisTurn(true, 99, false, nullptr);
}

void GameHelper::showAppOpenAd() {
  // The gate is read afresh instead of being kept from the load, so a change in between is
  // respected.
  const AppOpenGate gate = AppOpenGate::read();
  plainLine("mysdk: " + gate.text());
  if (!gate.open()) return;
  if (AppOpenGate::openAdType() == 0) GameHelperAndroid::showAppOpenAd();
  else if (AdsHelper* ads = AdsHelper::Instance()) ads->showFull(true, 99, "OpenAds", false, nullptr);
}

DRAWGUARD_COMPONENT(GameHelper)
