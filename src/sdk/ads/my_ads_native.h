#pragma once
// The SDK's side of the plugin's native-ad classes. MyAdsAdmob and MyAdsFb
// are the same bridge over two plugin classes: each makes its native object
// with (current activity, its proxy for the plugin's callback interface),
// forwards showNative / hideNative, and raises HandleOnNativeLoaded /
// HandleOnNativeLoadFail when the plugin reports (the error text is not
// passed on). The plugin may report on a thread of its own and the events
// are raised on that thread, so handlers must hand their work to the
// main-thread dispatcher.
//
// Releasing a bridge releases the native object first, which joins the
// plugin's answer threads: once the destructor has run no report arrives.
#include <memory>
#include <string>

#include "engine/platform/native_bridge.h"
#include "sdk/base/event.h"

namespace vexra::plugin::Android {

struct NativeAdEventArgs {};  // empty event data

class MyAdsNativeBridge {
 public:
  ~MyAdsNativeBridge();
  MyAdsNativeBridge(const MyAdsNativeBridge&) = delete;
  MyAdsNativeBridge& operator=(const MyAdsNativeBridge&) = delete;

  // (this bridge, empty data); may be raised on a plugin thread.
  Event<MyAdsNativeBridge*, const NativeAdEventArgs&> HandleOnNativeLoaded;
  Event<MyAdsNativeBridge*, const NativeAdEventArgs&> HandleOnNativeLoadFail;

  void showNative(const std::string& nativeId, float x, float y, float w, float h);
  void hideNative();

  // Called by the plugin through the proxy.
  void onNativeLoaded();
  void onNativeLoadFail(const std::string& err);

  // The plugin object; empty when it could not be made.
  const engine::NativeObjectRef& plugin() const { return plugin_; }

 protected:
  // Logs "mysdk: <logName> 1" and "mysdk: <logName> 2" around making the object.
  MyAdsNativeBridge(const std::string& className, const std::string& interfaceName, const std::string& logName);

 private:
  std::shared_ptr<engine::NativeProxy> proxy_;
  engine::NativeObjectRef plugin_;
};

class MyAdsAdmob : public MyAdsNativeBridge {
 public:
  static constexpr const char* ClassName = "com.vexra.plugin.util.MyAdsAdmob";
  static constexpr const char* InterfaceName = "com.vexra.plugin.util.IFMyAdsAdmob";
  MyAdsAdmob() : MyAdsNativeBridge(ClassName, InterfaceName, "MyAdsAdmob") {}
  const engine::NativeObjectRef& myAdsAdmob() const { return plugin(); }
};

class MyAdsFb : public MyAdsNativeBridge {
 public:
  static constexpr const char* ClassName = "com.vexra.plugin.util.MyAdsFb";
  static constexpr const char* InterfaceName = "com.vexra.plugin.util.IFMyAdsFb";
  MyAdsFb() : MyAdsNativeBridge(ClassName, InterfaceName, "MyAdsFb") {}
  const engine::NativeObjectRef& myAdsFb() const { return plugin(); }
};

}  // namespace vexra::plugin::Android
