#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {

bool isEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

Input::Input(World& world) : world_(world) {
  hook_ = world_.addHook(Phase::Input, [this](float) { beginFrame(world_.clock().time); });
}

Input::~Input() { world_.removeHook(hook_); }

void Input::touch(int fingerId, TouchPhase phase, Vec2 position) {
  Event e;
  e.fingerId = fingerId;
  e.phase = phase;
  e.position = position;
  pending_.push_back(e);
}

void Input::keyPress(Key key) {
  Event e;
  e.isKey = true;
  e.key = key;
  pending_.push_back(e);
}

InputSource* Input::addSource(std::unique_ptr<InputSource> source) {
  sources_.push_back(std::move(source));
  return sources_.back().get();
}

void Input::removeSource(InputSource* source) {
  // Only emptied here: a source may remove itself while it is pushing.
  for (auto& s : sources_)
    if (s.get() == source) s.reset();
}

bool Input::isPointerOverInterface(Vec2 position) const {
  return pointerOverInterface && pointerOverInterface(position);
}

bool Input::isTouchOverInterface(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return isPointerOverInterface(t.position);
  return false;
}

Touch* Input::find(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::beginFrame(double time) {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i]) sources_[i]->pushEvents(*this, time);
  std::erase_if(sources_, [](const auto& s) { return !s; });

  // Last frame's ended touches are gone; the rest stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return isEnd(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  keysDown_.clear();
  pointerWentDown_ = pointerWentUp_ = false;

  std::vector<Event> events = std::move(carried_);
  carried_.clear();
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  std::vector<Event> nextFrame;
  for (const Event& e : events) apply(e, nextFrame);
  carried_ = std::move(nextFrame);
}

void Input::apply(const Event& e, std::vector<Event>& nextFrame) {
  if (e.isKey) {
    keysDown_.insert(e.key);
    return;
  }
  if (ignoredFingers_.count(e.fingerId)) {
    if (isEnd(e.phase)) ignoredFingers_.erase(e.fingerId);
    return;
  }
  Touch* t = find(e.fingerId);
  if (!t && e.phase == TouchPhase::Began && !multiTouchEnabled &&
      std::any_of(touches_.begin(), touches_.end(), [](const Touch& o) { return !isEnd(o.phase); })) {
    ignoredFingers_.insert(e.fingerId);
    return;
  }
  if (e.fingerId == 0 && !e.carried) applyPointer(e);

  if (!t) {
    // Moves and ends of a finger that is not down (a hovering mouse) make no touch.
    if (e.phase == TouchPhase::Began) touches_.push_back({e.fingerId, TouchPhase::Began, e.position, {0, 0}});
    return;
  }
  // One phase change per finger per frame: an end right after a begin, or
  // anything after an end, waits for the next frame.
  const bool began = t->phase == TouchPhase::Began;
  if (isEnd(t->phase) || (began && isEnd(e.phase))) {
    Event later = e;
    later.carried = true;
    nextFrame.push_back(later);
    if (began) t->position = e.position;
    return;
  }
  switch (e.phase) {
    case TouchPhase::Began:
      if (!began) *t = {e.fingerId, TouchPhase::Began, e.position, {0, 0}};  // a missed lift
      else t->position = e.position;
      return;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (began) {
        t->position = e.position;  // a beginning touch reports no movement
        return;
      }
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (t->deltaPosition != Vec2(0, 0)) t->phase = TouchPhase::Moved;
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.phase;
      return;
  }
}

void Input::applyPointer(const Event& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      pointerWentDown_ = true;
      pointerHeld_ = true;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!pointerHeld_) return;  // a stray release
      pointerWentUp_ = true;
      pointerHeld_ = false;
      break;
    default:
      break;
  }
  pointerPosition_ = e.position;
}

}  // namespace engine
