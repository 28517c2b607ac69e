// What the interstitial and rewarded paths share: the start of a load, a
// show on the picked adapter and its end, the bookkeeping of a show that
// began, the substitute end, and the check of shows that went to the
// background.
#include "sdk/ads/ads_helper.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/adjust_helper.h"
#include "sdk/services/analytic_common_param.h"
#include "sdk/services/fir_helper.h"
#include "sdk/services/log_event_api.h"

using vexra::sdk::AdjustEventName;
using vexra::sdk::AdjustHelper;
using vexra::sdk::AnalyticCommonParam;
using vexra::sdk::FIRhelper;
using vexra::sdk::PlayerPrefsUtil;
using vexra::sdk::SdkUtil;

namespace {

// Ends the show with the substitute AD_SHOW_MISS_CB unless it has had its end.
void endWithSubstitute(FullScreenState& format, const char* line) {
  // A show gets one substitute at most: the check after the show and the check after a return from
  // the background both come here, and whichever is second finds endHeard set.
  if (format.endHeard) return;
  SdkUtil::logd(line);
  // Set before the callback runs, so a check reached from inside that callback cannot send the
  // substitute again.
  format.endHeard = true;
  callAd(format.onShow, AD_State::AD_SHOW_MISS_CB);
}

}  // namespace

// Picks the adapter for the next load step. When the waterfall has none left, the caller of the
// load is answered with AD_LOAD_FAIL right here, so whoever gets null has just to stop.
AdsBase* AdsHelper::nextToLoad(FullScreenAd format) {
  FullScreenState& state = fullScreen(format);
  const char* line =
      format == FullScreenAd::Interstitial ? "ads helper loadFullCircle idx=" : "ads helper loadGiftCircle idx=";
  SdkUtil::logd(line + std::to_string(state.waterfall.loadPosition));
  AdsBase* ad = state.waterfall.nextLoadable();
  if (!ad) takeAndCallAd(state.onLoad, AD_State::AD_LOAD_FAIL);
  return ad;
}

// The adapter list is built on demand: an empty waterfall is filled before its show and load
// positions are touched.
void AdsHelper::startLoad(FullScreenAd format) {
  AdWaterfall& waterfall = fullScreen(format).waterfall;
  if (waterfall.empty()) format == FullScreenAd::Interstitial ? initListFull() : initListGift();
  waterfall.wrapShowPosition();
  waterfall.startLoad();
}

void AdsHelper::showOn(FullScreenAd format, const AdWaterfall::Pick& pick, bool isSplash) {
  const bool interstitial = format == FullScreenAd::Interstitial;
  // Spent before the adapter is asked, and the callback below does not give it back, so a show
  // that ends in AD_SHOW_FAIL still costs one of the day's shows.
  useShowOfDay(format);
  // The callback can run long after this call, so it holds a Ref and does nothing once the
  // controller is gone.
  engine::Ref<AdsHelper> self = this;
  // Copied out because pick is a reference to the caller's object, which need not exist any more
  // when the callback runs.
  const int type = pick.ad->adsType;
  AdCallBack onState = [self, format, type, fromFallback = pick.fromFallback](AD_State state) {
    AdsHelper* helper = self.get();
    if (!helper) return;
    const char* line = format == FullScreenAd::Interstitial
                           ? (fromFallback ? "ads showFullCircle re callback ads=" : "ads showFullCircle callback ads=")
                           : (fromFallback ? "ads showGiftCircle re callback ads=" : "ads showGiftCircle callback ads=");
    SdkUtil::logd(line + std::to_string(type) + ", state=" + adStateName(state));
    FullScreenState& shown = helper->fullScreen(format);
    // Close and failure are the two states that end a show; others go straight to the caller.
    // Setting endHeard silences the later substitute checks and watch 0 takes the show out of the
    // background check. All this comes before callAd, so the caller already finds isAdsShowing
    // false.
    if (state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL) {
      helper->isAdsShowing = false;
      shown.endHeard = true;
      shown.watch = 0;
    }
    callAd(shown.onShow, state);
  };
  if (interstitial) pick.ad->showFull(isSplash, std::move(onState));
  else pick.ad->showGift(std::move(onState));
  isAdsShowing = true;
  const std::int64_t now = SdkUtil::systemCurrentMiliseconds();
  // A splash interstitial logs three events: the general one, the "_open" one and the one for its
  // adapter, so type 3 adds "show_ads_full_3". Other interstitials and rewarded shows log two.
  if (interstitial) {
    full_.lastShowMs = now;
    FIRhelper::logEvent("show_ads_full");
    if (isSplash) FIRhelper::logEvent("show_ads_full_open");
    FIRhelper::logEvent("show_ads_full_" + std::to_string(type));
  } else {
    // Both times take the same clock reading, so the busy test counts from the moment the show
    // began.
    gift_.lastShowMs = gift_.busySinceMs = now;
    FIRhelper::logEvent("show_ads_reward");
    FIRhelper::logEvent("show_ads_reward_" + std::to_string(type));
  }
}

// Does the bookkeeping of a show that began and arms the check for an end that does not come.
void AdsHelper::countShow(FullScreenAd format, const std::string& showWhere) {
  const bool interstitial = format == FullScreenAd::Interstitial;
  PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
  const char* pointsKey = interstitial ? "count_full_4_point" : "count_gift_4_point";
  // With 4 stored, analytics receives 5 and 5 is written back. The stored count goes up even when
  // no analytics object exists.
  const int shown = prefs.getInt(pointsKey, 0) + 1;
  if (AnalyticCommonParam* analytic = AnalyticCommonParam::Instance()) {
    if (interstitial) analytic->setCountShowAdsFull(shown);
    else analytic->setCountShowAdsGift(shown);
  }
  prefs.setInt(pointsKey, shown);
  checkLogVipAds();
  AdjustHelper::LogEvent(interstitial ? AdjustEventName::Show_ads : AdjustEventName::Watch_ads, {});
  Myapi::LogEventApi::Instance().LogAds(interstitial ? Myapi::AdsTypeLog::Interstitial : Myapi::AdsTypeLog::Reward,
                                        showWhere);
  engine::Ref<AdsHelper> self = this;
  // This timer is not cancelled when the adapter reports its end; sendMissedEnd then finds
  // endHeard set and sends nothing.
  invoke(static_cast<float>(kMissCallbackSeconds), [self, format] {
    if (AdsHelper* helper = self.get()) helper->sendMissedEnd(format);
  });
}

void AdsHelper::sendMissedEnd(FullScreenAd format) {
  if (format == FullScreenAd::Interstitial) {
    SdkUtil::logd("waitCheckCbFullErr 0");
    endWithSubstitute(full_, "waitCheckCbFullErr: AD_SHOW_MISS_CB");
  } else {
    SdkUtil::logd("waitCheckCbGiftErr 0");
    endWithSubstitute(gift_, "waitCheckCbGiftErr: AD_SHOW_MISS_CB");
  }
}

// Counts down and refuses nothing: at 0 it returns and showOn carries on. Stopping there keeps the
// number from going negative, and writing each new value lets the day's count survive a restart.
void AdsHelper::useShowOfDay(FullScreenAd format) {
  FullScreenState& state = fullScreen(format);
  if (state.showsLeftToday <= 0) return;
  --state.showsLeftToday;
  PlayerPrefsUtil::Instance().setInt(
      format == FullScreenAd::Interstitial ? "mem_ads_count_showFull" : "mem_ads_count_showGift",
      state.showsLeftToday);
}

void AdsHelper::markWatchedShowsInBackground() {
  // The two records have different types, so they are cast to their shared base to fit in one
  // list.
  for (FullScreenState* state : {static_cast<FullScreenState*>(&full_), static_cast<FullScreenState*>(&gift_)})
    if (state->watch == 1) state->watch = 2;
}

// Each comparison adds 0 or 1, so the result runs from 0 to 2.
int AdsHelper::showsInBackground() const { return (full_.watch == 2) + (gift_.watch == 2); }

void AdsHelper::waitStatusAdsCloseErr() {
  SdkUtil::logd("waitStatusAdsCloseErr");
  struct Watched {
    FullScreenState* state;
    const char* line;
    const char* substituteLine;
  };
  const Watched formats[] = {
      {&full_, "waitStatusAdsCloseErr full", "waitStatusAdsCloseErr full: AD_SHOW_MISS_CB"},
      {&gift_, "waitStatusAdsCloseErr gift", "waitStatusAdsCloseErr gift: AD_SHOW_MISS_CB"},
  };
  for (const Watched& format : formats) {
    if (format.state->watch != 2) continue;
    SdkUtil::logd(format.line);
    // Cleared before the substitute goes out, so one trip to the background is handled once. With
    // both formats at 2, the first check settles both and a second one finds nothing to do.
    format.state->watch = 0;
    endWithSubstitute(*format.state, format.substituteLine);
  }
}
