/*
 * Connects a native-ad object of the Android plugin with C++ events. Calls go down through
 * plugin_, while reports come back through proxy_, which picks the handler by method name.
 */
#include "sdk/ads/my_ads_native.h"

#include "sdk/base/sdk_util.h"

using vexra::sdk::SdkUtil;

namespace vexra::plugin::Android {

MyAdsNativeBridge::MyAdsNativeBridge(const std::string& className, const std::string& interfaceName,
                                     const std::string& logName) {
  // The proxy must exist first because the native object receives it in its constructor. The
  // interface name is captured by copy, as the parameter is gone when reports arrive.
  proxy_ = std::make_shared<engine::NativeProxy>(
      interfaceName, [this, interfaceName](std::string_view method, const engine::NativeArgs& args) {
        if (method == "onNativeLoaded") {
          onNativeLoaded();
          return engine::NativeResult::success();
        }
        if (method == "onNativeLoadFail") {
          // A report without an error text counts as one with empty text.
          onNativeLoadFail(engine::argText(args, 0).value_or(""));
          return engine::NativeResult::success();
        }
        // An unknown method name is answered with a failure that names it, so a mismatch with the
        // plugin's interface shows up there.
        return engine::NativeResult::failure(interfaceName + " has no " + std::string(method));
      });
  SdkUtil::logd(logName + " 1");
  engine::NativeObjectRef activity = engine::NativeBridge::currentActivity();
  engine::NativeResult made = engine::NativeBridge::newObject(className, {activity, engine::NativeObjectRef(proxy_)});
  // On failure plugin_ stays empty, and showNative and hideNative then return at once.
  if (made.ok) plugin_ = made.object();
  else SdkUtil::logE(logName + " err=" + made.error);
  SdkUtil::logd(logName + " 2");
}

MyAdsNativeBridge::~MyAdsNativeBridge() {
  // The plugin's threads end with its object; only then may the proxy's target go.
  plugin_.reset();
}

void MyAdsNativeBridge::showNative(const std::string& nativeId, float x, float y, float w, float h) {
  if (!plugin_) return;
  engine::NativeResult r = plugin_->call("showNative", {nativeId, x, y, w, h});
  // A failed call is just logged; it raises neither event, so the caller gets no signal from it.
  if (!r.ok) SdkUtil::logE("showNative err=" + r.error);
}

void MyAdsNativeBridge::hideNative() {
  if (!plugin_) return;
  engine::NativeResult r = plugin_->call("hideNative", {});
  if (!r.ok) SdkUtil::logE("hideNative err=" + r.error);
}

void MyAdsNativeBridge::onNativeLoaded() { HandleOnNativeLoaded.invoke(this, NativeAdEventArgs{}); }

void MyAdsNativeBridge::onNativeLoadFail(const std::string&) { HandleOnNativeLoadFail.invoke(this, NativeAdEventArgs{}); }

}  // namespace vexra::plugin::Android
