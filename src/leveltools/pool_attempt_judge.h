#pragma once
// Judges attempts in the attempt pool's warm workers: the asset files are
// parsed once, and each worker runs many attempts, every one in a fresh world
// with a fresh data folder, so a report depends only on its setup. SIGINT and
// SIGTERM end the workers and make judge() return at once with the
// unfinished attempts marked.
#include <filesystem>

#include "harness/attempt_pool.h"
#include "leveltools/attempt_judge.h"

namespace leveltools {

class PoolAttemptJudge : public AttemptJudge {
 public:
  explicit PoolAttemptJudge(int jobs, std::filesystem::path assetRoot = {});
  std::vector<AttemptReport> judge(const std::vector<AttemptSetup>& setups) override;
  bool stopRequested() const override { return pool_.interruptedBy() != 0; }

 private:
  AttemptPool pool_;
};

}  // namespace leveltools
