#pragma once
// Static calls into the plugin's game utility class
// "com.vexra.plugin.util.GameUtil" and the platform's share intent, through
// the native bridge. The current activity is the engine player's
// "currentActivity". A failing call is logged and otherwise ignored, except
// appReview, which reports it.
#include <string>
#include <vector>

namespace vexra::plugin::Android {

class GameHelperAndroid {
 public:
  static constexpr const char* GameUtilName = "com.vexra.plugin.util.GameUtil";

  // An ACTION_SEND intent of type mimeType with EXTRA_SUBJECT and EXTRA_TEXT;
  // EXTRA_STREAM = url parsed as a URI when url is not empty (filePaths are not
  // used); wrapped in a chooser titled chooserText when chooser is set; started
  // from the current activity. Each step logs "mysdk ShareAndroid <n>".
  static void Share(const std::string& body, const std::string& subject, const std::string& url,
                    const std::vector<std::string>& filePaths, const std::string& mimeType, bool chooser,
                    const std::string& chooserText);
  // The bridge cannot test for installed packages: always false.
  static bool checkPackageAppIsPresent(const std::string& pkg);
  // "vibrate"(activity, amply, lenght); amply -1 asks for the device's default strength.
  static void Vibrate(int amply, int lenght);
  // "appReview"(activity); false when the platform call failed.
  static bool appReview();
  static void configAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow);
  static void showAppOpenAd();
};

}  // namespace vexra::plugin::Android
