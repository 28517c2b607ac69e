// The desktop's native-ad classes. There are no ad networks here: every
// showNative is logged and answered with onNativeLoadFail off the main
// thread, as a phone's ad network answers.
#include <string>

#include "engine/thread/background_tasks.h"
#include "platform/desktop/desktop_common.h"

namespace desktop {

namespace {

using engine::NativeArgs;
using engine::NativeResult;

class NativeAds : public engine::NativeObject {
 public:
  NativeAds(std::string className, std::string shortName, engine::NativeObjectRef callback)
      : NativeObject(std::move(className)), shortName_(std::move(shortName)), callback_(std::move(callback)) {}

  NativeResult call(std::string_view method, const NativeArgs& args) override {
    if (method == "showNative") {
      auto unit = engine::argText(args, 0);
      std::string place;
      for (size_t i = 1; i <= 4; ++i) {
        auto v = engine::argNumber(args, i);
        if (!v) return NativeResult::failure("showNative takes (text, x, y, w, h)");
        place += (i > 1 ? "," : "") + std::to_string(*v);
      }
      if (!unit) return NativeResult::failure("showNative takes (text, x, y, w, h)");
      log(shortName_ + " showNative unit=" + *unit + " rect=" + place);
      answers_.post([callback = callback_] { callback->call("onNativeLoadFail", {std::string("no native ads on the desktop")}); });
      return NativeResult::success();
    }
    if (method == "hideNative") {
      log(shortName_ + " hideNative");
      return NativeResult::success();
    }
    return noSuchMethod(method);
  }

 private:
  std::string shortName_;
  engine::NativeObjectRef callback_;
  // Answers off the main thread, as a phone's plugin gives them; last, so
  // that every answer has run before the members above go.
  engine::BackgroundTasks answers_;
};

void registerAds(const std::string& className, const std::string& shortName) {
  engine::NativeClass c;
  c.construct = [className, shortName](const NativeArgs& args) -> NativeResult {
    engine::NativeObjectRef callback = engine::argObject(args, 1);
    if (activityDataDir(engine::argObject(args, 0)).empty() || !callback)
      return NativeResult::failure(className + " is made with (activity, callback)");
    return NativeResult::success(engine::NativeObjectRef(std::make_shared<NativeAds>(className, shortName, callback)));
  };
  engine::NativeBridge::registerClass(className, std::move(c));
}

[[maybe_unused]] const bool registered = [] {
  registerAds("com.vexra.plugin.util.MyAdsAdmob", "admob");
  registerAds("com.vexra.plugin.util.MyAdsFb", "fb");
  return true;
}();

}  // namespace

}  // namespace desktop
