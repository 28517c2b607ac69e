/*
 * Every enable starts a routine that waits out the delay and then deactivates the object.
 */
#include "hazards/timed_hide.h"

#include "engine/time/routine.h"

DRAWGUARD_COMPONENT(TimedHide)

namespace {

engine::Routine hideLater(engine::Object& target, double seconds) {
  co_await engine::WaitSeconds{seconds};
  target.setActive(false);
}

}  // namespace

void TimedHide::onEnable() { startRoutine(hideLater(object(), seconds)); }
