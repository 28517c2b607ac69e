/*
 * Submits every setup before collecting anything, then takes results in whatever order the pool
 * hands them back and files each under its setup's index, so the reports line up with the input.
 */
#include "leveltools/pool_attempt_judge.h"

#include <map>

namespace leveltools {

PoolAttemptJudge::PoolAttemptJudge(int jobs, std::filesystem::path assetRoot) : pool_(jobs, std::move(assetRoot)) {}

std::vector<AttemptReport> PoolAttemptJudge::judge(const std::vector<AttemptSetup>& setups) {
  std::vector<AttemptReport> reports(setups.size());
  if (stopRequested()) {
    for (auto& r : reports) r.assetErrors = {"stopped before it ran"};
    return reports;
  }
  std::map<int, size_t> indexOf;
  for (size_t i = 0; i < setups.size(); ++i) indexOf[pool_.submit(setups[i])] = i;
  std::vector<bool> ended(setups.size(), false);
  while (auto done = pool_.next()) {
    auto it = indexOf.find(done->id);
    if (it == indexOf.end()) continue;
    AttemptReport& r = reports[it->second];
    r = done->report;
    if (!done->fault.empty()) r.assetErrors = {done->fault};
    ended[it->second] = true;
  }
  // An interrupt can end the loop with attempts outstanding; the marker tells their default
  // reports from real ones.
  for (size_t i = 0; i < reports.size(); ++i)
    if (!ended[i]) reports[i].assetErrors = {"stopped before it ended"};
  return reports;
}

}  // namespace leveltools
