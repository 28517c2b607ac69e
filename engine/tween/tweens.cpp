/*
 * Keeps the tweens in one list and steps them from a world hook. The public makers go through
 * add(), which stores the owner, the start time and the functions that read and write the target;
 * handles come back later by id through find(). Ending a tween only marks it dead, and update()
 * erases the dead once its pass is over, so callbacks may kill or add tweens freely while it runs.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// The token is tested first: once it has expired, the raw owner pointers must not be followed.
bool ownerGone(const detail::TweenState& t) {
  if (t.life.expired()) return true;
  const Object* o = t.ownerObject ? t.ownerObject : t.ownerComponent ? &t.ownerComponent->object() : nullptr;
  return o && o->destroyPending();
}

// Frame times add up in floating point: 60 steps of 1/60 s may fall a hair
// short of 1 s. Anything this close counts as reached.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Tweens::Tweens(World& world) : world_(world) {
  hook_ = world_.addHook(Phase::Tweens, [this](float) { update(); });
}

// The hook captures this, so it must not outlast the service.
Tweens::~Tweens() { world_.removeHook(hook_); }

template <class T>
Tween<T> Tweens::add(const Referable& owner, T from, T to, float duration, std::function<T()> readStart,
                     std::function<void(const T&)> apply) {
  auto t = std::make_unique<detail::TypedTween<T>>();
  t->id = nextId_++;
  t->owner = &owner;
  t->life = owner.lifeToken();
  // At most the matching cast yields a pointer; for an owner of neither type, only the life token
  // tells that it is gone.
  t->ownerObject = dynamic_cast<const Object*>(&owner);
  t->ownerComponent = dynamic_cast<const Component*>(&owner);
  t->made = world_.clock().time;
  // A negative duration becomes zero, which makes the first step the last one.
  t->duration = std::max(duration, 0.0f);
  t->from = from;
  t->to = to;
  t->readStart = std::move(readStart);
  t->apply = std::move(apply);
  const TweenId id = t->id;
  tweens_.push_back(std::move(t));
  return Tween<T>(this, id);
}

Tween<int> Tweens::intValue(const Referable& owner, int from, int to, float duration) {
  // With neither function set, the start is fixed and the value goes out through onUpdate alone.
  return add<int>(owner, from, to, duration, nullptr, nullptr);
}

Tween<float> Tweens::floatValue(const Referable& owner, float from, float to, float duration) {
  return add<float>(owner, from, to, duration, nullptr, nullptr);
}

Tween<float> Tweens::fade(Graphic& graphic, float toAlpha, float duration) {
  // The graphic owns the tween, so it is alive whenever these run.
  Graphic* g = &graphic;
  return add<float>(graphic, graphic.color.a, toAlpha, duration, [g] { return g->color.a; },
                    [g](const float& a) { g->color.a = a; });
}

// The position passed as the start is provisional; begin() reads it again at the first step, after
// any delay.
Tween<Vec3> Tweens::move(Object& object, Vec3 toWorld, float duration) {
  Object* o = &object;
  return add<Vec3>(object, object.transform.position(), toWorld, duration, [o] { return o->transform.position(); },
                   [o](const Vec3& p) { o->transform.setPosition(p); });
}

Tween<Vec3> Tweens::moveLocal(Object& object, Vec3 toLocal, float duration) {
  Object* o = &object;
  return add<Vec3>(object, object.transform.localPosition, toLocal, duration,
                   [o] { return o->transform.localPosition; }, [o](const Vec3& p) { o->transform.localPosition = p; });
}

Tween<Vec2> Tweens::moveAnchored(RectTransform& rect, Vec2 to, float duration) {
  RectTransform* r = &rect;
  return add<Vec2>(rect, rect.anchoredPosition, to, duration, [r] { return r->anchoredPosition; },
                   [r](const Vec2& p) { r->anchoredPosition = p; });
}

detail::TweenState* Tweens::find(TweenId id) const {
  // Handles mostly ask about the tween just made, at the back.
  for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
    if ((*it)->id == id) return (*it)->dead ? nullptr : it->get();
  return nullptr;
}

bool Tweens::kill(TweenId id) {
  detail::TweenState* t = find(id);
  if (!t) return false;
  // Marked, not erased: the call may come from this tween's own callback, while update() still
  // uses the state.
  t->dead = true;
  return true;
}

int Tweens::killOwnedBy(const Referable& owner) {
  int n = 0;
  for (auto& t : tweens_)
    if (!t->dead && t->owner == &owner) {
      t->dead = true;
      ++n;
    }
  return n;
}

void Tweens::killAll() {
  for (auto& t : tweens_) t->dead = true;
}

bool Tweens::running(TweenId id) const {
  const detail::TweenState* t = find(id);
  return t && !ownerGone(*t);
}

size_t Tweens::count() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const auto& t) { return !t->dead && !ownerGone(*t); }));
}

void Tweens::update() {
  const double now = world_.clock().time;
  // Callbacks may add tweens (stepped from the next frame) or kill any.
  const size_t n = tweens_.size();
  // Goes by index because callbacks may grow the vector; the state pointer stays valid, as each
  // tween is allocated on its own.
  for (size_t i = 0; i < n; ++i) {
    detail::TweenState* t = tweens_[i].get();
    if (t->dead) continue;
    if (ownerGone(*t)) {
      t->dead = true;
      continue;
    }
    const double elapsed = now - t->made;
    if (elapsed + kTimeSlack < t->delay) continue;
    if (!t->started) {
      t->started = true;
      // Run once the delay is over, so a start that is read reflects changes made during the
      // delay.
      t->begin();
    }
    const double local = elapsed - t->delay;
    // Testing for a zero duration here also keeps the division below from dividing by zero.
    const bool last = t->duration <= 0 || local + kTimeSlack >= t->duration;
    // Made at 2.0 s with delay 0.5 and duration 1, a tween at 3.0 s has local = 0.5; OutQuad gives
    // 0.75, so 80 to 100 stands at 95.
    const float eased = last ? 1.0f : evaluate(t->ease, static_cast<float>(local / t->duration));
    t->step(eased, last);
    // The step's callbacks may have killed the tween or destroyed its owner, and then onComplete
    // must not run.
    if (t->dead || ownerGone(*t) || !last) continue;
    // Dead before onComplete runs, so inside that callback running() is false and the handle's
    // setters do nothing.
    t->dead = true;
    // Moved out first: the callback may add tweens, which may move the list.
    auto done = std::move(t->onComplete);
    if (done) done();
  }
  std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

}  // namespace engine
