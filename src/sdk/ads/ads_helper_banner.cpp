// Banner waterfall and refresh loop, native ads and the house banner.
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "sdk/ads/ads_device.h"
#include "sdk/ads/ads_helper.h"
#include "sdk/ads/ads_text.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/device_services.h"
#include "sdk/services/fir_helper.h"
#include "sdk/services/image_loader.h"

using vexra::sdk::FIRhelper;
using vexra::sdk::PlayerPrefsUtil;
using vexra::sdk::SdkUtil;

// ---------------------------------------------------------------- banner

void AdsHelper::showBanner(int type, int location) {
  SdkUtil::logd("ads helper showBanner 1");
  if (isNoAdsTime()) return;
  if (SdkUtil::getAndroidBuildVersion() < PlayerPrefsUtil::Instance().getInt("android_build_ver_show_bn", 0)) return;
  typeBn = type;
  isShowBanner = true;
  bnLocation = location;
  if (listStepShowBNCircle.empty() && listStepShowBNRe.empty()) initListBN();
  if (idxBNShowCircle >= static_cast<int>(listStepShowBNCircle.size())) idxBNShowCircle = 0;
  idxBNLoad = 0;
  if (!listStepShowBNCircle.empty()) {
    stepBNLoad = 0;
    countBNLoad = static_cast<int>(listStepShowBNCircle.size());
  } else {
    stepBNLoad = 1;
    countBNLoad = static_cast<int>(listStepShowBNRe.size());
  }
  showBNCircle(type);
}

void AdsHelper::showBNCircle(int type) {
  SdkUtil::logd("ads helper showBNCircle 1");
  engine::Ref<AdsBase> entry;
  if (countBNLoad > 0) {
    if (stepBNLoad == 1) {
      const int n = static_cast<int>(listStepShowBNRe.size());
      if (n > 0) {
        if (idxBNLoad < 0 || idxBNLoad >= n) idxBNLoad = 0;
        entry = listStepShowBNRe[idxBNLoad];
        idxBNLoad = (idxBNLoad + 1) % n;
      }
      --countBNLoad;
    } else {
      const int n = static_cast<int>(listStepShowBNCircle.size());
      if (n > 0) {
        if (idxBNShowCircle < 0 || idxBNShowCircle >= n) idxBNShowCircle = 0;
        entry = listStepShowBNCircle[idxBNShowCircle];
        idxBNShowCircle = (idxBNShowCircle + 1) % n;
      }
      if (--countBNLoad == 0) {
        stepBNLoad = 1;
        idxBNLoad = 0;
        countBNLoad = static_cast<int>(listStepShowBNRe.size());
      }
    }
  }
  AdsBase* ad = entry.get();
  if (!ad) {
    // Nothing to ask: the request stops here, and nothing is refreshed.
    if (engine::World* world = engine::World::current()) world->log().info("mysdk: err showbanner");
    FIRhelper::logEvent("ErrShowBanner");
    return;
  }
  {
    engine::Ref<AdsHelper> self = this;
    ad->showBanner(type, bnLocation, [self, type](AD_State state) {
      AdsHelper* helper = self.get();
      if (!helper) return;
      if (state == AD_State::AD_LOAD_FAIL) {
        if (helper->isShowBanner) helper->showBNCircle(type);
      } else if (state == AD_State::AD_LOAD_OK || state == AD_State::AD_SHOW) {
        helper->stateMybanner = -1;
      }
    });
  }
  // The refresh loop runs from the first banner asked of an adapter on.
  if (!isCallReloadBanner) {
    isCallReloadBanner = true;
    tbnLoadFail = tbnLoadOk = SdkUtil::systemCurrentMiliseconds();
    startRoutine(reloadBanner());
  }
}

engine::Routine AdsHelper::reloadBanner() {
  while (true) {
    co_await engine::WaitSeconds{kBannerReloadSeconds};
    SdkUtil::logd("ads helper reloadBanner 0");
    if (!AdsDevice::networkReachable()) continue;
    const std::int64_t now = SdkUtil::systemCurrentMiliseconds();
    if (statusLoadBanner == 1 && now - tbnLoadOk > kBannerMaxAgeMs) {
      SdkUtil::logd("ads helper reloadBanner 2");
      destroyBanner(0);
      statusLoadBanner = 0;
      tbnLoadFail = tbnLoadOk = now;
      showBanner(typeBn, bnLocation);
    } else if (statusLoadBanner == -1 && now - tbnLoadFail > kBannerRetryMs) {
      SdkUtil::logd("ads helper reloadBanner 1");
      destroyBanner(0);
      statusLoadBanner = 0;
      tbnLoadFail = now;
      showBanner(typeBn, bnLocation);
    }
  }
}

void AdsHelper::onBannerLoadOk(int) {
  SdkUtil::logd("ads helper onBannerLoadOk 0");
  tbnLoadFail = tbnLoadOk = SdkUtil::systemCurrentMiliseconds();
  statusLoadBanner = 1;
}

void AdsHelper::onBannerLoadFail(int) {
  SdkUtil::logd("ads helper onBannerLoadFail 0");
  if (statusLoadBanner == -1) return;
  tbnLoadFail = SdkUtil::systemCurrentMiliseconds();
  statusLoadBanner = -1;
}

void AdsHelper::hideBanner(int type) {
  SdkUtil::logd("ads helper hideBanner 1");
  isShowBanner = false;
  for (auto& [key, entry] : listAds)
    if (AdsBase* ad = entry.get()) ad->hideBanner(type);
}

void AdsHelper::destroyBanner(int type) {
  SdkUtil::logd("ads helper hideBanner 1");
  isShowBanner = false;
  for (auto& [key, entry] : listAds)
    if (AdsBase* ad = entry.get()) {
      ad->hideBanner(type);
      ad->destroyBanner(type);
    }
}

// ---------------------------------------------------------------- native

void AdsHelper::showNative(AdRect pos) {
  SdkUtil::logd("ads helper showNative 1");
  SdkUtil::logd("ads helper showNative 2");
  if (listStepShowNative.empty()) initListNative();
  posNative = pos;
  isShowNatie = true;
  idxNative = 0;
  showNativeCircle();
}

void AdsHelper::showNativeCircle() {
  SdkUtil::logd("ads helper showNativeCircle");
  if (listStepShowNative.empty()) return;
  engine::Ref<AdsBase> entry;
  if (idxNative >= 0 && idxNative < static_cast<int>(listStepShowNative.size())) entry = listStepShowNative[idxNative];
  idxNative = 0;
  listStepShowNative.erase(listStepShowNative.begin());
  AdsBase* ad = entry.get();
  if (!ad) return;
  engine::Ref<AdsHelper> self = this;
  ad->showNative(posNative, [self](AD_State state) {
    AdsHelper* helper = self.get();
    if (helper && state == AD_State::AD_LOAD_FAIL && helper->isShowNatie) helper->showNativeCircle();
  });
}

void AdsHelper::hideNative() {
  isShowNatie = false;
  for (auto& [key, entry] : listAds)
    if (AdsBase* ad = entry.get()) ad->hideNative();
}

// ---------------------------------------------------------------- house banner

void AdsHelper::initMyBanner() {
  const std::string value = PlayerPrefsUtil::Instance().getString("key_my_banner", "");
  if (value.size() < 6) return;
  const std::vector<std::string> parts = ads_text::split(value, ';');
  if (parts.size() < 2) return;
  imgBanner = parts[0];
  actionBanner = parts[1];
}

void AdsHelper::showMyBanner(engine::Button* mybanner) {
  if (!mybanner) return;
  mybanner->removeAllListeners();
  engine::Ref<AdsHelper> self = this;
  mybanner->addListener([self] {
    AdsHelper* helper = self.get();
    vexra::sdk::DeviceServices* device = vexra::sdk::DeviceServices::current();
    if (helper && device) device->gotoLink(helper->actionBanner);
  });
  mybanner->interactable = false;
  if (imgBanner.size() <= 2) initMyBanner();
  if (stateMybanner < 0) return;
  if (imgBanner.size() <= 3) return;
  engine::Ref<engine::Button> button = mybanner;
  vexra::sdk::ImageLoader::loadImage(imgBanner, 640, 100, [button](engine::ImageRef sprite) {
    engine::Button* target = button.get();
    if (!target || !sprite) return;
    if (auto* image = target->object().getComponent<engine::Image>()) image->sprite = engine::Sprite::fromImage(sprite);
    target->interactable = true;
  });
}
