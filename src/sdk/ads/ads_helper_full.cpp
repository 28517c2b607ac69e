// The interstitial path (and app-open requests passed to it): gates, the
// load waterfall and the show waterfall.
#include "sdk/ads/ads_helper.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/fir_helper.h"

using vexra::sdk::FIRhelper;
using vexra::sdk::SdkUtil;

// Intervals are tried in list order, so the first match wins where they overlap: with 1 to 10
// giving 3 and 5 to 20 giving 2, level 7 gets 3. Without a configuration the answer is 1, which
// skips no request. The matched pointer stays null for a default and otherwise points into the
// configuration's list.
int AdsHelper::numOverShowFull(int level, const IntervalLevelShowfull** matched) const {
  if (matched) *matched = nullptr;
  if (!currConfig) return 1;
  for (const IntervalLevelShowfull& interval : currConfig->listIntervalShow) {
    if (!interval.contains(level)) continue;
    if (matched) *matched = &interval;
    return interval.deltal4Show;
  }
  return currConfig->fullDefaultNumover;
}

void AdsHelper::loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
  SdkUtil::logd(std::string("ads helper loadFull4ThisTurn issplash=") + flagText(isSplash) +
                ", lv=" + std::to_string(level));
  // A new request drops the callback of an earlier load, even when the new one is refused below.
  full_.onLoad = nullptr;
  if (!isNoAdsTime() && currConfig) {
    SdkUtil::logd("ads helper loadFull4ThisTurn 2");
    // The 1 added stands for the show request still to come, so loading starts just ahead of the
    // show that will pass. With a skip count of 3, one counted request gives 2 and is refused,
    // while two give 3 and load.
    if (!isSplash && ischecknumover && full_.requestsSinceShow + 1 < numOverShowFull(level)) {
      SdkUtil::logd("ads helper loadFull4ThisTurn 2 check delta count full");
      callAd(cb, AD_State::AD_LOAD_FAIL);
      return;
    }
    // A splash request passes the level test but still needs a show left today.
    if (level >= currConfig->fullLevelStart || isSplash) {
      if (full_.showsLeftToday > 0) {
        SdkUtil::logd("ads helper loadFull4ThisTurn load");
        // Stored before the waterfall starts, so an answer that arrives during the call finds it.
        full_.onLoad = std::move(cb);
        startLoad(FullScreenAd::Interstitial);
        loadFullCircle(isSplash);
        return;
      }
      SdkUtil::logd("ads helper loadFull4ThisTurn over num show of day, to=" +
                    std::to_string(currConfig->fullTotalOfday));
    } else {
      SdkUtil::logd("ads helper loadFull4ThisTurn lvstart: curr=" + std::to_string(level) +
                    ", lvs=" + std::to_string(currConfig->fullLevelStart));
    }
  }
  // Reached by the remaining refusals: the no-ads window, no configuration, the level and the
  // daily number.
  callAd(cb, AD_State::AD_LOAD_FAIL);
}

void AdsHelper::loadFullCircle(bool isSplash) {
  AdsBase* ad = nextToLoad(FullScreenAd::Interstitial);
  // The caller has already been told of the failure by nextToLoad.
  if (!ad) return;
  engine::Ref<AdsHelper> self = this;
  ad->loadFull(isSplash, [self, isSplash](AD_State state) {
    AdsHelper* helper = self.get();
    if (!helper) return;
    // Any state other than AD_LOAD_OK counts as a failure and moves to the next adapter.
    if (state == AD_State::AD_LOAD_OK) takeAndCallAd(helper->full_.onLoad, AD_State::AD_LOAD_OK);
    else helper->loadFullCircle(isSplash);
  });
}

// Returns 1 to show, 0 below the starting level, -1 when the day's shows are used up and 2 when it
// is too soon. It reads currConfig untested for non-splash requests, so the caller must have
// checked it.
int AdsHelper::checkShowFull(bool isSplash, int level) {
  if (isSplash) return 1;
  SdkUtil::logd("ads helper checkShowFull lvstart: curr=" + std::to_string(level) +
                ", lvs=" + std::to_string(currConfig->fullLevelStart));
  if (level < currConfig->fullLevelStart) return 0;
  SdkUtil::logd("ads helper checkShowFull over num show of day, to=" + std::to_string(currConfig->fullTotalOfday));
  if (full_.showsLeftToday <= 0) return -1;
  const std::int64_t dt = SdkUtil::systemCurrentMiliseconds() - full_.lastShowMs;
  SdkUtil::logd("ads helper checkShowFull + d:" + std::to_string(currConfig->fullDeltatime) +
                " dt:" + std::to_string(dt));
  // The limit itself is allowed: with a minimum of 30000 ms, 29999 gives 2 and 30000 gives 1.
  return dt < currConfig->fullDeltatime ? 2 : 1;
}

// Returns true once an adapter has been given the show. On false cb is dropped uncalled, so the
// return value is the caller's only answer.
bool AdsHelper::showFull(bool isSplash, int level, const std::string& showWhere, bool ischecknumover,
                         AdCallBack cb) {
  full_.onShow = nullptr;
  SdkUtil::logd(std::string("ads helper showFull issplash=") + flagText(isSplash) + ", lv=" + std::to_string(level));
  if (isNoAdsTime() || !currConfig) return false;
  if (!isSplash && ischecknumover) {
    // Counted before the level, daily and time gates, and reset only by a show that began. With a
    // skip count of 3, two requests are refused and the third goes on; if no ad is ready then, the
    // fourth may try at once.
    ++full_.requestsSinceShow;
    const IntervalLevelShowfull* matched = nullptr;
    const int numOver = numOverShowFull(level, &matched);
    if (matched)
      SdkUtil::logd("ads helper showfull cf interval start= " + std::to_string(matched->startlevel) +
                    "; end = " + std::to_string(matched->endLevel) + ", num=" + std::to_string(numOver));
    SdkUtil::logd("ads helper showfull 1 count4ShowFull = " + std::to_string(full_.requestsSinceShow) +
                  "; numOverShowFull = " + std::to_string(numOver));
    if (full_.requestsSinceShow < numOver) return false;
  }
  full_.waterfall.wrapShowPosition();
  SdkUtil::logd("ads helper showFull 2");
  const int check = checkShowFull(isSplash, level);
  if (check == 1) {
    FIRhelper::logEvent("show_ads_full_call");
    if (isSplash) FIRhelper::logEvent("show_ads_full_open_call");
    SdkUtil::logd("ads helper showFull 3");
    // Lets showFullCircle start a load on the adapters it finds without an ad.
    full_.loadOnMiss = true;
    full_.onShow = std::move(cb);
    if (showFullCircle(isSplash)) {
      full_.endHeard = false;
      full_.requestsSinceShow = 0;
      countShow(FullScreenAd::Interstitial, showWhere);
      return true;
    }
    full_.onShow = nullptr;
    // The count was not reset, so this load passes the skip test and prepares an ad for the next
    // request.
    loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
    return false;
  }
  // Too soon to show, but an ad can be made ready meanwhile. Results 0 and -1 start no load, as
  // the same gates would refuse it.
  if (check == 2) loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
  return false;
}

bool AdsHelper::showFullCircle(bool isSplash) {
  const std::string position = std::to_string(full_.waterfall.showPosition);
  SdkUtil::logd("ads helper showFullCircle idxFullShowCircle=" + position + ", idxFullShow=" + position);
  isAdsShowing = false;
  const AdWaterfall::Pick pick = full_.waterfall.pickToShow(
      [isSplash](AdsBase& ad) { return ad.getFullLoaded(isSplash); },
      [this, isSplash](AdsBase& ad, int missed) {
        if (!full_.loadOnMiss) return;
        SdkUtil::logd("ads helper showFullCircle fullIsloadWhenErr=" + std::to_string(missed));
        // No callback is needed: a later show asks the adapter itself whether its ad is loaded.
        ad.loadFull(isSplash, nullptr);
      });
  if (!pick.ad) return false;
  showOn(FullScreenAd::Interstitial, pick, isSplash);
  return true;
}

// Asks only for a loaded ad and tests no gate, so showFull may still refuse after a true.
bool AdsHelper::isFull4Show(bool isOpenAds, bool isAll) {
  SdkUtil::logd("ads helper isFull4Show 1");
  const AdWaterfall::Pick pick =
      full_.waterfall.firstReady([isOpenAds](AdsBase& ad) { return ad.getFullLoaded(isOpenAds); }, isAll);
  if (!pick.ad) return false;
  SdkUtil::logd((pick.fromFallback ? "ads helper isFull4Show re true = " : "ads helper isFull4Show m true = ") +
                std::to_string(pick.ad->adsType));
  return true;
}

// Restarts the minimum time between interstitials, which checkShowFull measures from this mark.
void AdsHelper::setTimeShowFull() { full_.lastShowMs = SdkUtil::systemCurrentMiliseconds(); }
