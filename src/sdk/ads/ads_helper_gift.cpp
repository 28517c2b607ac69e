// The rewarded path: gates, the load waterfall and the show waterfall.
#include "engine/scene/object.h"
#include "sdk/ads/ads_disabled.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/fir_helper.h"

using vexra::sdk::FIRhelper;
using vexra::sdk::SdkUtil;

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) {
  SdkUtil::logd("ads helper loadGift4ThisTurn 1");
  // The earlier load's callback is dropped unheard, even if this request is refused.
  gift_.onLoad = nullptr;
  // Unlike the interstitial load, a refusal here or at the daily number returns without calling
  // cb, so a caller must not wait for an answer.
  if (!currConfig) return;
  if (gift_.showsLeftToday <= 0) {
    SdkUtil::logd("ads helper loadGift4ThisTurn over num show of day, to=" +
                  std::to_string(currConfig->giftTotalOfday));
    return;
  }
  SdkUtil::logd("ads helper loadGift4ThisTurn load");
  gift_.onLoad = std::move(cb);
  startLoad(FullScreenAd::Rewarded);
  loadGiftCircle();
}

void AdsHelper::loadGiftCircle() {
  AdsBase* ad = nextToLoad(FullScreenAd::Rewarded);
  // The load's caller has already heard AD_LOAD_FAIL from nextToLoad.
  if (!ad) return;
  engine::Ref<AdsHelper> self = this;
  // Only a failure moves on; a success ends the waterfall unreported.
  ad->loadGift([self](AD_State state) {
    if (AdsHelper* helper = self.get(); helper && state == AD_State::AD_LOAD_FAIL) helper->loadGiftCircle();
  });
}

// Returns 1 to show, -1 when the day's shows are used up and 2 when it is too soon. The daily
// number comes first, so 2 means a show is still left today. The caller must have checked
// currConfig.
int AdsHelper::checkShowGift() {
  if (gift_.showsLeftToday <= 0) {
    SdkUtil::logd("ads helper checkShowgift over num show of day, to=" + std::to_string(currConfig->giftTotalOfday));
    return -1;
  }
  const std::int64_t dt = SdkUtil::systemCurrentMiliseconds() - gift_.lastShowMs;
  SdkUtil::logd("ads helper checkShowGift + d:" + std::to_string(currConfig->giftDeltatime) +
                " dt:" + std::to_string(dt));
  // With a minimum of 10000 ms, 9999 since the last show gives 2 and 10000 gives 1.
  return dt < currConfig->giftDeltatime ? 2 : 1;
}

// Returns 0 when a show began, -1 without a configuration or when a gate refused, -2 when no
// adapter had an ad ready, and -3 for busy. The -3 return comes before the stored callback is
// cleared, so the show it belongs to keeps its callback.
int AdsHelper::showGift(const std::string& showWhere, AdCallBack cb) {
  if (isAdsShowing && SdkUtil::systemCurrentMiliseconds() - gift_.busySinceMs > kGiftBusyMs) return -3;
  gift_.onShow = nullptr;
  SdkUtil::logd("ads helper showGift");
  if (!currConfig) return -1;
  gift_.waterfall.wrapShowPosition();
  SdkUtil::logd("ads helper showGift 2");
  const int check = checkShowGift();
  if (check != 1) {
    // Only the time gate preloads; with no shows left today the load would be refused as well.
    if (check == 2) loadGift4ThisTurn(nullptr);
    return -1;
  }
  SdkUtil::logd("ads helper showGift 3");
  FIRhelper::logEvent("show_ads_reward_call");
  gift_.loadOnMiss = true;
  gift_.onShow = std::move(cb);
  if (showGiftCircle()) {
    gift_.endHeard = false;
    countShow(FullScreenAd::Rewarded, showWhere);
    return 0;
  }
  // Nothing was shown, so cb is released uncalled and an ad is loaded for a later request.
  gift_.onShow = nullptr;
  loadGift4ThisTurn(nullptr);
  return -2;
}

bool AdsHelper::showGiftCircle() {
  SdkUtil::logd("ads helper showGiftCircle idxgiftShowCircle=" + std::to_string(gift_.waterfall.showPosition));
  isAdsShowing = false;
  const AdWaterfall::Pick pick = gift_.waterfall.pickToShow([](AdsBase& ad) { return ad.getGiftLoaded(); },
                                                            [this](AdsBase& ad, int missed) {
                                                              if (!gift_.loadOnMiss) return;
                                                              SdkUtil::logd(
                                                                  "ads helper showGiftCircle giftIsloadWhenErr=" +
                                                                  std::to_string(missed));
                                                              // The result is not reported; the next request finds
                                                              // it through getGiftLoaded.
                                                              ad.loadGift(nullptr);
                                                            });
  if (!pick.ad) return false;
  showOn(FullScreenAd::Rewarded, pick, false);
  return true;
}

// True means an adapter holds a loaded ad. The daily number and minimum time are not tested, so
// showGift may still return -1.
bool AdsHelper::isGift4Show(bool isAll) {
  SdkUtil::logd("ads helper isGift4Show 1");
  return gift_.waterfall.firstReady([](AdsBase& ad) { return ad.getGiftLoaded(); }, isAll).ad != nullptr;
}

bool AdsHelper::canServeRewarded() const {
  for (const auto& [key, entry] : listAds)
    if (AdsBase* ad = entry.get(); ad && ad->enabled() && ad->object().activeInHierarchy() &&
                                   !dynamic_cast<AdsDisabled*>(ad))
      return true;
  return false;
}
