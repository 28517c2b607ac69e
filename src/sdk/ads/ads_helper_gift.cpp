// The rewarded path: gates, the load waterfall, the show waterfall, the
// substitute end of a show, and the resume-recovery check of both
// full-screen formats.
#include "sdk/ads/ads_disabled.h"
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

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) {
  SdkUtil::logd("ads helper loadGift4ThisTurn 1");
  _cbGiftLoad = nullptr;
  if (!currConfig) return;
  if (countGiftShowOfDay <= 0) {
    SdkUtil::logd("ads helper loadGift4ThisTurn over num show of day, to=" +
                  std::to_string(currConfig->giftTotalOfday));
    return;
  }
  SdkUtil::logd("ads helper loadGift4ThisTurn load");
  _cbGiftLoad = std::move(cb);
  if (listStepShowGiftCircle.empty() && listStepShowGiftRe.empty()) initListGift();
  if (idxGiftShowCircle >= static_cast<int>(listStepShowGiftCircle.size())) idxGiftShowCircle = 0;
  if (!listStepShowGiftCircle.empty()) {
    stepGiftLoad = 0;
    idxGiftLoad = idxGiftShowCircle;
    countGiftLoad = static_cast<int>(listStepShowGiftCircle.size());
  } else {
    stepGiftLoad = 1;
    idxGiftLoad = 0;
    countGiftLoad = static_cast<int>(listStepShowGiftRe.size());
  }
  loadGiftCircle();
}

void AdsHelper::loadGiftCircle() {
  SdkUtil::logd("ads helper loadGiftCircle idx=" + std::to_string(idxGiftLoad));
  while (countGiftLoad > 0) {
    const int index = idxGiftLoad++;
    const AdList& list = stepGiftLoad == 1 ? listStepShowGiftRe : listStepShowGiftCircle;
    if (idxGiftLoad >= static_cast<int>(list.size())) idxGiftLoad = 0;
    --countGiftLoad;
    AdsBase* ad = index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
    if (stepGiftLoad == 0 && countGiftLoad == 0) {
      stepGiftLoad = 1;
      idxGiftLoad = 0;
      countGiftLoad = static_cast<int>(listStepShowGiftRe.size());
    }
    if (!ad) continue;
    engine::Ref<AdsHelper> self = this;
    // Only a failure moves on; a success ends the waterfall unreported.
    ad->loadGift([self](AD_State state) {
      if (AdsHelper* helper = self.get(); helper && state == AD_State::AD_LOAD_FAIL) helper->loadGiftCircle();
    });
    return;
  }
  takeAndCallAd(_cbGiftLoad, AD_State::AD_LOAD_FAIL);
}

int AdsHelper::checkShowGift() {
  if (countGiftShowOfDay <= 0) {
    SdkUtil::logd("ads helper checkShowgift over num show of day, to=" + std::to_string(currConfig->giftTotalOfday));
    return -1;
  }
  const std::int64_t dt = SdkUtil::systemCurrentMiliseconds() - tGiftShow;
  SdkUtil::logd("ads helper checkShowGift + d:" + std::to_string(currConfig->giftDeltatime) +
                " dt:" + std::to_string(dt));
  return dt < currConfig->giftDeltatime ? 2 : 1;
}

int AdsHelper::showGift(const std::string& showWhere, AdCallBack cb) {
  if (isAdsShowing && SdkUtil::systemCurrentMiliseconds() - tShowGift4CheckContinue > kGiftBusyMs) return -3;
  _cbGiftShow = nullptr;
  SdkUtil::logd("ads helper showGift");
  if (!currConfig) return -1;
  if (idxGiftShowCircle >= static_cast<int>(listStepShowGiftCircle.size())) idxGiftShowCircle = 0;
  SdkUtil::logd("ads helper showGift 2");
  const int check = checkShowGift();
  if (check != 1) {
    if (check == 2) loadGift4ThisTurn(nullptr);
    return -1;
  }
  SdkUtil::logd("ads helper showGift 3");
  FIRhelper::logEvent("show_ads_reward_call");
  giftIsloadWhenErr = true;
  _cbGiftShow = std::move(cb);
  if (showGiftCircle()) {
    isGiftCallMissCB = false;
    PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
    const int shown = prefs.getInt("count_gift_4_point", 0) + 1;
    if (AnalyticCommonParam* analytic = AnalyticCommonParam::Instance()) analytic->setCountShowAdsGift(shown);
    prefs.setInt("count_gift_4_point", shown);
    checkLogVipAds();
    AdjustHelper::LogEvent(AdjustEventName::Watch_ads, {});
    Myapi::LogEventApi::Instance().LogAds(Myapi::AdsTypeLog::Reward, showWhere);
    engine::Ref<AdsHelper> self = this;
    invoke(static_cast<float>(kMissCallbackSeconds), [self] {
      if (AdsHelper* helper = self.get()) helper->waitCheckCbGiftErr();
    });
    return 0;
  }
  _cbGiftShow = nullptr;
  loadGift4ThisTurn(nullptr);
  return -2;
}

bool AdsHelper::showGiftCircle() {
  SdkUtil::logd("ads helper showGiftCircle idxgiftShowCircle=" + std::to_string(idxGiftShowCircle));
  isAdsShowing = false;
  const int rotation = static_cast<int>(listStepShowGiftCircle.size());
  for (int i = 0; i < rotation; ++i) {
    const int position = idxGiftShowCircle;
    AdsBase* ad = listStepShowGiftCircle[position].get();
    idxGiftShowCircle = (idxGiftShowCircle + 1) % rotation;
    if (!ad) continue;
    if (ad->getGiftLoaded()) {
      showGiftOn(ad, false);
      return true;
    }
    if (giftIsloadWhenErr) {
      SdkUtil::logd("ads helper showGiftCircle giftIsloadWhenErr=" + std::to_string(position));
      ad->loadGift(nullptr);
    }
  }
  for (const engine::Ref<AdsBase>& entry : listStepShowGiftRe) {
    AdsBase* ad = entry.get();
    if (ad && ad->getGiftLoaded()) {
      showGiftOn(ad, true);
      return true;
    }
  }
  return false;
}

void AdsHelper::showGiftOn(AdsBase* ad, bool fromFallback) {
  subCountShowGift();
  engine::Ref<AdsHelper> self = this;
  const int type = ad->adsType;
  ad->showGift([self, type, fromFallback](AD_State state) {
    AdsHelper* helper = self.get();
    if (!helper) return;
    SdkUtil::logd(std::string(fromFallback ? "ads showGiftCircle re callback ads=" : "ads showGiftCircle callback ads=") +
                  std::to_string(type) + ", state=" + adStateName(state));
    if (state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL) {
      helper->isAdsShowing = false;
      helper->isGiftCallMissCB = true;
      helper->statuschekAdsGiftErr = 0;
    }
    callAd(helper->_cbGiftShow, state);
  });
  isAdsShowing = true;
  tGiftShow = tShowGift4CheckContinue = SdkUtil::systemCurrentMiliseconds();
  FIRhelper::logEvent("show_ads_reward");
  FIRhelper::logEvent("show_ads_reward_" + std::to_string(type));
}

void AdsHelper::waitCheckCbGiftErr() {
  SdkUtil::logd("waitCheckCbGiftErr 0");
  if (isGiftCallMissCB) return;
  SdkUtil::logd("waitCheckCbGiftErr: AD_SHOW_MISS_CB");
  isGiftCallMissCB = true;
  callAd(_cbGiftShow, AD_State::AD_SHOW_MISS_CB);
}

void AdsHelper::subCountShowGift() {
  if (countGiftShowOfDay <= 0) return;
  --countGiftShowOfDay;
  PlayerPrefsUtil::Instance().setInt("mem_ads_count_showGift", countGiftShowOfDay);
}

bool AdsHelper::isGift4Show(bool isAll) {
  SdkUtil::logd("ads helper isGift4Show 1");
  for (const engine::Ref<AdsBase>& entry : listStepShowGiftCircle)
    if (AdsBase* ad = entry.get(); ad && ad->getGiftLoaded()) return true;
  if (!listStepShowGiftCircle.empty() && !isAll) return false;
  for (const engine::Ref<AdsBase>& entry : listStepShowGiftRe)
    if (AdsBase* ad = entry.get(); ad && ad->getGiftLoaded()) return true;
  return false;
}

bool AdsHelper::canServeRewarded() const {
  for (const auto& [key, entry] : listAds)
    if (AdsBase* ad = entry.get(); ad && ad->enabled() && ad->object().activeInHierarchy() &&
                                   !dynamic_cast<AdsDisabled*>(ad))
      return true;
  return false;
}

void AdsHelper::waitStatusAdsCloseErr() {
  SdkUtil::logd("waitStatusAdsCloseErr");
  if (statuschekAdsFullErr == 2) {
    SdkUtil::logd("waitStatusAdsCloseErr full");
    statuschekAdsFullErr = 0;
    if (!isFullCallMissCB) {
      SdkUtil::logd("waitStatusAdsCloseErr full: AD_SHOW_MISS_CB");
      isFullCallMissCB = true;
      callAd(_cbFullShow, AD_State::AD_SHOW_MISS_CB);
    }
  }
  if (statuschekAdsGiftErr == 2) {
    SdkUtil::logd("waitStatusAdsCloseErr gift");
    statuschekAdsGiftErr = 0;
    if (!isGiftCallMissCB) {
      SdkUtil::logd("waitStatusAdsCloseErr gift: AD_SHOW_MISS_CB");
      isGiftCallMissCB = true;
      callAd(_cbGiftShow, AD_State::AD_SHOW_MISS_CB);
    }
  }
}
