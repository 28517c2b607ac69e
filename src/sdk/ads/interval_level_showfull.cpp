/*
 * Turns one level interval into text and back.
 */
#include "sdk/ads/interval_level_showfull.h"

#include "sdk/ads/ads_text.h"

void IntervalLevelShowfull::fromStringData(const std::string& data) {
  deltal4Show = -1;
  // Empty pieces are kept so that "1,,5,7" counts as four and is refused, instead of passing as 1,
  // 5, 7.
  const std::vector<std::string> parts = ads_text::split(data, ',', true);
  if (parts.size() != 3) return;
  const auto start = ads_text::parseInt(parts[0]);
  const auto end = ads_text::parseInt(parts[1]);
  const auto count = ads_text::parseInt(parts[2]);
  if (!start || !end || !count) return;
  startlevel = *start;
  endLevel = *end;
  // "10,20,3" gives 3, while "20,20,3" stores its levels but gives -1. Text refused earlier leaves
  // the old levels in place.
  deltal4Show = startlevel < endLevel ? *count : -1;
}

std::string IntervalLevelShowfull::toString() const {
  return std::to_string(startlevel) + "," + std::to_string(endLevel) + "," + std::to_string(deltal4Show);
}
