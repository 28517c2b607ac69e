#pragma once
// The attribution helper: one live instance for the whole run (the first is
// kept across scene loads, later copies remove their object). No attribution
// service is called in this system: LogEvent is the entry point the ads
// controller uses when an ad is shown or watched, and it does nothing. The
// app tokens and event tokens are scene data.
#include <map>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace vexra::sdk {

enum class AdjustEventName { Show_ads = 0, Watch_ads = 1, Level_Fail = 2, Level_Pass = 3, Play_level = 4 };

struct MyAdjustEvent {
  std::string name;
  std::string TokenAndroid;
  std::string TokenIOS;
  std::string getEventToken() const { return TokenAndroid; }
  void fields(engine::Fields& f) { f("name", name)("TokenAndroid", TokenAndroid)("TokenIOS", TokenIOS); }
};

class AdjustHelper : public engine::Component {
 public:
  static AdjustHelper* Instance() { return instance_.get(); }

  bool eventBuffering = false;
  bool sendInBackground = false;
  bool launchDeferredDeeplink = true;
  std::string appTokenAndroid = "{YourAppToken}";
  std::string appTokeniOS = "{YourAppToken}";
  std::vector<MyAdjustEvent> listEvent{{"Show_ads", "", ""}, {"Watch_ads", "", ""}};
  bool isInit = false;

  void fields(engine::Fields& f) override {
    f("eventBuffering", eventBuffering)("sendInBackground", sendInBackground)(
        "launchDeferredDeeplink", launchDeferredDeeplink)("appTokenAndroid", appTokenAndroid)(
        "appTokeniOS", appTokeniOS)("listEvent", listEvent);
  }

  void onCreate() override;

  static void LogEvent(AdjustEventName nameEvent, const std::map<std::string, std::string>& dicparam);
  static bool IsEditor() { return false; }

 private:
  inline static engine::Ref<AdjustHelper> instance_;
};

}  // namespace vexra::sdk
