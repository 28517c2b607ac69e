#pragma once
// The ads configuration of one region: which adapters serve each format and
// in which order, the daily numbers, the level start, the minimum time
// between shows and the level intervals of the interstitial skip count.
// Loaded from stored settings when made; written back as a whole when it
// becomes the configuration in force (saveAllConfig). Every region reads and
// writes the same plain "cf_" keys.
//
// Step strings name adapters by registry key: "cir:3,1#re:0,10" rotates
// between adapters 3 and 1 and falls back to 0, then 10. Pieces split at "#";
// "cir:" gives the rotation list, "re:" the fallback list (a list whose piece
// is absent keeps its content; a later piece of the same kind wins); items
// split at ",". An entry that is not a decimal integer is skipped with a log
// line. An empty string changes nothing.
//
// The interval string ("cf_fullNumover") is "start,end,count;..."; an
// interval that does not read, or whose start is not below its end, or whose
// count is negative, is dropped.
//
// A device with less than 3000 MB of system memory parses every non-empty
// banner step string as "cir:0" (the AdMob adapter alone in the rotation).
#include <string>
#include <vector>

#include "sdk/ads/interval_level_showfull.h"

class ObjectAdsCf {
 public:
  static constexpr const char* defaultStepBanner = "cir:3#re:0";
  static constexpr const char* defaultStepFull = "cir:3#re:0";
  static constexpr const char* defaultStepGift = "cir:3#re:0";
  static constexpr const char* defaultStepNative = "0,10";
  static constexpr long long kLowMemoryMb = 3000;

  std::string countrycode = "default";
  int countWaitSplash = 6;
  int typeBanner = 0;
  std::vector<int> bnStepShowCircle;
  std::vector<int> bnStepShowRe;
  std::vector<int> nativeStepShow;
  int fullTotalOfday = 200;
  int fullLevelStart = 2;
  int fullDeltatime = 30000;  // milliseconds
  int fullDefaultNumover = 1;
  std::vector<IntervalLevelShowfull> listIntervalShow;
  std::vector<int> fullStepShowCircle;
  std::vector<int> fullStepShowRe;
  int giftTotalOfday = 200;
  int giftDeltatime = 30000;  // milliseconds
  std::vector<int> giftStepShowCircle;
  std::vector<int> giftStepShowRe;
  int typeLoadStart = 1;

  explicit ObjectAdsCf(const std::string& code);

  void loadFromPlayerPrefs();
  void saveAllConfig() const;
  void saveBNConfig() const;
  void saveFullConfig() const;
  void saveGiftConfig() const;

  void parSerStepBN(const std::string& text);
  void parSerStepFull(const std::string& text);
  void parSerStepGift(const std::string& text);
  void parSerStepNative(const std::string& text);
  // True on a low-memory device (below 3000 MB of system memory).
  static bool changeTypeBanner();

  void parserIntervalnumoverfull(const std::string& text);
  std::string listIntervaltoString() const;

  // "to:10&lv:3&ov:2,10,2;11,100,3&del:45&step:cir:3,1#re:0" (del in seconds).
  void parConfigFull(const std::string& config);
  // "to:", "del:" and "step:" for rewarded ads.
  void parConfigGift(const std::string& config);

  // The step string of two lists: "cir:3#re:0", "cir:3,1", "re:0"; "" for two empty lists.
  static std::string stepToString(const std::vector<int>& circle, const std::vector<int>& re);
};
