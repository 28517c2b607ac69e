#pragma once
// Runs each attempt with runAttempt in a forked child of its own, `jobs` at a
// time, each with a fresh data folder (removed afterwards; in memory where
// the system allows). A child that
// crashes is reported, not fatal. SIGINT and SIGTERM end the running children
// and make judge() return at once with the unfinished attempts marked.
#include "leveltools/attempt_judge.h"

namespace leveltools {

class ForkedAttemptJudge : public AttemptJudge {
 public:
  explicit ForkedAttemptJudge(int jobs);
  ~ForkedAttemptJudge() override;
  std::vector<AttemptReport> judge(const std::vector<AttemptSetup>& setups) override;
  bool stopRequested() const override;

 private:
  int jobs_;
};

}  // namespace leveltools
