#pragma once
// How the current attempt ended, kept beside the scene so that a headless
// run (and tests) can read it after the level controller reports it. Lives
// as a world service, so it outlasts the scene load that follows an attempt.
#include <string>

#include "engine/scene/world.h"

enum class AttemptResult { None, Win, Lose };

class AttemptOutcome : public engine::Service {
 public:
  explicit AttemptOutcome(engine::World&) {}

  // The first outcome of an attempt sticks; later reports are ignored until reset.
  void report(AttemptResult result, std::string cause, double gameTime);
  void reset();

  AttemptResult result() const { return result_; }
  const std::string& cause() const { return cause_; }
  double time() const { return time_; }
  static const char* name(AttemptResult r);

 private:
  AttemptResult result_ = AttemptResult::None;
  std::string cause_ = "none";
  double time_ = 0;
};
