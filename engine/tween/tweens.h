#pragma once
// Tweens: values animated over game time, stepped once a frame in the
// Phase::Tweens hook (after routines and delayed calls, before deferred
// destroys).
//
//   auto& tweens = world.service<Tweens>();
//   tweens.intValue(*this, 80, 100, 1.0f)
//       .onUpdate([this](int v) { percentText->text = std::to_string(v) + "%"; })
//       .onComplete([this] { finish(); });
//   tweens.fade(*blackShield, 1.0f, 0.5f).onComplete([this] { world().loadScene("Game"); });
//   tweens.move(coin, endPos->position(), 0.35f).delay(0.5f).ease(Ease::InOutCubic);
//
// Timing. A tween counts from the frame it was made in: its first step is
// in that frame's tween phase once `delay` seconds have passed (at once for
// no delay), and its last step is in the first frame at least
// delay + duration seconds after it was made. Every step applies the eased
// value and then calls onUpdate with it; the last step applies exactly the
// end value, and then onComplete runs once. A fade, a move or a value tween
// of a start that is "the current value" reads that value at its first
// step, after the delay. Tweens made inside a tween callback take their
// first step in the next frame.
//
// Owners. Every tween has an owner (an Object or a Component; for a fade
// the image or text, for a move the object or rectangle). When the owner is
// destroyed, also by a scene load, the tween ends silently: no more steps,
// no onComplete; a destroyed object's tweens stop in the frame of the
// destroy call already. kill() and killOwnedBy() end tweens the same way.
// Deactivating the owner does not pause its tweens.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"

namespace engine {

class Graphic;
class RectTransform;
class Tweens;

using TweenId = uint64_t;

namespace detail {

struct TweenState {
  virtual ~TweenState() = default;
  TweenId id = 0;
  const Referable* owner = nullptr;
  std::weak_ptr<char> life;
  // The owner as what it is, to notice a destroy at once rather than at the
  // end of the frame (when the life token goes).
  const Object* ownerObject = nullptr;
  const Component* ownerComponent = nullptr;
  double made = 0;
  float delay = 0;
  float duration = 0;
  Ease ease = Ease::Default;
  bool started = false;
  bool dead = false;
  std::function<void()> onComplete;
  virtual void begin() = 0;
  virtual void step(float eased, bool last) = 0;
};

template <class T>
T tweenLerp(const T& a, const T& b, float e) {
  if constexpr (std::is_same_v<T, int>)
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * e));
  else
    return a + (b - a) * e;
}

template <class T>
struct TypedTween : TweenState {
  T from{}, to{};
  std::function<T()> readStart;        // null: `from` is fixed
  std::function<void(const T&)> apply;  // writes the target; may be null
  std::function<void(T)> onUpdate;
  void begin() override {
    if (readStart) from = readStart();
  }
  void step(float eased, bool last) override {
    const T v = last ? to : tweenLerp(from, to, eased);
    if (apply) apply(v);
    if (onUpdate) onUpdate(v);
  }
};

}  // namespace detail

// A handle on a tween for setting it up and stopping it. Setting up a tween
// that has ended does nothing.
template <class T>
class Tween {
 public:
  Tween() = default;
  Tween(Tweens* tweens, TweenId id) : tweens_(tweens), id_(id) {}

  TweenId id() const { return id_; }
  Tween& delay(float seconds);
  Tween& ease(Ease e);
  Tween& onUpdate(std::function<void(T)> fn);
  Tween& onComplete(std::function<void()> fn);
  bool running() const;
  void kill();

 private:
  detail::TypedTween<T>* state() const;
  Tweens* tweens_ = nullptr;
  TweenId id_ = 0;
};

class Tweens : public Service {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;

  // A number from `from` to `to`; integer steps are rounded to the nearest.
  Tween<int> intValue(const Referable& owner, int from, int to, float duration);
  Tween<float> floatValue(const Referable& owner, float from, float to, float duration);
  // The colour alpha of an image or text, from its alpha at the first step.
  Tween<float> fade(Graphic& graphic, float toAlpha, float duration);
  // An object's world position, or local position, from where it is at the first step.
  Tween<Vec3> move(Object& object, Vec3 toWorld, float duration);
  Tween<Vec3> moveLocal(Object& object, Vec3 toLocal, float duration);
  // An interface element's anchoredPosition; with RectTransform::anchoredPositionFor
  // it moves the element onto a screen point.
  Tween<Vec2> moveAnchored(RectTransform& rect, Vec2 to, float duration);

  // Ends tweens without callbacks. False / 0 when nothing was running.
  bool kill(TweenId id);
  int killOwnedBy(const Referable& owner);
  void killAll();

  bool running(TweenId id) const;
  size_t count() const;

  // Used by the handles.
  detail::TweenState* find(TweenId id) const;

 private:
  template <class T>
  Tween<T> add(const Referable& owner, T from, T to, float duration, std::function<T()> readStart,
               std::function<void(const T&)> apply);
  void update();

  World& world_;
  int hook_ = 0;
  TweenId nextId_ = 1;
  std::vector<std::unique_ptr<detail::TweenState>> tweens_;
};

// ---- handle members

template <class T>
detail::TypedTween<T>* Tween<T>::state() const {
  if (!tweens_) return nullptr;
  return static_cast<detail::TypedTween<T>*>(tweens_->find(id_));
}
template <class T>
Tween<T>& Tween<T>::delay(float seconds) {
  if (auto* s = state()) s->delay = std::max(seconds, 0.0f);
  return *this;
}
template <class T>
Tween<T>& Tween<T>::ease(Ease e) {
  if (auto* s = state()) s->ease = e;
  return *this;
}
template <class T>
Tween<T>& Tween<T>::onUpdate(std::function<void(T)> fn) {
  if (auto* s = state()) s->onUpdate = std::move(fn);
  return *this;
}
template <class T>
Tween<T>& Tween<T>::onComplete(std::function<void()> fn) {
  if (auto* s = state()) s->onComplete = std::move(fn);
  return *this;
}
template <class T>
bool Tween<T>::running() const {
  return tweens_ && tweens_->running(id_);
}
template <class T>
void Tween<T>::kill() {
  if (tweens_) tweens_->kill(id_);
}

}  // namespace engine
