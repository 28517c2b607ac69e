/*
 * Runs a scene: owns its objects, takes components through their lifecycle and steps them frame by
 * frame. Components sit in a slot list parallel to their skip flags, and the run lists and type
 * indexes are derived from it. Activity changes go through syncLifecycle, which calls the create
 * and enable callbacks and queues starts for runStarts. Destroy calls mark and queue;
 * flushDestroys then runs the callbacks, nulls the slots and closes the gaps once the queues are
 * empty.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
// One per thread: tools may run several worlds side by side, one per thread.
thread_local World* g_current = nullptr;
constexpr double kMaxStepsTime = 1.0 / 3.0;  // at most this much physics per frame
}  // namespace

// Worlds on several threads share this numbering, hence the atomic; typeIndex grows its table to
// fit whatever slot it is given.
size_t detail::newTypeSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

World* World::current() { return g_current; }

// Scopes nest: each one puts back the world that was current when it was made.
WorldScope::WorldScope(World& world) : previous_(g_current) { g_current = &world; }
WorldScope::~WorldScope() { g_current = previous_; }

World& currentWorld() {
  if (!g_current) throw std::logic_error("no world is running on this thread");
  return *g_current;
}

World::World(WorldConfig config) : config_(std::move(config)), previous_(g_current) {
  g_current = this;
}

World::~World() {
  routines_.clear();
  // Objects go first (their onDestroy may still use services), then services
  // in the reverse order of their making.
  for (Object* r : roots()) destroy(r);
  // destroy only queued the roots; this runs their callbacks and frees them. Objects marked with
  // keepOnLoad go too.
  flushDestroys();
  templates_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  services_.clear();
  // Left alone when another world has become current in the meantime.
  if (g_current == this) g_current = previous_;
}

std::filesystem::path World::dataDir() const {
  // The configured directory wins, then XDG_DATA_HOME unless it is empty, then a path under HOME,
  // or under the working directory when HOME is unset.
  if (!config_.dataDir.empty()) return config_.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "drawguard";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".local/share/drawguard";
}

// ---------------------------------------------------------------- frame loop

void World::frame(float dt) {
  // Set again on each frame, as another world on this thread may have run since the last one.
  g_current = this;
  clock_.frameDelta = dt;
  clock_.time += dt;
  clock_.realTime += dt;
  ++clock_.frameCount;

  runHooks(Phase::Input, dt);
  dispatcher_.drain();
  // Comes after the input hooks, so a component they enable starts in this same frame, before the
  // step passes.
  runStarts();

  // Time beyond the cap is dropped, so a long stall leaves fixedTime behind instead of piling up
  // steps for later frames.
  fixedAccumulator_ = std::min(fixedAccumulator_ + dt, kMaxStepsTime);
  // Runs as many whole steps as fit and carries the rest over: with a step of 0.02, a backlog of
  // 0.05 would run two and keep 0.01. The small slack lets a step run when rounding leaves the sum
  // a hair short.
  while (fixedAccumulator_ + 1e-9 >= Clock::kFixedStep) {
    fixedAccumulator_ -= Clock::kFixedStep;
    clock_.fixedTime += Clock::kFixedStep;
    clock_.inFixedStep = true;
    runPass(kFixedPass, &Component::onFixedStep, kSkipFixedStep);
    runHooks(Phase::FixedStep, Clock::kFixedStep);
    clock_.inFixedStep = false;
  }

  runPass(kFramePass, &Component::onFrame, kSkipFrame);
  runPass(kLateFramePass, &Component::onLateFrame, kSkipLateFrame);

  routines_.update();
  runHooks(Phase::Tweens, dt);
  routines_.endOfFrame();
  flushDestroys();
  // Loads after the passes and before rendering, so no pass is under way while the old scene goes,
  // and the render hooks see the new one.
  if (!pendingScene_.empty()) performSceneLoad();
  runHooks(Phase::Render, dt);
}

// Calls one step on the components listed for the pass, in slot order. skip is the flag that
// callStep sets to leave a component out of this kind of pass from then on.
void World::runPass(int pass, void (Component::*step)(), unsigned char skip) {
  const unsigned char mask = skip | kIdle;
  // Components added during the pass get slots from n upwards and wait for a later pass.
  const size_t n = components_.size();
  if (runListsStale_) {
    for (auto& list : runLists_) list.clear();
    for (size_t i = 0; i < n; ++i) {
      if (skips_[i] & kIdle) continue;
      if (!(skips_[i] & kSkipFixedStep)) runLists_[kFixedPass].push_back(i);
      if (!(skips_[i] & kSkipFrame)) runLists_[kFramePass].push_back(i);
      if (!(skips_[i] & kSkipLateFrame)) runLists_[kLateFramePass].push_back(i);
    }
    runListsStale_ = false;
  }
  // The list stands for this pass until a component wakes up during it: from
  // there on every later one is looked at, as the list would not show it.
  woke_ = false;
  const std::vector<size_t>& list = runLists_[pass];
  for (size_t k = 0; k < list.size(); ++k) {
    const size_t i = list[k];
    // The flags are read again, since a listed component may have gone idle after the lists were
    // made.
    if (!(skips_[i] & mask)) callStep(i, step, skip);
    if (woke_) {
      // If slot 4 wakes slot 9 while the list reads 4, 12, the walk goes on with 5, 6 and so on,
      // and reaches 9. A woken slot before i misses this pass.
      for (size_t j = i + 1; j < n; ++j)
        if (!(skips_[j] & mask)) callStep(j, step, skip);
      return;
    }
  }
}

void World::callStep(size_t i, void (Component::*step)(), unsigned char skip) {
  Component* c = components_[i];
  if (!c || !c->started_ || !c->isActiveAndEnabled()) return;
  // Cleared first, so that a value left by an earlier call is not taken for this component's.
  Component::passedOver_ = nullptr;
  (c->*step)();
  if (Component::passedOver_ == c) skips_[i] |= skip;
}

// Works out the idle flag from started_ and enableNotified_, so callers change those first. Waking
// makes the run lists stale, because they lack the component; going idle does not, because the
// flag alone keeps runPass from calling it.
void World::noteIdle(const Component* c) {
  const size_t slot = c->worldSlot_;
  if (slot >= components_.size() || components_[slot] != c) return;  // a template's, or not yet listed
  if (c->started_ && c->enableNotified_) {
    if (skips_[slot] & kIdle) woke_ = runListsStale_ = true;  // the lists lack it now
    skips_[slot] &= static_cast<unsigned char>(~kIdle);
  } else {
    skips_[slot] |= kIdle;  // passed over where listed until the lists are made again
  }
}

// Runs whole frames: 1 second at a delta of 0.25 takes four, and the slack keeps rounding from
// adding a fifth. delta must be positive, as it is what moves the clock towards the end.
void World::advance(double seconds, float delta) {
  const double end = clock_.time + seconds - 1e-9;
  while (clock_.time < end) frame(delta);
}

int World::addHook(Phase phase, std::function<void(float)> hook) {
  hooks_[static_cast<int>(phase)].push_back({nextHookId_, std::move(hook)});
  return nextHookId_++;
}

void World::removeHook(int id) {
  for (auto& list : hooks_) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void World::runHooks(Phase phase, float dt) {
  auto& list = hooks_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i].fn(dt);
}

void World::runStarts() {
  // Starts queued by other starts run in the same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    // The component was destroyed after it was queued.
    if (!c) continue;
    // Cleared even if the start is skipped below, so that syncLifecycle can queue the component
    // again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    // Set before onStart, so the component already counts as started and awake while the callback
    // runs.
    c->started_ = true;
    noteIdle(c);
    c->onStart();
  }
  pendingStarts_.clear();
}

// ---------------------------------------------------------------- objects

Object* World::makeObject(std::string name, Object* parent, bool dormant, bool isTemplate) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object* o = owned.get();
  // Template and dormant state pass down from the parent, so a child made under a template is a
  // template whichever create call was used.
  o->isTemplate_ = isTemplate || (parent && parent->isTemplate_);
  o->dormant_ = dormant || (parent && parent->dormant_);
  o->parent_ = parent;
  if (parent) parent->children_.push_back(o);
  // Needs parent_ and isTemplate_ set; a template comes out inactive.
  o->refreshActiveInHierarchy();
  (o->isTemplate_ ? templates_ : objects_).push_back(std::move(owned));
  return o;
}

Object* World::createObject(std::string name, Object* parent) {
  return makeObject(std::move(name), parent, false, false);
}

Object* World::createDormant(std::string name, Object* parent) {
  return makeObject(std::move(name), parent, true, false);
}

Object* World::createTemplate(std::string name, Object* parent) {
  return makeObject(std::move(name), parent, false, true);
}

// Clears the dormant flag over the whole subtree before the first callback, so an onCreate that
// touches a relative in it does not find it still dormant.
void World::wake(Object* root) {
  std::vector<Object*> stack{root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->dormant_ = false;
    for (Object* c : o->children_) stack.push_back(c);
  }
  syncTree(root);
}

// The slot recorded here must equal the position in components_, which noteIdle and
// forgetComponent rely on. A new component is idle until it has been enabled and started.
void World::registerComponent(Component* c) {
  c->worldSlot_ = components_.size();
  components_.push_back(c);
  skips_.push_back(kIdle);
  for (size_t i : indexesHolding(c)) indexes_[i].members.push_back(c);
}

// The first request for a type scans all components; later ones return the kept list, which
// registerComponent extends. Removed members stay in it as null until flushDestroys, so callers
// must skip nulls.
const std::vector<Component*>& World::typeIndex(size_t typeSlot, TypeTest test) const {
  if (typeSlot < indexOfType_.size() && indexOfType_[typeSlot] >= 0)
    return indexes_[static_cast<size_t>(indexOfType_[typeSlot])].members;
  // The test answers by concrete type from memory (componentCast).
  TypeIndex index{test, {}};
  for (Component* c : components_)
    if (c && test(c)) index.members.push_back(c);
  if (typeSlot >= indexOfType_.size()) indexOfType_.resize(typeSlot + 1, -1);
  indexOfType_[typeSlot] = static_cast<int>(indexes_.size());
  indexes_.push_back(std::move(index));
  indexesOfConcrete_.clear();  // each concrete type is tested against the new index when next met
  return indexes_.back().members;
}

// Remembers for each concrete type which indexes hold it, so the tests run once per type and not
// per component. An empty list means tested and held by none, which differs from not worked out
// yet.
const std::vector<size_t>& World::indexesHolding(const Component* c) const {
  const auto concrete = static_cast<size_t>(c->concreteType());
  if (concrete >= indexesOfConcrete_.size()) indexesOfConcrete_.resize(concrete + 1);
  auto& holding = indexesOfConcrete_[concrete];
  if (!holding) {
    holding.emplace();
    for (size_t i = 0; i < indexes_.size(); ++i)
      if (indexes_[i].test(c)) holding->push_back(i);
  }
  return *holding;
}

// Erasing here would shift the slots behind this one and make their worldSlot_ wrong;
// flushDestroys closes the gaps in one go.
void World::forgetComponent(Component* c) {
  // Left as null until the end of the frame, as in the list of every component.
  if (c->worldSlot_ < components_.size() && components_[c->worldSlot_] == c) components_[c->worldSlot_] = nullptr;
  for (size_t i : indexesHolding(c)) {
    auto& members = indexes_[i].members;
    if (auto it = std::find(members.begin(), members.end(), c); it != members.end()) *it = nullptr;
  }
}

// Compares what the component has been told with its present state and calls what is missing, so a
// repeated call with nothing changed does nothing. Each flag is set before its callback, which
// keeps a callback that leads back here from being run twice.
void World::syncLifecycle(Component* c) {
  Object& o = *c->object_;
  if (o.dormant_ || o.isTemplate_) return;
  if (o.activeInHierarchy_ && !c->created_) {
    c->created_ = true;
    c->onCreate();
  }
  // Worked out after onCreate, which may have switched the component or its object off.
  bool shouldEnable = c->created_ && c->enabled_ && o.activeInHierarchy_;
  if (shouldEnable && !c->enableNotified_) {
    c->enableNotified_ = true;
    noteIdle(c);
    c->onEnable();
    // Queued even if onEnable has just switched the component off, as runStarts checks again.
    // Enabling it again after its start does not queue another.
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.emplace_back(c);
    }
  } else if (!shouldEnable && c->enableNotified_) {
    c->enableNotified_ = false;
    noteIdle(c);
    c->onDisable();
  }
}

void World::syncTree(Object* o) {
  // Callbacks may add components or children: walk by index over a snapshot.
  for (size_t i = 0; i < o->components_.size(); ++i) syncLifecycle(o->components_[i].get());
  // Refs, because a callback in one child may remove another at once; that one then reads as null
  // below.
  std::vector<Ref<Object>> kids(o->children_.begin(), o->children_.end());
  for (auto& k : kids)
    if (Object* child = k.get()) syncTree(child);
}

// Hides the subtree from find and getComponent straight away, while the objects stay in place
// until they are removed.
void World::markDestroy(Object* o) {
  o->destroyPending_ = true;
  for (auto& c : o->components_) c->destroyPending_ = true;
  for (Object* child : o->children_) markDestroy(child);
}

void World::destroy(Object* object) {
  // The mark also covers descendants, so destroying a child of a marked object queues nothing.
  if (!object || object->isTemplate_ || object->destroyPending_) return;
  markDestroy(object);
  destroyObjects_.emplace_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->destroyPending_ || component->object_->isTemplate_) return;
  component->destroyPending_ = true;
  destroyComponents_.emplace_back(component);
}

// Removes the object within the call; the closing flush also carries out other destroys queued so
// far. Templates take a shorter path: their components were not registered and got no callbacks,
// so ending their lives and erasing them is enough.
void World::destroyImmediate(Object* object) {
  if (!object || !object->alive()) return;
  if (object->isTemplate_) {
    if (object->parent_) std::erase(object->parent_->children_, object);
    object->parent_ = nullptr;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
      Object* cur = stack.back();
      stack.pop_back();
      for (auto& c : cur->components_) c->endLife();
      cur->endLife();
      for (Object* k : cur->children_) stack.push_back(k);
    }
    // templates_ owns every node of the tree separately, so one sweep over ended lives removes the
    // root and its descendants.
    std::erase_if(templates_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
    return;
  }
  if (!object->destroyPending_) markDestroy(object);
  if (object->parent_) std::erase(object->parent_->children_, object);
  object->parent_ = nullptr;
  removeObjectTree(object);
  flushDestroys();
}

void World::keepOnLoad(Object* object) {
  // performSceneLoad looks at roots only, so the mark goes there and the whole tree stays.
  if (object) object->root()->keepOnLoad_ = true;
}

void World::flushDestroys() {
  // onDestroy may destroy more; keep going until nothing is queued.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Moved out first, so that destroys made by the callbacks go into a fresh queue for the next
    // round.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) removeComponent(c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (Object* o = r.get()) {
        if (o->parent_) std::erase(o->parent_->children_, o);
        o->parent_ = nullptr;
        removeObjectTree(o);
      }
  }
  if (removedSome_) {
    // Closes the gaps in order: A, null, C becomes A, C, and C's worldSlot_ goes from 2 to 1. The
    // skip flags move along with their components.
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i)
      if (Component* c = components_[i]) {
        c->worldSlot_ = kept;
        components_[kept] = c;
        skips_[kept++] = skips_[i];
      }
    components_.resize(kept);
    skips_.resize(kept);
    runListsStale_ = true;  // the slots moved
    for (TypeIndex& index : indexes_) std::erase(index.members, nullptr);
    // Frees the removed objects together with the components they still own.
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
    removedSome_ = false;
  }
}

// Runs the callbacks while the component is still attached and Refs to it still read, then ends
// its life and frees it. One that never had onCreate gets no onDestroy.
void World::removeComponent(Component* c) {
  Object& o = *c->object_;
  if (c->enableNotified_) {
    c->enableNotified_ = false;
    c->onDisable();
  }
  if (c->created_) c->onDestroy();
  c->endLife();
  forgetComponent(c);
  auto& list = o.components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) {
    auto keep = std::move(*it);  // destroy after the list no longer holds it
    list.erase(it);
  }
  removedSome_ = true;
}

void World::removeObjectTree(Object* o) {
  // Notify the whole subtree before anything is freed, then end every life.
  std::vector<Object*> order;
  // The resulting order has parents before their children, and siblings from last to first.
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* cur = stack.back();
    stack.pop_back();
    order.push_back(cur);
    for (Object* c : cur->children_) stack.push_back(c);
  }
  for (Object* cur : order) {
    cur->activeInHierarchy_ = false;
    for (size_t i = 0; i < cur->components_.size(); ++i) {
      Component* c = cur->components_[i].get();
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->onDisable();
      }
    }
  }
  // A separate loop, so that the whole subtree has had onDisable before the first onDestroy.
  for (Object* cur : order)
    for (size_t i = 0; i < cur->components_.size(); ++i) {
      Component* c = cur->components_[i].get();
      if (c->created_) c->onDestroy();
    }
  // Ends lives but frees nothing; flushDestroys must follow to erase the objects.
  for (Object* cur : order) {
    for (auto& c : cur->components_) {
      c->endLife();
      forgetComponent(c.get());
    }
    cur->endLife();
  }
  removedSome_ = true;
}

// Without a slash the name may match an active object at any depth; with one, the first part must
// name a root. Of several matches the one created first wins.
Object* World::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& o : objects_) {
    if (!o->alive() || o->destroyPending_ || !o->activeInHierarchy_ || o->name != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (o->parent_) continue;
    // An inactive result does not end the search, as a later root of the same name may hold an
    // active one.
    if (Object* found = o->find(path.substr(slash + 1)); found && found->activeInHierarchy_) return found;
  }
  return nullptr;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o->alive() && !o->parent_) out.push_back(o.get());
  return out;
}

bool World::sendMessage(std::string_view objectName, std::string_view method, std::string_view arg) {
  Object* o = find(objectName);
  if (!o) return false;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!c->destroyPending_) c->onMessage(method, arg);
  }
  // Means that the object was found, not that a component acted on the message.
  return true;
}

// Only notes the name for the end of the frame; a second call before then replaces the first.
void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

void World::reportAssetError(std::string message) {
  log_.error(message);
  assetErrors_.push_back(std::move(message));
}

void World::performSceneLoad() {
  // Emptied before the old scene goes, so a loadScene call made from its onDestroy stays pending
  // for the next frame.
  std::string name = std::exchange(pendingScene_, {});
  for (Object* r : roots())
    if (!r->keepOnLoad_) destroy(r);
  flushDestroys();
  loadSceneNow(name);
}

}  // namespace engine
