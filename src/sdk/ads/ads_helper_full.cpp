// The interstitial path (and app-open requests passed to it): gates, the
// load waterfall, the show waterfall and the substitute end of a show.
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
  _cbFullLoad = nullptr;
  if (!isNoAdsTime() && currConfig) {
    SdkUtil::logd("ads helper loadFull4ThisTurn 2");
    if (!isSplash && ischecknumover && deltaloverCountFull + 1 < numOverShowFull(level)) {
      SdkUtil::logd("ads helper loadFull4ThisTurn 2 check delta count full");
      callAd(cb, AD_State::AD_LOAD_FAIL);
      return;
    }
    if (level >= currConfig->fullLevelStart || isSplash) {
      if (countFullShowOfDay > 0) {
        SdkUtil::logd("ads helper loadFull4ThisTurn load");
        _cbFullLoad = std::move(cb);
        if (listStepShowFullCircle.empty() && listStepShowFullRe.empty()) initListFull();
        if (idxFullShowCircle >= static_cast<int>(listStepShowFullCircle.size())) idxFullShowCircle = 0;
        if (!listStepShowFullCircle.empty()) {
          stepFullLoad = 0;
          idxFullLoad = idxFullShowCircle;
          countFullLoad = static_cast<int>(listStepShowFullCircle.size());
        } else {
          stepFullLoad = 1;
          idxFullLoad = 0;
          countFullLoad = static_cast<int>(listStepShowFullRe.size());
        }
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
  callAd(cb, AD_State::AD_LOAD_FAIL);
}

void AdsHelper::loadFullCircle(bool isSplash) {
  SdkUtil::logd("ads helper loadFullCircle idx=" + std::to_string(idxFullLoad));
  while (countFullLoad > 0) {
    const int index = idxFullLoad++;
    const AdList& list = stepFullLoad == 1 ? listStepShowFullRe : listStepShowFullCircle;
    if (idxFullLoad >= static_cast<int>(list.size())) idxFullLoad = 0;
    --countFullLoad;
    AdsBase* ad = index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
    if (stepFullLoad == 0 && countFullLoad == 0) {
      stepFullLoad = 1;
      idxFullLoad = 0;
      countFullLoad = static_cast<int>(listStepShowFullRe.size());
    }
    if (!ad) continue;  // an adapter gone since the list was built: the next one
    engine::Ref<AdsHelper> self = this;
    ad->loadFull(isSplash, [self, isSplash](AD_State state) {
      AdsHelper* helper = self.get();
      if (!helper) return;
      if (state == AD_State::AD_LOAD_OK) takeAndCallAd(helper->_cbFullLoad, AD_State::AD_LOAD_OK);
      else helper->loadFullCircle(isSplash);
    });
    return;
  }
  takeAndCallAd(_cbFullLoad, AD_State::AD_LOAD_FAIL);
}

int AdsHelper::checkShowFull(bool isSplash, int level) {
  if (isSplash) return 1;
  SdkUtil::logd("ads helper checkShowFull lvstart: curr=" + std::to_string(level) +
                ", lvs=" + std::to_string(currConfig->fullLevelStart));
  if (level < currConfig->fullLevelStart) return 0;
  SdkUtil::logd("ads helper checkShowFull over num show of day, to=" + std::to_string(currConfig->fullTotalOfday));
  if (countFullShowOfDay <= 0) return -1;
  const std::int64_t dt = SdkUtil::systemCurrentMiliseconds() - tFullShow;
  SdkUtil::logd("ads helper checkShowFull + d:" + std::to_string(currConfig->fullDeltatime) +
                " dt:" + std::to_string(dt));
  return dt < currConfig->fullDeltatime ? 2 : 1;
}

bool AdsHelper::showFull(bool isSplash, int level, const std::string& showWhere, bool ischecknumover,
                         AdCallBack cb) {
  _cbFullShow = nullptr;
  SdkUtil::logd(std::string("ads helper showFull issplash=") + flagText(isSplash) + ", lv=" + std::to_string(level));
  if (isNoAdsTime() || !currConfig) return false;
  if (!isSplash && ischecknumover) {
    ++deltaloverCountFull;
    const IntervalLevelShowfull* matched = nullptr;
    const int numOver = numOverShowFull(level, &matched);
    if (matched)
      SdkUtil::logd("ads helper showfull cf interval start= " + std::to_string(matched->startlevel) +
                    "; end = " + std::to_string(matched->endLevel) + ", num=" + std::to_string(numOver));
    SdkUtil::logd("ads helper showfull 1 count4ShowFull = " + std::to_string(deltaloverCountFull) +
                  "; numOverShowFull = " + std::to_string(numOver));
    if (deltaloverCountFull < numOver) return false;
  }
  if (idxFullShowCircle >= static_cast<int>(listStepShowFullCircle.size())) idxFullShowCircle = 0;
  SdkUtil::logd("ads helper showFull 2");
  const int check = checkShowFull(isSplash, level);
  if (check == 1) {
    FIRhelper::logEvent("show_ads_full_call");
    if (isSplash) FIRhelper::logEvent("show_ads_full_open_call");
    SdkUtil::logd("ads helper showFull 3");
    fullIsloadWhenErr = true;
    _cbFullShow = std::move(cb);
    if (showFullCircle(isSplash)) {
      isFullCallMissCB = false;
      deltaloverCountFull = 0;
      PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
      const int shown = prefs.getInt("count_full_4_point", 0) + 1;
      if (AnalyticCommonParam* analytic = AnalyticCommonParam::Instance()) analytic->setCountShowAdsFull(shown);
      prefs.setInt("count_full_4_point", shown);
      checkLogVipAds();
      AdjustHelper::LogEvent(AdjustEventName::Show_ads, {});
      Myapi::LogEventApi::Instance().LogAds(Myapi::AdsTypeLog::Interstitial, showWhere);
      engine::Ref<AdsHelper> self = this;
      invoke(static_cast<float>(kMissCallbackSeconds), [self] {
        if (AdsHelper* helper = self.get()) helper->waitCheckCbFullErr();
      });
      return true;
    }
    _cbFullShow = nullptr;
    loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
    return false;
  }
  if (check == 2) loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
  return false;
}

bool AdsHelper::showFullCircle(bool isSplash) {
  SdkUtil::logd("ads helper showFullCircle idxFullShowCircle=" + std::to_string(idxFullShowCircle) +
                ", idxFullShow=" + std::to_string(idxFullShowCircle));
  isAdsShowing = false;
  const int rotation = static_cast<int>(listStepShowFullCircle.size());
  for (int i = 0; i < rotation; ++i) {
    const int position = idxFullShowCircle;
    AdsBase* ad = listStepShowFullCircle[position].get();
    idxFullShowCircle = (idxFullShowCircle + 1) % rotation;
    if (!ad) continue;
    if (ad->getFullLoaded(isSplash)) {
      showFullOn(ad, isSplash, false);
      return true;
    }
    if (fullIsloadWhenErr) {
      SdkUtil::logd("ads helper showFullCircle fullIsloadWhenErr=" + std::to_string(position));
      ad->loadFull(isSplash, nullptr);
    }
  }
  for (const engine::Ref<AdsBase>& entry : listStepShowFullRe) {
    AdsBase* ad = entry.get();
    if (ad && ad->getFullLoaded(isSplash)) {
      showFullOn(ad, isSplash, true);
      return true;
    }
  }
  return false;
}

void AdsHelper::showFullOn(AdsBase* ad, bool isSplash, bool fromFallback) {
  subCountShowFull();
  engine::Ref<AdsHelper> self = this;
  const int type = ad->adsType;
  ad->showFull(isSplash, [self, type, fromFallback](AD_State state) {
    AdsHelper* helper = self.get();
    if (!helper) return;
    SdkUtil::logd(std::string(fromFallback ? "ads showFullCircle re callback ads=" : "ads showFullCircle callback ads=") +
                  std::to_string(type) + ", state=" + adStateName(state));
    if (state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL) {
      helper->isAdsShowing = false;
      helper->isFullCallMissCB = true;
      helper->statuschekAdsFullErr = 0;
    }
    callAd(helper->_cbFullShow, state);
  });
  isAdsShowing = true;
  tFullShow = SdkUtil::systemCurrentMiliseconds();
  FIRhelper::logEvent("show_ads_full");
  if (isSplash) FIRhelper::logEvent("show_ads_full_open");
  FIRhelper::logEvent("show_ads_full_" + std::to_string(type));
}

void AdsHelper::waitCheckCbFullErr() {
  SdkUtil::logd("waitCheckCbFullErr 0");
  if (isFullCallMissCB) return;
  SdkUtil::logd("waitCheckCbFullErr: AD_SHOW_MISS_CB");
  isFullCallMissCB = true;
  callAd(_cbFullShow, AD_State::AD_SHOW_MISS_CB);
}

void AdsHelper::subCountShowFull() {
  if (countFullShowOfDay <= 0) return;
  --countFullShowOfDay;
  PlayerPrefsUtil::Instance().setInt("mem_ads_count_showFull", countFullShowOfDay);
}

bool AdsHelper::isFull4Show(bool isOpenAds, bool isAll) {
  SdkUtil::logd("ads helper isFull4Show 1");
  for (const engine::Ref<AdsBase>& entry : listStepShowFullCircle)
    if (AdsBase* ad = entry.get(); ad && ad->getFullLoaded(isOpenAds)) {
      SdkUtil::logd("ads helper isFull4Show m true = " + std::to_string(ad->adsType));
      return true;
    }
  if (!listStepShowFullCircle.empty() && !isAll) return false;
  for (const engine::Ref<AdsBase>& entry : listStepShowFullRe)
    if (AdsBase* ad = entry.get(); ad && ad->getFullLoaded(isOpenAds)) {
      SdkUtil::logd("ads helper isFull4Show re true = " + std::to_string(ad->adsType));
      return true;
    }
  return false;
}

void AdsHelper::setTimeShowFull() { tFullShow = SdkUtil::systemCurrentMiliseconds(); }
