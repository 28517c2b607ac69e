#pragma once
// A bridge to named native classes, the way a phone's platform plugin is
// reached: static methods and fields of a class by name, objects made with
// arguments, callback-interface proxies that the native side calls back, and
// engine messages from the native side addressed to an object by name.
//
// The engine knows nothing of the game or of any plugin: a platform plugin
// registers its classes by name (from static initialisers, or in a test),
// and callers ask for them by the same names. A call to an unknown class or
// method fails with a text, like a native exception would; nothing throws.
//
//   auto util = engine::NativeBridge::newObject("com.example.Util",
//                                               {engine::NativeBridge::currentActivity(), proxy});
//   engine::NativeResult r = engine::NativeBridge::callStatic("com.example.Util", "vibrate", {activity, 100, 40});
//   if (!r.ok) log(r.error);
//
// Threads. The class table is built at start-up and changed only on the main
// thread (tests may stand in for a class). Native objects may answer on
// threads of their own: they call a proxy's call() there, and a proxy's
// handler must hand its work to the main-thread dispatcher. A native object
// that starts threads joins them when it is destroyed, so whoever owns it
// knows that no answer comes after its release.
//
// The current activity is the static field "currentActivity" of the engine's
// player class (kPlayerClass). It is made once per world, on the main thread,
// by the activity factory (a plugin may install its own, derived from
// NativeActivity), and it carries the world's data folder and a channel for
// messages into the engine that is safe from any thread and goes quiet once
// the world is gone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class NativeObject;
using NativeObjectRef = std::shared_ptr<NativeObject>;

// A value crossing the bridge: nothing, a boolean, a number, a text or an object.
using NativeValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string, NativeObjectRef>;
using NativeArgs = std::vector<NativeValue>;

// What a call gave back: ok with a value (nothing for a void method), or failed with a text.
struct NativeResult {
  bool ok = false;
  NativeValue value;
  std::string error;

  static NativeResult success(NativeValue value = {}) { return {true, std::move(value), {}}; }
  static NativeResult failure(std::string error) { return {false, {}, std::move(error)}; }

  // The value as a text; "" when it is not one.
  std::string text() const;
  // The value as an integer (int or int64); nullopt when it is not one.
  std::optional<std::int64_t> integer() const;
  // The value as an object; null when it is not one.
  NativeObjectRef object() const;
};

// Typed reads of call arguments, for native implementations; nullopt (null)
// when the index is past the end or the value has another kind. Integers
// read as int accept int and int64 values that fit; floats accept any number.
std::optional<bool> argBool(const NativeArgs& args, size_t index);
std::optional<std::int64_t> argInt(const NativeArgs& args, size_t index);
std::optional<double> argNumber(const NativeArgs& args, size_t index);
std::optional<std::string> argText(const NativeArgs& args, size_t index);
NativeObjectRef argObject(const NativeArgs& args, size_t index);

// An instance of a native class.
class NativeObject : public std::enable_shared_from_this<NativeObject> {
 public:
  explicit NativeObject(std::string className) : className_(std::move(className)) {}
  virtual ~NativeObject() = default;
  NativeObject(const NativeObject&) = delete;
  NativeObject& operator=(const NativeObject&) = delete;

  const std::string& className() const { return className_; }

  // Calls an instance method. The default knows none.
  virtual NativeResult call(std::string_view method, const NativeArgs& args);

 protected:
  NativeResult noSuchMethod(std::string_view method) const;

 private:
  std::string className_;
};

// An object of ours implementing a named native callback interface. The
// native side calls it through call(), possibly on a thread of its own; the
// handler runs on that thread.
class NativeProxy : public NativeObject {
 public:
  using Handler = std::function<NativeResult(std::string_view method, const NativeArgs& args)>;
  NativeProxy(std::string interfaceName, Handler handler)
      : NativeObject(std::move(interfaceName)), handler_(std::move(handler)) {}

  NativeResult call(std::string_view method, const NativeArgs& args) override;

 private:
  Handler handler_;
};

// Messages from the native side into the engine. send() is safe from any
// thread: the message is queued on the world's dispatcher and delivered at
// its next frame through World::sendMessage. Once the world is gone (close())
// messages are dropped and send() answers false.
class NativeMessageChannel {
 public:
  explicit NativeMessageChannel(World& world) : world_(&world) {}
  bool send(std::string objectName, std::string method, std::string arg);
  void close();

 private:
  std::mutex mutex_;  // guards world_ against close() while a message is being queued
  World* world_;
};

// The current activity of the engine's player: the world's data folder and
// its message channel. Methods across the bridge: "getDataDir" -> text,
// "sendMessage"(object name, method, text) -> bool.
class NativeActivity : public NativeObject {
 public:
  static constexpr const char* kClassName = "engine.NativeActivity";

  NativeActivity(World& world, std::string className = kClassName);

  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Safe from any thread; false once the world is gone.
  bool sendMessage(std::string objectName, std::string method, std::string arg) const;

  NativeResult call(std::string_view method, const NativeArgs& args) override;

 private:
  std::filesystem::path dataDir_;
  std::shared_ptr<NativeMessageChannel> channel_;
};

// A class as a plugin registers it. Any part may be left empty: a missing
// constructor, method or field fails the call with a text.
struct NativeClass {
  std::function<NativeResult(const NativeArgs& args)> construct;  // value: the new object
  std::function<NativeResult(std::string_view method, const NativeArgs& args)> callStatic;
  std::function<NativeResult(std::string_view field)> getStatic;
};

class NativeBridge {
 public:
  // The engine's player class and its static field holding the current activity.
  static constexpr const char* kPlayerClass = "engine.NativePlayer";
  static constexpr const char* kCurrentActivityField = "currentActivity";

  using ActivityFactory = std::function<std::shared_ptr<NativeActivity>(World& world)>;

  // Registers a class under a name, replacing one of the same name; returns
  // the replaced one (so that a test can put it back). Main thread only.
  static std::optional<NativeClass> registerClass(std::string name, NativeClass nativeClass);
  static void unregisterClass(std::string_view name);
  static bool hasClass(std::string_view name);

  static NativeResult newObject(std::string_view className, const NativeArgs& args);
  static NativeResult callStatic(std::string_view className, std::string_view method, const NativeArgs& args);
  static NativeResult getStatic(std::string_view className, std::string_view field);

  // "currentActivity" of the player class, for World::current(); null without a world.
  static NativeObjectRef currentActivity();
  // How the activity of a world is made (the default makes a NativeActivity);
  // applies to worlds whose activity has not been made yet. An empty factory
  // restores the default. Returns the one it replaced.
  static ActivityFactory setActivityFactory(ActivityFactory factory);
};

// The per-world state of the bridge: the message channel and the activity.
// Closing the channel when the world goes away keeps late native answers
// from reaching a dead dispatcher.
class NativeHost : public Service {
 public:
  explicit NativeHost(World& world);
  ~NativeHost() override;

  const std::shared_ptr<NativeMessageChannel>& channel() const { return channel_; }
  // Made on first use through the activity factory.
  std::shared_ptr<NativeActivity> activity();

 private:
  World& world_;
  std::shared_ptr<NativeMessageChannel> channel_;
  std::shared_ptr<NativeActivity> activity_;
};

}  // namespace engine
