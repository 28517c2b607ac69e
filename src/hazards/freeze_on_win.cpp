/*
 * Skips bodies that are already kinematic, so repeated calls after a win change nothing more.
 */
#include "hazards/freeze_on_win.h"

#include "core/attempt_control.h"
#include "engine/physics/rigidbody.h"

bool freezeOnWin(engine::Rigidbody* body) {
  if (!body || body->isKinematic()) return false;
  const IAttemptControl* attempt = IAttemptControl::current();
  if (!attempt || !attempt->won()) return false;
  body->setKinematic(true);
  return true;
}
