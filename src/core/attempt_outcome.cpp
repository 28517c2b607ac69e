/*
 * Records how an attempt ended: a result other than None locks out later reports until reset puts
 * back None, cause "none" and time 0.
 */
#include "core/attempt_outcome.h"

void AttemptOutcome::report(AttemptResult result, std::string cause, double gameTime) {
  if (result_ != AttemptResult::None) return;
  result_ = result;
  cause_ = std::move(cause);
  time_ = gameTime;
}

void AttemptOutcome::reset() {
  result_ = AttemptResult::None;
  cause_ = "none";
  time_ = 0;
}

const char* AttemptOutcome::name(AttemptResult r) {
  switch (r) {
    case AttemptResult::Win: return "win";
    case AttemptResult::Lose: return "lose";
    case AttemptResult::None: break;
  }
  return "none";
}
