/*
 * Keeps one live helper that fills the device identity, opens links, and passes sharing, vibration
 * and review calls to the native layer. onCreate publishes the identity, loads it from stored
 * settings and raises languageChanged; onStart then raises regionChanged and requests the country
 * and the advertising id if they are still unset. Those answers are copied in the plugin's
 * callback and posted to the main-thread dispatcher, where they update the helper, or only the
 * stored settings if it is gone.
 */
#include "sdk/device/game_helper.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstdio>

#include "engine/assets/component_registry.h"
#include "engine/net/url_encode.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/base/app_config.h"
#include "sdk/base/log_lines.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/base/stored_settings.h"
#include "sdk/base/text_case.h"
#include "sdk/base/tracking_permission.h"
#include "sdk/services/country_code_util.h"
#include "sdk/services/device_id.h"
#include "sdk/services/game_helper_android.h"

// POSIX leaves this declaration to the program; posix_spawnp gets it so that the child inherits
// this process's environment.
extern char** environ;

using vexra::sdk::plainLine;
using vexra::sdk::printable;
using vexra::plugin::Android::DeviceUtilClient;
using vexra::plugin::Android::GameHelperAndroid;
using vexra::plugin::Android::GetCountryCodeArgs;
using vexra::sdk::AppConfig;
using vexra::sdk::CountryCodeUtil;
using vexra::sdk::PlayerPrefsUtil;
using vexra::sdk::SdkUtil;

namespace {

constexpr const char* kFacebookPackage = "com.facebook.katana";
constexpr const char* kFanpageWeb = "https://www.facebook.com/";


// The link's scheme when it is one we open ("http", "https", "market"), else "".
std::string allowedScheme(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "";  // no spaces or control characters
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon + 3 >= url.size()) return "";
  const std::string scheme = vexra::sdk::asciiLower(url.substr(0, colon));
  return scheme == "http" || scheme == "https" || scheme == "market" ? scheme : "";
}

#ifdef __EMSCRIPTEN__
// In the browser a link opens in a new tab; the page keeps no handle on it.
void openWithDesktop(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}
#else
// Starts xdg-open with the link as its one argument: no shell sees it.
void openWithDesktop(const std::string& url) {
  static std::vector<pid_t> children;
  // Collects children that ended since the last link, so they do not stay behind as zombies.
  // waitpid with WNOHANG gives 0 only while a child still runs; its pid or an error both drop the
  // entry.
  std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  // argv needs writable char pointers, so both texts are copied into local strings that live until
  // the spawn call returns.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // A result of 0 means the process was started, not that the link was opened.
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) children.push_back(pid);
  else SdkUtil::logE("gotoLink: xdg-open could not be started");
}
#endif

}  // namespace

// ---------------------------------------------------------------- start-up

void GameHelper::onCreate() {
  // A second helper removes its own object and returns before attaching, so the first one's
  // identity and services stay current.
  if (instance_ && instance_.get() != this) {
    world().destroy(&object());
    return;
  }
  instance_ = this;
  // Attached before languageChanged is raised below, because its subscribers reach the identity
  // through DeviceIdentity::current().
  vexra::sdk::DeviceIdentity::attach(*this, identity);
  vexra::sdk::DeviceServices::attach(*this, *this);
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  identity.deviceid = deviceUniqueIdentifier();
  identity.countryCode = prefs.getString("mem_countryCode", "");
  identity.languageCode = prefs.getString("mem_languageCode", CountryDefault);
  identity.AdsIdentify = prefs.getString("key_ads_identify", "");
  // Clears only the copy in memory; being empty, it makes onStart ask for the id again.
  if (identity.AdsIdentify.starts_with("00000000-0000")) identity.AdsIdentify = "";

  // A stored "en" also enters here, so the device is asked again; a stored "fr" skips this step
  // and the next.
  if (isUnknownLanguage(identity.languageCode)) {
    DeviceUtilClient client;
    const std::string code = vexra::sdk::asciiLower(client.getLanguageCode());
    identity.languageCode = code;
    SdkUtil::logd("getLanguageCode=" + code);
    prefs.setString("mem_languageCode", code);
  }
  // A device answer of "en" still lands here and gives way to the language of the stored country,
  // or to the default when that is empty. Unlike the device's answer, this result is not stored.
  if (isUnknownLanguage(identity.languageCode)) {
    identity.languageCode = CountryCodeUtil::getLanguageCodeFromCountryCode(identity.countryCode);
    if (identity.languageCode.empty()) identity.languageCode = CountryDefault;
  }
  vexra::sdk::DeviceIdentity::languageChanged().invoke(true);
}

void GameHelper::onStart() {
  if (instance_.get() != this) return;  // a duplicate on its way out
  // Subscribers choose with the stored country first; countryArrived raises the event again if a
  // new one comes.
  vexra::sdk::DeviceIdentity::regionChanged().invoke();
  if (identity.countryCode.empty() || identity.countryCode == CountryDefault) requestCountry();
  if (identity.AdsIdentify.size() <= 1) requestAdsIdentify();
}

void GameHelper::requestCountry() {
  // Held in a member because the answer comes after this function returns; the client in onCreate
  // can be local, as its call returns the code directly.
  countryClient_ = std::make_unique<DeviceUtilClient>();
  // Fetched now so that the callback need not go through the helper, which may be gone by then.
  engine::Dispatcher* dispatcher = &world().dispatcher();
  engine::Ref<GameHelper> self = this;
  // Runs on the plugin's thread: touches nothing but its own copies.
  countryClient_->onGetCountryCode.add([dispatcher, self](DeviceUtilClient*, const GetCountryCodeArgs& args) {
    std::string code = vexra::sdk::asciiLower(args.CountryCode);
    dispatcher->post([self, code = std::move(code)] {
      if (GameHelper* helper = self.get()) helper->countryArrived(code);
      else PlayerPrefsUtil::Instance().setString("mem_countryCode", code);
    });
  });
  // Called after the handler is added, so that even an immediate answer is not missed.
  countryClient_->getCountryCode(false);
}

void GameHelper::requestAdsIdentify() {
  adsIdClient_ = std::make_unique<DeviceUtilClient>();
  engine::Dispatcher* dispatcher = &world().dispatcher();
  engine::Ref<GameHelper> self = this;
  // The advertising id arrives in the CountryCode field of the same event, so a separate client
  // keeps the two answers apart. Its letter case is left alone.
  adsIdClient_->onGetCountryCode.add([dispatcher, self](DeviceUtilClient*, const GetCountryCodeArgs& args) {
    dispatcher->post([self, id = args.CountryCode] {
      if (GameHelper* helper = self.get()) helper->adsIdentifyArrived(id);
      else PlayerPrefsUtil::Instance().setString("key_ads_identify", id);
    });
  });
  adsIdClient_->getAdsIdentify();
}

void GameHelper::countryArrived(const std::string& code) {
  // The country, the language it implies and the region's ads settings, in one commit.
  engine::Settings::Batch oneCommit(storedSettings(*this));
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  identity.countryCode = code;
  SdkUtil::logd("countryCode=" + identity.countryCode);
  prefs.setString("mem_countryCode", identity.countryCode);
  if (isUnknownLanguage(identity.languageCode)) {
    SdkUtil::logd("HandleGetCountryCode languageCode=" + identity.languageCode);
    identity.languageCode = CountryCodeUtil::getLanguageCodeFromCountryCode(identity.countryCode);
    SdkUtil::logd("HandleGetCountryCode after languageCode=" + identity.languageCode);
    if (identity.languageCode != "en") prefs.setString("mem_languageCode", identity.languageCode);
  }
  // Applied after the store above, so the default stays in memory and is not written.
  if (identity.languageCode.empty()) identity.languageCode = CountryDefault;
  // Both events run their handlers before returning, while the batch is still open; posting them
  // instead would put the handlers' writes outside this commit.
  vexra::sdk::DeviceIdentity::regionChanged().invoke();
  vexra::sdk::DeviceIdentity::languageChanged().invoke(false);
}

// Raises no event: readers see the new id the next time they read the identity.
void GameHelper::adsIdentifyArrived(const std::string& id) {
  identity.AdsIdentify = id;
  SdkUtil::logd("AdsIdentify=" + identity.AdsIdentify);
  PlayerPrefsUtil::Instance().setString("key_ads_identify", identity.AdsIdentify);
}

// Counting "en" as unknown lets the country's language replace it, both in onCreate and in
// countryArrived.
bool GameHelper::isUnknownLanguage(const std::string& code) {
  return code.empty() || code == CountryDefault || code == "en";
}

std::string GameHelper::deviceUniqueIdentifier() { return vexra::sdk::deviceUniqueIdentifier(); }

// ---------------------------------------------------------------- links

void GameHelper::rate() { gotoStore(AppConfig::appid); }

void GameHelper::gotoStore(const std::string& idapp) {
  gotoLink(AppConfig::format(AppConfig::urlstore, engine::urlEncode(idapp)));
}

bool GameHelper::gotoLink(const std::string& url) {
  const std::string scheme = allowedScheme(url);
  if (scheme.empty()) {
    SdkUtil::logW("gotoLink refused url=" + printable(url));
    return false;
  }
  // Logged without printable(), because allowedScheme has already refused control characters.
  SdkUtil::logd("gotoLink url=" + url);
  // A market link is only logged, as is every link with openLinksExternally off. The result is
  // still true, so it means accepted, not opened.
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

// Gives the amplitude, then the duration in milliseconds: Vib_Heavy is 100 for 70 ms, and a type
// without a case gets 100 for 40 ms.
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
  // An absent setting reads as 1, so vibration is on until 0 is stored.
  if (PlayerPrefsUtil::Instance().getInt("key_config_vibrate", 1) == 0) return;
  plainLine("mysdk Vibrate 1");
  const auto [amplitude, ms] = vibration(type);
  GameHelperAndroid::Vibrate(amplitude, ms);
}

bool GameHelper::appReview() {
  SdkUtil::logd("appReview: in-app review requested");
  return GameHelperAndroid::appReview();
}

// Runs the same check as GameRes::setLevel; once -1 is stored, a repeated call changes nothing.
void GameHelper::requestIDFA() { vexra::sdk::trackingPermissionBookkeeping(); }

void GameHelper::configAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow) {
  GameHelperAndroid::configAppOpenAd(typeShow, showAtOpen, isShowFirst, deltaTimeShow);
}

void GameHelper::loadAppOpenAdFull() { AdsHelper::loadAppOpenAdFull(); }

void GameHelper::showAppOpenAd() { AdsHelper::showAppOpenAd(); }

DRAWGUARD_COMPONENT(GameHelper)
