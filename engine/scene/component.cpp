#include "engine/scene/component.h"

#include "engine/scene/concrete_type.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/routine.h"

namespace engine {

Transform& Component::transform() const { return object_->transform; }
World& Component::world() const { return object_->world(); }

int Component::concreteType() const {
  if (concreteType_ < 0) concreteType_ = detail::concreteTypeId(typeid(*this));
  return concreteType_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && !object_->isTemplate()) world().syncLifecycle(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && enableNotified_ && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
  // Like the engines it stands in for: an inactive object cannot start one.
  if (!object_->activeInHierarchy()) return 0;
  return world().routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineId id) { world().routines().stop(id); }
void Component::stopAllRoutines() { world().routines().stopOwnedBy(this); }

namespace {
Routine delayedCall(double seconds, std::function<void()> fn) {
  co_await WaitSeconds{seconds};
  fn();
}
}  // namespace

void Component::invoke(float seconds, std::function<void()> fn) {
  // Delayed calls outlive deactivation (only destruction cancels them), so
  // they are owned through a check of their own instead of the runner's rule.
  Ref<Component> self(this);
  world().routines().start(delayedCall(seconds, [self, fn = std::move(fn)] {
    if (self) fn();
  }), nullptr);
}

}  // namespace engine
