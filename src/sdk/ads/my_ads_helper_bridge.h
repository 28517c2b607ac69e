#pragma once
// Receives the native side's messages, addressed to the object named
// "MyAdsHelperBridge" with one text argument (only logged):
//   "showOpenAds"          an app-open request: dropped while an ad is showing
//                          or the app-open gate is closed; the first request
//                          of a run uses the app-open flag (which skips the
//                          level, daily and time gates), later ones do not
//   "requestIDFACallBack"  nothing
//   "gameIsResignActive"   to the background: a full-screen show in progress
//                          (recovery state 1) becomes state 2
//   "gameIsBecomeActive"   back in front: each state 2 schedules the
//                          controller's close check 2 s of game time later
// One live bridge for the whole run: the first renames its object to
// "MyAdsHelperBridge" and is kept across scene loads; later copies remove
// their object.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class MyAdsHelperBridge : public engine::Component {
 public:
  static constexpr const char* kObjectName = "MyAdsHelperBridge";
  static constexpr double kCloseCheckSeconds = 2;

  static MyAdsHelperBridge* Instance() { return instance_.get(); }
  // True from the start of the run until the first app-open request reaches the controller.
  inline static bool isFirst = true;

  void onCreate() override;
  void onMessage(std::string_view method, std::string_view arg) override;

  void showOpenAds(std::string_view msg);
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  void requestIDFACallBack(std::string_view msg);
  void gameIsResignActive(std::string_view msg);
  void gameIsBecomeActive(std::string_view msg);
  void waitCheckAdsCloseErr();

 private:
  inline static engine::Ref<MyAdsHelperBridge> instance_;
};
