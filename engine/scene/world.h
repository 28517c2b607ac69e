#pragma once
// The running game: every loaded object, the frame loop, the clock, routines,
// the dispatcher, the log, and services (physics, input, settings, ...) made
// on first use.
//
// Frame order: input -> dispatcher queue -> pending onStart -> fixed steps
// (onFixedStep, physics step, contact and trigger events) -> onFrame ->
// onLateFrame -> routines and delayed calls -> tweens -> end-of-frame routines
// -> deferred destroys -> pending scene load -> render.
//
// World::current() is the world being run; static helpers of the game that
// have no object to ask (stored settings, the log) reach the platform through it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/time/clock.h"
#include "engine/time/dispatcher.h"
#include "engine/time/routine_runner.h"

namespace engine {

struct WorldConfig {
  std::filesystem::path assetRoot = DRAWGUARD_ASSET_DIR;
  std::filesystem::path dataDir;  // empty: the default data folder
  uint32_t seed = 0;              // random numbers; 0 = a fresh seed
  // The data folder is thrown away after the run (a headless attempt): the
  // stored settings, the analytics and the event queue keep to memory and
  // are never written to it.
  bool scratchData = false;
  // The world reaches no server: each HTTP request fails as a network error
  // at the next frame, as with no server there. For worlds that are nobody's
  // play (headless attempts, tools): what they would report is not real.
  bool offline = false;
};

class Service {
 public:
  virtual ~Service() = default;
};

class World;

// Makes `world` the thread's current world while it lives: for a loader
// that builds in one world while another runs.
class WorldScope {
 public:
  explicit WorldScope(World& world);
  ~WorldScope();
  WorldScope(const WorldScope&) = delete;
  WorldScope& operator=(const WorldScope&) = delete;

 private:
  World* previous_;
};

enum class Phase { Input, FixedStep, Tweens, Render, kCount };

namespace detail {
// A small number for each type that services or lookups by type are asked
// about, the same in every world of the process: those lookups index a vector
// with it instead of hashing or comparing the type's name on every call.
size_t newTypeSlot();
template <class T>
size_t typeSlot() {
  static const size_t slot = newTypeSlot();
  return slot;
}
}  // namespace detail

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world this thread most recently made or stepped; null when there is
  // none (always null on threads that run no world, such as a plugin's).
  static World* current();

  const WorldConfig& config() const { return config_; }
  std::filesystem::path dataDir() const;

  Log& log() { return log_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  RoutineRunner& routines() { return routines_; }
  Layers& layers() { return layers_; }

  // ---- frame loop
  void frame(float deltaSeconds);
  // Runs frames of `delta` until `seconds` of game time have passed.
  void advance(double seconds, float delta = 1.0f / 60.0f);
  int addHook(Phase phase, std::function<void(float)> hook);
  void removeHook(int id);

  // ---- objects
  Object* createObject(std::string name, Object* parent = nullptr);
  void destroy(Object* object);
  void destroy(Component* component);
  // Removes at once; for loaders undoing a failed build (and templates).
  void destroyImmediate(Object* object);
  // Marks the root of `object` to survive scene loads.
  void keepOnLoad(Object* object);
  // First active object with this name; "A/B" finds child B of a root A.
  Object* find(std::string_view nameOrPath) const;
  std::vector<Object*> roots() const;
  // Delivers an engine message to the components of the first active object
  // with this name. False when there is no such object.
  bool sendMessage(std::string_view objectName, std::string_view method, std::string_view arg);

  // Lookups by type answer from an index per queried type, kept as
  // components come and go; the first query of a type builds it once.
  template <class T>
  T* findFirstActive() const {
    return findFirstActive<T>([](const T&) { return true; });
  }
  // The first active T, in load order, that `accept` takes.
  template <class T, class Accept>
  T* findFirstActive(Accept&& accept) const {
    for (Component* c : membersOf<T>())
      if (c && c->object().activeInHierarchy())
        if (auto* t = componentCast<T>(c); accept(*t)) return t;
    return nullptr;
  }
  template <class T>
  int countActive() const {
    int n = 0;
    for (Component* c : membersOf<T>())
      if (c && c->object().activeInHierarchy()) ++n;
    return n;
  }
  template <class T>
  std::vector<T*> findAllActive() const {
    std::vector<T*> out;
    for (Component* c : membersOf<T>())
      if (c && c->object().activeInHierarchy()) out.push_back(componentCast<T>(c));
    return out;
  }

  // ---- scenes and assets (implemented in engine/assets)
  // Deferred to the end of the frame.
  void loadScene(std::string name);
  // Loads at once; false (with the fault logged and recorded) when the file is bad.
  bool loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // Loads "Level/Level 3" (assets/Level/Level 3.json) as a template; null on failure.
  Object* loadAsset(const std::string& path);
  // Copies a template or a live object, with its children and components.
  Object* instantiate(const Object& source, Object* parent = nullptr);
  Object* instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Every asset fault met so far ("file: place: what"), for callers that must report them.
  const std::vector<std::string>& assetErrors() const { return assetErrors_; }
  void reportAssetError(std::string message);

  // ---- services
  template <class S>
  S& service() {
    if (S* made = findService<S>()) return *made;
    auto owned = std::make_unique<S>(*this);  // may make the services it needs first
    S& ref = *owned;
    const size_t slot = detail::typeSlot<S>();
    if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
    services_[slot] = owned.get();
    serviceOrder_.push_back(std::move(owned));
    return ref;
  }
  template <class S>
  S* findService() const {
    const size_t slot = detail::typeSlot<S>();
    return slot < services_.size() ? static_cast<S*>(services_[slot]) : nullptr;
  }

  // ---- used by Object, Component and the loaders
  Object* createDormant(std::string name, Object* parent);  // no lifecycle until wake()
  Object* createTemplate(std::string name, Object* parent);  // never live
  void wake(Object* root);
  void syncLifecycle(Component* c);
  void syncTree(Object* o);
  void registerComponent(Component* c);
  size_t objectCount() const { return objects_.size(); }

 private:
  // The live components that are a T, in load order (null: removed this frame).
  template <class T>
  const std::vector<Component*>& membersOf() const {
    return typeIndex(detail::typeSlot<T>(), [](const Component* c) { return componentCast<T>(c) != nullptr; });
  }
  using TypeTest = bool (*)(const Component*);
  const std::vector<Component*>& typeIndex(size_t typeSlot, TypeTest test) const;
  const std::vector<size_t>& indexesHolding(const Component* c) const;
  void forgetComponent(Component* c);

  Object* makeObject(std::string name, Object* parent, bool dormant, bool isTemplate);
  void markDestroy(Object* o);
  void flushDestroys();
  void removeObjectTree(Object* o);
  void removeComponent(Component* c);
  void runStarts();
  void performSceneLoad();
  void runHooks(Phase phase, float dt);

  WorldConfig config_;
  Log log_;
  Clock clock_;
  Dispatcher dispatcher_;
  RoutineRunner routines_{clock_};
  Layers layers_;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Object>> templates_;
  std::vector<Component*> components_;  // live components in load order
  // Beside each: the per-step calls its type was seen not to override, so
  // that the frame loop passes over those without touching the component.
  // kIdle: not started or not enabled (the loop would not call it anyway).
  enum : unsigned char { kSkipFixedStep = 1, kSkipFrame = 2, kSkipLateFrame = 4, kIdle = 8 };
  std::vector<unsigned char> skips_;
  // For each per-step call, the slots that were neither idle nor passed over
  // when the lists were last made: a pass walks those instead of every slot.
  enum { kFixedPass, kFramePass, kLateFramePass, kPassCount };
  std::vector<size_t> runLists_[kPassCount];
  bool runListsStale_ = true;
  bool woke_ = false;  // a component stopped being idle during the running pass
  void runPass(int pass, void (Component::*step)(), unsigned char skip);
  void callStep(size_t i, void (Component::*step)(), unsigned char skip);
  void noteIdle(const Component* c);
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  bool removedSome_ = false;

  struct TypeIndex {
    TypeTest test;
    std::vector<Component*> members;
  };
  mutable std::vector<TypeIndex> indexes_;
  mutable std::vector<int> indexOfType_;  // by type slot; -1: no index yet
  // By concrete type: the indexes its components belong to, once asked.
  mutable std::vector<std::optional<std::vector<size_t>>> indexesOfConcrete_;

  std::string sceneName_;
  std::string pendingScene_;
  std::vector<std::string> assetErrors_;

  struct Hook { int id; std::function<void(float)> fn; };
  std::vector<Hook> hooks_[static_cast<int>(Phase::kCount)];
  int nextHookId_ = 1;
  double fixedAccumulator_ = 0;

  std::vector<Service*> services_;  // by type slot; null: not made
  std::vector<std::unique_ptr<Service>> serviceOrder_;
  World* previous_ = nullptr;
};

// For static helpers: World::current(). With no current world (a helper
// called on a thread that runs none) it throws std::logic_error.
World& currentWorld();

}  // namespace engine
