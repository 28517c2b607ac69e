/*
 * Holds the current state's name with the clock times at which it was entered and its blend ends.
 * Changes of state go through enter(), and the queries compare those times with the world clock,
 * so nothing needs a per-frame update.
 */
#include "engine/render/animator.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/scene/world.h"

namespace engine {

double Animator::now() const { return world().clock().now(); }

bool Animator::hasState(std::string_view state) const {
  return std::find(states.begin(), states.end(), state) != states.end();
}

void Animator::enter(std::string_view state, float blendSeconds) {
  current_ = state;
  history_.push_back(current_);
  enteredAt_ = now();
  // A blend of 0.5 at speed 2 ends 0.25 seconds after entry. A speed of zero or less gives no
  // blend, which also keeps zero out of the division.
  blendEnd_ = enteredAt_ + (speed > 0 ? blendSeconds / speed : 0);
}

bool Animator::play(std::string_view state) { return crossFade(state, 0); }

bool Animator::crossFade(std::string_view state, float seconds) {
  if (!hasState(state)) {
    world().log().warning("Animator on '" + object().name + "': no state '" + std::string(state) +
                          "'; staying in '" + current_ + "'");
    return false;
  }
  enter(state, std::max(seconds, 0.0f));
  return true;
}

bool Animator::isInTransition() const { return now() < blendEnd_; }

// The present speed applies to the whole time since entry, while blendEnd_ keeps the speed of the
// moment of entry.
double Animator::stateTime() const { return (now() - enteredAt_) * speed; }

void Animator::onEnable() {
  const std::string entry = defaultState.empty() && !states.empty() ? states.front() : defaultState;
  if (!entry.empty()) enter(entry, 0);
}

bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

int Animator::getInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

void Animator::fields(Fields& f) { f("states", states)("defaultState", defaultState)("speed", speed); }

DRAWGUARD_COMPONENT(Animator)

}  // namespace engine
