// The desktop's game utility ("com.vexra.plugin.util.GameUtil"), the share
// intent pieces and the activity that starts them. Every call is logged.
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/scene/world.h"
#include "platform/desktop/desktop_common.h"
#include "platform/desktop/desktop_plugin.h"

namespace desktop {

void log(const std::string& line) {
#ifdef __EMSCRIPTEN__
  constexpr const char* kPrefix = "web: ";  // the same plugin, built for the browser
#else
  constexpr const char* kPrefix = "desktop: ";
#endif
  if (engine::World* world = engine::World::current()) world->log().info(kPrefix + line);
}

// The cast gives null for a null reference as well as for another kind of object, so both come
// back as an empty path. The DeviceUtil and native-ad constructors treat that as a refusal, so an
// activity whose own data folder is empty is turned away too.
std::filesystem::path activityDataDir(const engine::NativeObjectRef& activity) {
  auto* a = dynamic_cast<engine::NativeActivity*>(activity.get());
  return a ? a->dataDir() : std::filesystem::path();
}

namespace {

using engine::NativeArgs;
using engine::NativeObjectRef;
using engine::NativeResult;

// The Intent and Uri names each serve twice, as the key registered with the bridge and as the name
// the made object carries, so the two cannot drift apart.
constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kUriClass = "android.net.Uri";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";

// Keeps the text exactly as parse got it, with no check of its form; Intent::putExtra reads it
// straight from the field.
class Uri : public engine::NativeObject {
 public:
  explicit Uri(std::string text) : NativeObject(kUriClass), text(std::move(text)) {}
  engine::NativeResult call(std::string_view method, const NativeArgs&) override {
    if (method == "toString") return NativeResult::success(text);
    return noSuchMethod(method);
  }
  std::string text;
};

// Just enough of an intent to say what would be shared.
class Intent : public engine::NativeObject {
 public:
  explicit Intent(std::string action) : NativeObject(kIntentClass), action(std::move(action)) {}

  NativeResult call(std::string_view method, const NativeArgs& args) override {
    if (method == "setType") {
      auto type = engine::argText(args, 0);
      if (!type) return NativeResult::failure("setType takes a text");
      // The local variable hides the member of the same name, so this-> is needed to reach the
      // field. A second setType replaces the first.
      this->type = *type;
      return NativeResult::success();
    }
    if (method == "putExtra") {
      auto name = engine::argText(args, 0);
      if (!name) return NativeResult::failure("putExtra takes a name");
      // Text is tried first, then a Uri, which is stored as its plain text. Entries are appended
      // without looking for an earlier one, so putting the same name twice keeps both values in
      // call order.
      if (auto text = engine::argText(args, 1)) extras.emplace_back(*name, *text);
      else if (auto* uri = dynamic_cast<Uri*>(engine::argObject(args, 1).get())) extras.emplace_back(*name, uri->text);
      else return NativeResult::failure("putExtra takes a text or a Uri");
      return NativeResult::success();
    }
    return noSuchMethod(method);
  }

  // A chooser titled Share around an intent with action A and type T gives
  // "action=android.intent.action.CHOOSER type= android.intent.extra.TITLE=Share [action=A
  // type=T]". The recursion ends because a target is set only on a newly made chooser, so no cycle
  // can form.
  std::string describe() const {
    std::string out = "action=" + action + " type=" + type;
    for (const auto& [name, value] : extras) out += " " + name + "=" + value;
    if (target) out += " [" + target->describe() + "]";
    return out;
  }

  std::string action;
  std::string type;
  std::vector<std::pair<std::string, std::string>> extras;
  std::shared_ptr<Intent> target;  // the wrapped intent of a chooser
};

// The desktop's current activity: the engine's, plus startActivity for intents.
class DesktopActivity : public engine::NativeActivity {
 public:
  explicit DesktopActivity(engine::World& world) : NativeActivity(world, "desktop.Activity") {}

  // Nothing is launched: the log line is the whole effect of startActivity. Other methods fall
  // through to the engine's activity.
  NativeResult call(std::string_view method, const NativeArgs& args) override {
    if (method == "startActivity") {
      auto* intent = dynamic_cast<Intent*>(engine::argObject(args, 0).get());
      if (!intent) return NativeResult::failure("startActivity takes an intent");
      log("startActivity " + intent->describe());
      return NativeResult::success();
    }
    return NativeActivity::call(method, args);
  }
};

bool isActivity(const NativeArgs& args, size_t index) {
  return dynamic_cast<engine::NativeActivity*>(engine::argObject(args, index).get()) != nullptr;
}

// Arguments are checked before the log line is written, so a refused call logs nothing here. The
// number checks ask whether a value is present, not whether it is nonzero: an amplitude of 0
// passes.
NativeResult gameUtil(std::string_view method, const NativeArgs& args) {
  if (method == "vibrate") {
    auto amplitude = engine::argInt(args, 1), ms = engine::argInt(args, 2);
    if (!isActivity(args, 0) || !amplitude || !ms) return NativeResult::failure("vibrate takes (activity, int, int)");
    log("vibrate amplitude=" + std::to_string(*amplitude) + " ms=" + std::to_string(*ms));
#ifdef __EMSCRIPTEN__
    // The browser's vibration where the phone and browser offer one; elsewhere nothing.
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, static_cast<int>(*ms));
#endif
    return NativeResult::success();
  }
  if (method == "appReview") {
    if (!isActivity(args, 0)) return NativeResult::failure("appReview takes the activity");
    log("in-app review flow shown");
    return NativeResult::success();
  }
  if (method == "configAppOpenAd") {
    std::string values;
    // Index 0 is the activity, so the numbers start at 1. Values 3, 0, 5 and 1 build "3,0,5,1",
    // with a comma in front of each but the first.
    for (size_t i = 1; i <= 4; ++i) {
      auto v = engine::argInt(args, i);
      if (!v) return NativeResult::failure("configAppOpenAd takes (activity, int, int, int, int)");
      values += (i > 1 ? "," : "") + std::to_string(*v);
    }
    if (!isActivity(args, 0)) return NativeResult::failure("configAppOpenAd takes (activity, int, int, int, int)");
    log("configAppOpenAd " + values);
    return NativeResult::success();
  }
  if (method == "showAppOpenAd") {
    log("showAppOpenAd: no app-open ad on the desktop");
    return NativeResult::success();
  }
  return NativeResult::failure("no static method " + std::string(method) + " in com.vexra.plugin.util.GameUtil");
}

// Initialising this constant runs the registration, so no other code has to call it, but the file
// must be linked into the program for the classes to exist.
[[maybe_unused]] const bool registered = [] {
  engine::NativeBridge::setActivityFactory(
      [](engine::World& world) { return std::make_shared<DesktopActivity>(world); });

  engine::NativeClass util;
  util.callStatic = gameUtil;
  engine::NativeBridge::registerClass("com.vexra.plugin.util.GameUtil", std::move(util));

  engine::NativeClass intent;
  intent.construct = [](const NativeArgs& args) -> NativeResult {
    auto action = engine::argText(args, 0);
    if (!action) return NativeResult::failure("an intent is made with its action");
    return NativeResult::success(NativeObjectRef(std::make_shared<Intent>(*action)));
  };
  intent.callStatic = [](std::string_view method, const NativeArgs& args) -> NativeResult {
    if (method != "createChooser") return NativeResult::failure("no static method " + std::string(method));
    // The chooser shares the wrapped intent instead of copying it, so extras put on that intent
    // later still appear when the chooser is described.
    auto target = std::dynamic_pointer_cast<Intent>(engine::argObject(args, 0));
    auto title = engine::argText(args, 1);
    if (!target || !title) return NativeResult::failure("createChooser takes (intent, text)");
    auto chooser = std::make_shared<Intent>(kActionChooser);
    chooser->extras.emplace_back("android.intent.extra.TITLE", *title);
    chooser->target = std::move(target);
    return NativeResult::success(NativeObjectRef(std::move(chooser)));
  };
  engine::NativeBridge::registerClass(kIntentClass, std::move(intent));

  engine::NativeClass uri;
  // No construct is set, so parse is the way a Uri is made here. One failure text covers both
  // another method name and a missing text.
  uri.callStatic = [](std::string_view method, const NativeArgs& args) -> NativeResult {
    auto text = engine::argText(args, 0);
    if (method != "parse" || !text) return NativeResult::failure("Uri offers parse(text)");
    return NativeResult::success(NativeObjectRef(std::make_shared<Uri>(*text)));
  };
  engine::NativeBridge::registerClass(kUriClass, std::move(uri));
  return true;
}();

}  // namespace

}  // namespace desktop
