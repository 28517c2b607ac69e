#pragma once
// One level interval of the interstitial skip count: levels startlevel to
// endLevel (both included) use deltal4Show. Text form "start,end,count";
// a text that does not read as three integers with start < end gives
// deltal4Show -1, which marks the interval invalid.
#include <string>

class IntervalLevelShowfull {
 public:
  int startlevel = 0;
  int endLevel = 0;
  int deltal4Show = -1;

  IntervalLevelShowfull() = default;
  explicit IntervalLevelShowfull(const std::string& data) { fromStringData(data); }

  void fromStringData(const std::string& data);
  bool contains(int level) const { return startlevel <= level && level <= endLevel; }
  // "start,end,count".
  std::string toString() const;
};
