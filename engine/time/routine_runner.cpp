/*
 * Each routine is an Entry in entries_, and add() runs it to its first wait. update() and
 * endOfFrame() share sweep(), which drops entries that lost their owner and resumes those that are
 * due; resume() then destroys an ended frame or adopts a child. kill() marks an entry dead, but
 * the entry stays in the list until depth_ is back at zero and compact() erases it.
 */
#include "engine/time/routine_runner.h"

#include <algorithm>

#include "engine/scene/object.h"

namespace engine {

namespace detail {
double clockTime(const Clock* c) { return c ? c->now() : 0; }
double clockRealTime(const Clock* c) { return c ? c->realTime : 0; }
long clockFrame(const Clock* c) { return c ? c->frameCount : 0; }
}  // namespace detail

RoutineRunner::~RoutineRunner() { clear(); }

RoutineId RoutineRunner::start(Routine routine, Component* owner) {
  if (!routine.valid()) return 0;
  return add(routine.release(), owner, owner != nullptr);
}

RoutineId RoutineRunner::add(Routine::Handle h, Component* owner, bool owned) {
  // Set before the first resume, because the waits read the clock through the promise.
  h.promise().clock = &clock_;
  auto entry = std::make_unique<Entry>(Entry{nextId_++, h, Ref<Component>(owner), owned});
  Entry& e = *entry;
  // Copied out, since compact() below may free the entry.
  const RoutineId id = e.id;
  entries_.push_back(std::move(entry));
  // A routine runs at once up to its first wait.
  ++depth_;
  resume(e);
  --depth_;
  // A routine that ended in that first run is removed here, entry and all.
  if (depth_ == 0) compact();
  return id;
}

void RoutineRunner::resume(Entry& e) {
  if (e.dead) return;
  e.handle.promise().wait = {};
  e.running = true;
  e.handle.resume();
  e.running = false;
  auto child = std::exchange(e.handle.promise().pendingChild, {});
  if (e.dead || e.handle.done()) {
    // Ended, or stopped from inside its own body: the frame can go now.
    e.dead = false;
    // With the flag reset, kill() gets past its early return and destroys the frame, which is no
    // longer running.
    kill(e);
    if (child) child.destroy();
    return;
  }
  // The child gets its own entry and the same owner. The parent waits on the child's shared done
  // flag, which outlives the child's frame.
  if (child) add(child, e.owner.get(), e.owned);
}

bool RoutineRunner::ownerLost(const Entry& e) const {
  // Tells a routine started without an owner from one whose owner has since gone; both have a null
  // reference.
  if (!e.owned) return false;
  Component* c = e.owner.get();
  return !c || !c->object().activeInHierarchy();
}

bool RoutineRunner::ready(const Entry& e) const {
  const RoutineWait& w = e.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Seconds: return clock_.time + 1e-9 >= w.until;
    case RoutineWait::Kind::RealSeconds: return clock_.realTime + 1e-9 >= w.until;
    // A wait begun in frame 7 is over from frame 8 on.
    case RoutineWait::Kind::NextFrame: return clock_.frameCount > w.frame;
    // Left to endOfFrame(), which picks these entries by their kind.
    case RoutineWait::Kind::EndOfFrame: return false;
    case RoutineWait::Kind::Until: return w.predicate();
    case RoutineWait::Kind::Child: return *w.childDone;
  }
  return false;
}

void RoutineRunner::kill(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  if (e.running) return;  // resume() destroys the frame once the body yields
  e.handle.destroy();
  e.handle = {};
}

void RoutineRunner::update() {
  sweep([this](const Entry& e) { return ready(e); });
}

void RoutineRunner::endOfFrame() {
  sweep([](const Entry& e) { return e.handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame; });
}

void RoutineRunner::sweep(const std::function<bool(const Entry&)>& due) {
  ++depth_;
  // Routines started during this pass already ran to their first wait.
  const size_t n = entries_.size();
  // Resuming may append entries and move the vector, so the loop goes by index; the Entry itself
  // is on the heap and stays put.
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (ownerLost(e)) { kill(e); continue; }
    if (due(e)) resume(e);
  }
  --depth_;
  if (depth_ == 0) compact();
}

void RoutineRunner::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) kill(*e);
  if (depth_ == 0) compact();
}

void RoutineRunner::stopOwnedBy(const Component* owner) {
  for (auto& e : entries_)
    if (e->owned && (e->owner.get() == owner || !e->owner)) kill(*e);
  if (depth_ == 0) compact();
}

void RoutineRunner::stopWhereOwnerInactive() {
  for (auto& e : entries_)
    if (!e->dead && ownerLost(*e)) kill(*e);
  if (depth_ == 0) compact();
}

void RoutineRunner::clear() {
  for (auto& e : entries_) kill(*e);
  entries_.clear();
}

void RoutineRunner::compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

size_t RoutineRunner::running() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const std::unique_ptr<Entry>& e) { return !e->dead; });
}

}  // namespace engine
