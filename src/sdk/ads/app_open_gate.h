#pragma once
// Whether app-open ads are on: "cf_count_open_show_ads_open" (default -1) is
// at least 1, the openings so far ("count_open_show_ads_open", default 0)
// have reached it, and the stored game level has reached
// "cf_open_ad_level_show" (default 3). Read afresh at every request.
#include <string>

struct AppOpenGate {
  int cfCountOpenShow = -1;
  int countOpenShow = 0;
  int cfLevelShow = 3;
  int level = 1;

  static AppOpenGate read();
  bool open() const { return cfCountOpenShow >= 1 && countOpenShow >= cfCountOpenShow && level >= cfLevelShow; }
  // "cfcountopenshow=<n>, countopenshow=<n>, cflv=<n>, lv=<n>" for the log lines.
  std::string text() const;

  // "cf_open_ad_type": 0 lets the native plugin show app-open ads, any other
  // value sends them through the controller; the default is the controller's
  // typeShowAnd (0 without one), which the caller passes in. The gate only
  // reads: the ads controller acts on it (AdsHelper::loadAppOpenAdFull).
  static int openAdType(int controllerType);
};
