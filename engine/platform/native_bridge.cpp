/*
 * Keeps one process-wide table of classes by name and routes calls to the functions registered
 * there, turning a missing name or function into a failed NativeResult. The current activity comes
 * through the same table: the built-in player class asks World::current() for its NativeHost,
 * which makes the activity on first use and keeps it. The activity shares the host's message
 * channel, which posts messages to the world's dispatcher under a mutex until the host's
 * destructor closes it. The table itself has no lock.
 */
#include "engine/platform/native_bridge.h"

#include <map>

namespace engine {

namespace {

struct Registry {
  // std::less<> lets find() take a string_view without building a std::string.
  std::map<std::string, NativeClass, std::less<>> classes;
  NativeBridge::ActivityFactory activityFactory;
};

std::shared_ptr<NativeActivity> defaultActivity(World& world) { return std::make_shared<NativeActivity>(world); }

// Built on first use, so a static initialiser in another source file can register a class whatever
// the initialisation order; the player class and default factory are in place before any caller
// sees the table.
Registry& registry() {
  static Registry r = [] {
    Registry made;
    NativeClass player;
    player.getStatic = [](std::string_view field) -> NativeResult {
      if (field != NativeBridge::kCurrentActivityField)
        return NativeResult::failure(std::string("no static field ") + std::string(field) + " in " +
                                     NativeBridge::kPlayerClass);
      // Looked up on each call rather than captured, because the table outlives any one world.
      World* world = World::current();
      if (!world) return NativeResult::failure("no running world for the current activity");
      return NativeResult::success(NativeObjectRef(world->service<NativeHost>().activity()));
    };
    made.classes.emplace(NativeBridge::kPlayerClass, std::move(player));
    made.activityFactory = defaultActivity;
    return made;
  }();
  return r;
}

// The pointer survives the registration of other classes, since map nodes do not move.
// Unregistering the same name invalidates it, and registering that name again changes what it
// points at.
const NativeClass* findClass(std::string_view name) {
  auto& classes = registry().classes;
  auto it = classes.find(name);
  return it == classes.end() ? nullptr : &it->second;
}

std::string noClass(std::string_view name) { return "no native class " + std::string(name); }

}  // namespace

// ---------------------------------------------------------------- values

std::string NativeResult::text() const {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return {};
}

// get_if matches the held type exactly, so int 7 gives 7 while true, 7.0f or "7" give nullopt.
std::optional<std::int64_t> NativeResult::integer() const {
  if (const auto* i = std::get_if<int>(&value)) return *i;
  if (const auto* l = std::get_if<std::int64_t>(&value)) return *l;
  return std::nullopt;
}

NativeObjectRef NativeResult::object() const {
  if (const auto* o = std::get_if<NativeObjectRef>(&value)) return *o;
  return nullptr;
}

std::optional<bool> argBool(const NativeArgs& args, size_t index) {
  if (index >= args.size()) return std::nullopt;
  if (const auto* b = std::get_if<bool>(&args[index])) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> argInt(const NativeArgs& args, size_t index) {
  if (index >= args.size()) return std::nullopt;
  if (const auto* i = std::get_if<int>(&args[index])) return *i;
  if (const auto* l = std::get_if<std::int64_t>(&args[index])) return *l;
  return std::nullopt;
}

std::optional<double> argNumber(const NativeArgs& args, size_t index) {
  // Integers go first and are widened: int 3 gives 3.0. An int64 beyond 2^53 may be rounded.
  if (auto i = argInt(args, index)) return static_cast<double>(*i);
  if (index >= args.size()) return std::nullopt;
  if (const auto* f = std::get_if<float>(&args[index])) return *f;
  if (const auto* d = std::get_if<double>(&args[index])) return *d;
  return std::nullopt;
}

std::optional<std::string> argText(const NativeArgs& args, size_t index) {
  if (index >= args.size()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&args[index])) return *s;
  return std::nullopt;
}

NativeObjectRef argObject(const NativeArgs& args, size_t index) {
  if (index >= args.size()) return nullptr;
  if (const auto* o = std::get_if<NativeObjectRef>(&args[index])) return *o;
  return nullptr;
}

// ---------------------------------------------------------------- objects

NativeResult NativeObject::call(std::string_view method, const NativeArgs&) { return noSuchMethod(method); }

NativeResult NativeObject::noSuchMethod(std::string_view method) const {
  return NativeResult::failure("no method " + std::string(method) + " in " + className_);
}

NativeResult NativeProxy::call(std::string_view method, const NativeArgs& args) {
  // Calling an empty std::function would throw, and the bridge reports failures as results
  // instead.
  if (!handler_) return noSuchMethod(method);
  return handler_(method, args);
}

bool NativeMessageChannel::send(std::string objectName, std::string method, std::string arg) {
  // Held over both the check and the post, so close() waits for a message being queued and a later
  // send() sees null.
  std::lock_guard lock(mutex_);
  if (!world_) return false;
  World* world = world_;
  // The job runs later without the mutex and keeps a plain World pointer, so it relies on the
  // dispatcher running jobs only while the world lives.
  world->dispatcher().post([world, objectName = std::move(objectName), method = std::move(method),
                            arg = std::move(arg)] {
    if (!world->sendMessage(objectName, method, arg))
      world->log().warning("native message " + method + " for a missing object " + objectName);
  });
  // True means queued, not delivered: a missing object is found out only when the job runs, and is
  // just logged.
  return true;
}

void NativeMessageChannel::close() {
  std::lock_guard lock(mutex_);
  world_ = nullptr;
}

// Copies the folder and shares the channel instead of keeping the World, so later calls from other
// threads do not touch it directly.
NativeActivity::NativeActivity(World& world, std::string className)
    : NativeObject(std::move(className)),
      dataDir_(world.dataDir()),
      channel_(world.service<NativeHost>().channel()) {}

bool NativeActivity::sendMessage(std::string objectName, std::string method, std::string arg) const {
  return channel_->send(std::move(objectName), std::move(method), std::move(arg));
}

NativeResult NativeActivity::call(std::string_view method, const NativeArgs& args) {
  if (method == "getDataDir") return NativeResult::success(dataDir_.string());
  if (method == "sendMessage") {
    auto object = argText(args, 0), name = argText(args, 1), arg = argText(args, 2);
    if (!object || !name || !arg) return NativeResult::failure("sendMessage takes three texts");
    // Once the channel is closed this is still a successful call, with the value false; only
    // missing or non-text arguments fail it.
    return NativeResult::success(sendMessage(*object, *name, *arg));
  }
  return noSuchMethod(method);
}

// ---------------------------------------------------------------- bridge

std::optional<NativeClass> NativeBridge::registerClass(std::string name, NativeClass nativeClass) {
  auto& classes = registry().classes;
  std::optional<NativeClass> replaced;
  if (auto it = classes.find(name); it != classes.end()) {
    // Moved out before the slot is overwritten. Replacing kPlayerClass this way also replaces the
    // lookup behind currentActivity().
    replaced = std::move(it->second);
    it->second = std::move(nativeClass);
  } else {
    classes.emplace(std::move(name), std::move(nativeClass));
  }
  return replaced;
}

void NativeBridge::unregisterClass(std::string_view name) {
  auto& classes = registry().classes;
  if (auto it = classes.find(name); it != classes.end()) classes.erase(it);
}

bool NativeBridge::hasClass(std::string_view name) { return findClass(name) != nullptr; }

NativeResult NativeBridge::newObject(std::string_view className, const NativeArgs& args) {
  const NativeClass* c = findClass(className);
  if (!c) return NativeResult::failure(noClass(className));
  if (!c->construct) return NativeResult::failure("no constructor for " + std::string(className));
  NativeResult made = c->construct(args);
  // A success holding a null reference or, say, an int becomes a failure, so callers can use
  // object() whenever ok is set.
  if (made.ok && !made.object()) return NativeResult::failure("the constructor of " + std::string(className) +
                                                              " made no object");
  return made;
}

NativeResult NativeBridge::callStatic(std::string_view className, std::string_view method, const NativeArgs& args) {
  const NativeClass* c = findClass(className);
  if (!c) return NativeResult::failure(noClass(className));
  if (!c->callStatic)
    return NativeResult::failure("no static method " + std::string(method) + " in " + std::string(className));
  return c->callStatic(method, args);
}

NativeResult NativeBridge::getStatic(std::string_view className, std::string_view field) {
  const NativeClass* c = findClass(className);
  if (!c) return NativeResult::failure(noClass(className));
  if (!c->getStatic)
    return NativeResult::failure("no static field " + std::string(field) + " in " + std::string(className));
  return c->getStatic(field);
}

NativeObjectRef NativeBridge::currentActivity() {
  // A failed result holds no value, so object() turns it into null and the error text is dropped.
  return getStatic(kPlayerClass, kCurrentActivityField).object();
}

NativeBridge::ActivityFactory NativeBridge::setActivityFactory(ActivityFactory factory) {
  ActivityFactory previous = std::move(registry().activityFactory);
  // The stored factory is never left empty, which lets NativeHost::activity() call it unchecked.
  registry().activityFactory = factory ? std::move(factory) : ActivityFactory(defaultActivity);
  return previous;
}

// ---------------------------------------------------------------- host

NativeHost::NativeHost(World& world) : world_(world), channel_(std::make_shared<NativeMessageChannel>(world)) {}

// The activity, or anyone else sharing the channel, can outlive the host, so the channel is closed
// rather than just released.
NativeHost::~NativeHost() { channel_->close(); }

std::shared_ptr<NativeActivity> NativeHost::activity() {
  if (!activity_) {
    activity_ = registry().activityFactory(world_);
    // A factory that returns null falls back to the default, so callers always get an activity.
    if (!activity_) activity_ = defaultActivity(world_);
  }
  return activity_;
}

}  // namespace engine
