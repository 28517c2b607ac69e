#pragma once
// The SDK's device service component. Each loaded scene brings one, which
// becomes GameHelper::Instance() when it is created (a second live one in
// the same scene removes its object); its identity and its DeviceServices
// become current for the layers below at the same moment.
//
// At creation it fixes the device id, the country, the language and the
// advertising id from stored settings ("mem_countryCode", "mem_languageCode",
// "key_ads_identify"), asking the device for the language while it is
// unknown ("", "default" or "en") and deriving it from the country when the
// device cannot tell, then raises languageChanged(true). Before its first
// frame it raises regionChanged (the ads controller selects its region) and
// asks the plugin for the country (while "" or "default") and the
// advertising id (while at most one character) through DeviceUtilClient.
//
// The answers arrive on a plugin thread. There the handler only lower-cases
// the text and posts the rest to the main-thread dispatcher, which sets the
// field, logs, stores, chooses the language and raises regionChanged then
// languageChanged(false) at the next frame, in arrival order. Nothing on the plugin thread touches this
// component: the field is set on the main thread, where every reader is.
// When the helper is gone by then (a scene load), the answer is still
// stored, so the next helper need not ask again.
//
// Links open only for the http, https and market schemes; anything else is
// refused with a log line. On the desktop the link is logged and, when
// openLinksExternally is on, an http(s) link is handed to xdg-open (spawned
// directly, never through a shell).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "sdk/base/device_identity.h"
#include "sdk/services/device_services.h"
#include "sdk/services/device_util_client.h"
#include "sdk/services/update_game_controller.h"

// A fixed name, spelled as outside users spell it: docs/fixed-names.md.
enum class Type_vibreate {
  Vib_Max = 0,
  Vib_Error = 1,
  Vib_Success = 2,
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  Vib_Waring = 3,
  Vib_Light = 4,
  Vib_Medium = 5,
  Vib_Heavy = 6,
  Vib_Min = 7,
};

// A local notification; notifications are not part of this system.
struct NotifyObject {
  std::string title;
  std::string body;
  long long timeMs = 0;
};

class GameHelper : public engine::Component, public vexra::sdk::DeviceServices {
 public:
  static constexpr const char* CountryDefault = "default";

  // The registered live helper; null when none has been created or it is gone.
  static GameHelper* Instance() { return instance_.get(); }

  // Hand http(s) links to the desktop's opener (xdg-open). Off by default, so
  // tests and headless runs never start a browser; the windowed game turns it on.
  inline static bool openLinksExternally = false;

  engine::Ref<vexra::sdk::UpdateGameController> updateGameController;  // scene data
  // Current (DeviceIdentity::current()) while this helper is the live one.
  vexra::sdk::DeviceIdentity identity;

  void fields(engine::Fields& f) override { f("updateGameController", updateGameController); }

  void onCreate() override;
  void onStart() override;

  // Store links and links.
  void rate();
  void gotoStore(const std::string& idapp) override;
  // False when the link was refused (not http, https or market, or malformed).
  bool gotoLink(const std::string& url) override;
  vexra::sdk::UpdateGameController* updatePrompt() const override { return updateGameController.get(); }
  std::string getlinkStore() const;
  std::string getlinkHttpStore() const;
  void openFanpage(const std::string& pageid);
  bool checkPackageAppIsPresent(const std::string& package) const;

  void Share(const std::string& body, const std::string& filePath, const std::string& url, const std::string& subject,
             const std::string& mimeType, bool chooser, const std::string& chooserText);
  void ShareMultiple(const std::string& body, const std::vector<std::string>& filePaths, const std::string& url,
                     const std::string& subject, const std::string& mimeType, bool chooser,
                     const std::string& chooserText);
  void pushLocalNotify(const NotifyObject& notify);

  // Off when "key_config_vibrate" is 0; otherwise logs "mysdk Vibrate 1" and
  // vibrates by the type's amplitude and length.
  void Vibrate(Type_vibreate type);
  // (amplitude, milliseconds) for a type; -1 is the device's default strength.
  static std::pair<int, int> vibration(Type_vibreate type);

  // Asks the platform for its in-app review flow; true when the call went
  // through, false when the platform call failed.
  bool appReview();

  // The tracking-permission check (trackingPermissionBookkeeping); storing
  // the level counter runs the same check with or without a helper.
  void requestIDFA();

  // Passes the app-open settings to the native plugin.
  void configAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow);
  // App-open ads, when their gate is open (AdsHelper does the work).
  void loadAppOpenAdFull();
  void showAppOpenAd();

  // A language that is still to be found: "", "default" or "en".
  static bool isUnknownLanguage(const std::string& code);
  // This installation's device id: a random UUID kept in "device_id" in the data folder.
  static std::string deviceUniqueIdentifier();

 private:
  void requestCountry();
  void requestAdsIdentify();
  void countryArrived(const std::string& code);
  void adsIdentifyArrived(const std::string& id);

  inline static engine::Ref<GameHelper> instance_;

  // Last: released first, which joins the plugin's answer threads.
  std::unique_ptr<vexra::plugin::Android::DeviceUtilClient> countryClient_;
  std::unique_ptr<vexra::plugin::Android::DeviceUtilClient> adsIdClient_;
};
