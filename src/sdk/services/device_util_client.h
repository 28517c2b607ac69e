#pragma once
// The SDK's side of the plugin's device utility: it makes the native object
// "com.vexra.plugin.util.DeviceUtil" with (current activity, this client's
// proxy for "com.vexra.plugin.util.IFGetCountry") and forwards its questions.
// The plugin answers country and advertising-id questions later through
// ongetCountry, possibly on a thread of its own; the client raises
// onGetCountryCode on that same thread, so subscribers must hand their work
// to the main-thread dispatcher.
//
// Releasing the client releases the native object first, which joins the
// plugin's answer threads: once the destructor has run no answer arrives.
#include <memory>
#include <string>

#include "engine/platform/native_bridge.h"
#include "sdk/base/event.h"

namespace vexra::plugin::Android {

struct GetCountryCodeArgs {
  std::string CountryCode;  // the country code or the advertising id, by the question asked
};

class DeviceUtilClient {
 public:
  static constexpr const char* DeviceUtilName = "com.vexra.plugin.util.DeviceUtil";
  static constexpr const char* IFGetCountryName = "com.vexra.plugin.util.IFGetCountry";

  // Logs "mysdk: DeviceUtilClient 1" and "mysdk: DeviceUtilClient 2" around
  // making the native object; a failure leaves deviceUtil empty (logged).
  DeviceUtilClient();
  ~DeviceUtilClient();
  DeviceUtilClient(const DeviceUtilClient&) = delete;
  DeviceUtilClient& operator=(const DeviceUtilClient&) = delete;

  // (this client, the answer); may be raised on a plugin thread.
  Event<DeviceUtilClient*, const GetCountryCodeArgs&> onGetCountryCode;

  // The answer comes through onGetCountryCode; returns "".
  std::string getCountryCode(bool isRequestPermission);
  // The device language, at once; "" when the plugin cannot answer.
  std::string getLanguageCode();
  // The answer comes through onGetCountryCode.
  void getAdsIdentify();

  // Called by the plugin through the proxy.
  void ongetCountry(const std::string& countryCode);

  engine::NativeObjectRef deviceUtil;

 private:
  std::shared_ptr<engine::NativeProxy> proxy_;
};

}  // namespace vexra::plugin::Android
