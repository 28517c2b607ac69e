/*
 * Carries questions to the plugin's native object and turns its callbacks into an event. The
 * constructor builds the proxy first, because the native object takes it as an argument; an answer
 * then runs from the proxy's handler through ongetCountry to the subscribers of onGetCountryCode.
 * When the native object could not be made, the question methods return at once without raising
 * the event.
 */
#include "sdk/services/device_util_client.h"

#include "sdk/base/sdk_util.h"

using vexra::sdk::SdkUtil;

namespace vexra::plugin::Android {

DeviceUtilClient::DeviceUtilClient() {
  // The handler captures this client by address, so it must not run after the client is gone. A
  // wrong method name or a missing text argument goes back to the plugin as a failure and raises
  // no event.
  proxy_ = std::make_shared<engine::NativeProxy>(
      IFGetCountryName, [this](std::string_view method, const engine::NativeArgs& args) -> engine::NativeResult {
        if (method != "ongetCountry") return engine::NativeResult::failure("IFGetCountry has no " + std::string(method));
        auto code = engine::argText(args, 0);
        if (!code) return engine::NativeResult::failure("ongetCountry takes one text");
        ongetCountry(*code);
        return engine::NativeResult::success();
      });
  SdkUtil::logd("DeviceUtilClient 1");
  engine::NativeObjectRef activity = engine::NativeBridge::currentActivity();
  engine::NativeResult made =
      engine::NativeBridge::newObject(DeviceUtilName, {activity, engine::NativeObjectRef(proxy_)});
  // After a failure deviceUtil stays empty, which is the state the question methods test first.
  if (made.ok) deviceUtil = made.object();
  else SdkUtil::logE("DeviceUtilClient err=" + made.error);
  SdkUtil::logd("DeviceUtilClient 2");
}

DeviceUtilClient::~DeviceUtilClient() {
  // The plugin's threads end with its object; only then may the proxy's target go.
  deviceUtil.reset();
}

std::string DeviceUtilClient::getCountryCode(bool isRequestPermission) {
  if (!deviceUtil) return "";
  engine::NativeResult r = deviceUtil->call("getCountryCode", {isRequestPermission});
  if (!r.ok) SdkUtil::logE("getCountryCode err=" + r.error);
  return "";
}

std::string DeviceUtilClient::getLanguageCode() {
  if (!deviceUtil) return "";
  engine::NativeResult r = deviceUtil->call("getLanguageCode", {});
  if (!r.ok) SdkUtil::logE("getLanguageCode err=" + r.error);
  return r.text();
}

void DeviceUtilClient::getAdsIdentify() {
  if (!deviceUtil) return;
  engine::NativeResult r = deviceUtil->call("getAdsIdentify", {});
  if (!r.ok) SdkUtil::logE("getAdsIdentify err=" + r.error);
}

void DeviceUtilClient::ongetCountry(const std::string& countryCode) {
  onGetCountryCode.invoke(this, GetCountryCodeArgs{countryCode});
}

}  // namespace vexra::plugin::Android
