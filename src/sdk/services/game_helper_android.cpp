/*
 * Forwards calls to the platform over the native bridge and logs the ones that fail. Share builds
 * an intent step by step and hands it to the current activity, stopping at the first step that
 * fails. The other bridge calls go through gameUtil, which takes the method name and its arguments
 * in order. No state is kept here between calls.
 */
#include "sdk/services/game_helper_android.h"

#include "engine/platform/native_bridge.h"
#include "engine/scene/world.h"
#include "sdk/base/sdk_util.h"

using vexra::sdk::SdkUtil;

namespace vexra::plugin::Android {

namespace {

engine::NativeValue activity() { return engine::NativeBridge::currentActivity(); }

bool gameUtil(const char* method, const engine::NativeArgs& args) {
  engine::NativeResult r = engine::NativeBridge::callStatic(GameHelperAndroid::GameUtilName, method, args);
  // The failure ends here as a log line, such as "vibrate err=" and the bridge's text; only
  // appReview passes the result on to its caller.
  if (!r.ok) SdkUtil::logE(std::string(method) + " err=" + r.error);
  return r.ok;
}

// The share steps write plain lines, numbered.
void shareStep(int step) {
  // With no world running the line is dropped and the share itself goes on.
  if (engine::World* world = engine::World::current()) world->log().info("mysdk ShareAndroid " + std::to_string(step));
}

}  // namespace

void GameHelperAndroid::Share(const std::string& body, const std::string& subject, const std::string& url,
                              const std::vector<std::string>& /*filePaths*/, const std::string& mimeType,
                              bool chooser, const std::string& chooserText) {
  // Logs a failed result and returns true for it, so each step below can leave on one test.
  auto failed = [](const engine::NativeResult& r) {
    if (!r.ok) SdkUtil::logE("ShareAndroid err=" + r.error);
    return !r.ok;
  };
  shareStep(1);
  engine::NativeResult made = engine::NativeBridge::newObject("android.content.Intent", {std::string("android.intent.action.SEND")});
  if (failed(made)) return;
  engine::NativeObjectRef intent = made.object();
  shareStep(2);
  if (failed(intent->call("setType", {mimeType}))) return;
  if (failed(intent->call("putExtra", {std::string("android.intent.extra.SUBJECT"), subject}))) return;
  if (failed(intent->call("putExtra", {std::string("android.intent.extra.TEXT"), body}))) return;
  // An empty url skips step 3, and without a chooser step 4 is skipped too, so such a share logs
  // 1, 2, 5.
  if (!url.empty()) {
    shareStep(3);
    engine::NativeResult uri = engine::NativeBridge::callStatic("android.net.Uri", "parse", {url});
    if (failed(uri)) return;
    if (failed(intent->call("putExtra", {std::string("android.intent.extra.STREAM"), uri.value}))) return;
  }
  if (chooser) {
    shareStep(4);
    engine::NativeResult wrapped =
        engine::NativeBridge::callStatic("android.content.Intent", "createChooser", {intent, chooserText});
    if (failed(wrapped)) return;
    // The chooser is an intent of its own around the first one, and from here on it is the one to
    // start.
    intent = wrapped.object();
  }
  shareStep(5);
  engine::NativeObjectRef current = engine::NativeBridge::currentActivity();
  if (!current) {
    SdkUtil::logE("ShareAndroid err=no current activity");
    return;
  }
  // Nothing follows this step, so the returned flag is dropped and only the log line matters.
  failed(current->call("startActivity", {intent}));
}

bool GameHelperAndroid::checkPackageAppIsPresent(const std::string& /*pkg*/) { return false; }

void GameHelperAndroid::Vibrate(int amply, int lenght) { gameUtil("vibrate", {activity(), amply, lenght}); }

bool GameHelperAndroid::appReview() { return gameUtil("appReview", {activity()}); }

void GameHelperAndroid::configAppOpenAd(int typeShow, int showAtOpen, int isShowFirst, int deltaTimeShow) {
  gameUtil("configAppOpenAd", {activity(), typeShow, showAtOpen, isShowFirst, deltaTimeShow});
}

void GameHelperAndroid::showAppOpenAd() { gameUtil("showAppOpenAd", {}); }

}  // namespace vexra::plugin::Android
