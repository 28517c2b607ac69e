#pragma once
// Plays many headless attempts and reports each one's outcome. The search and
// the rating only see this interface, so how the attempts are run (forked
// children today, a pool of warm workers later) is one file's business.
#include <vector>

#include "harness/attempt_runner.h"

namespace leveltools {

class AttemptJudge {
 public:
  virtual ~AttemptJudge() = default;
  // One report per setup, in the same order. Each setup's dataDir is ignored:
  // every attempt gets a fresh data folder of its own. A report whose attempt
  // could not be made (bad asset, crash, stop requested) carries assetErrors.
  virtual std::vector<AttemptReport> judge(const std::vector<AttemptSetup>& setups) = 0;
  // True once SIGINT or SIGTERM asked the whole run to stop.
  virtual bool stopRequested() const = 0;
};

}  // namespace leveltools
