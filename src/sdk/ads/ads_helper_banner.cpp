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
  // With nothing stored the minimum is 0, so the build version holds nobody back.
  if (SdkUtil::getAndroidBuildVersion() < PlayerPrefsUtil::Instance().getInt("android_build_ver_show_bn", 0)) return;
  // The refresh loop repeats the request from these fields. They are set only after the gates
  // above, so a refused request leaves the previous one as it was.
  banner_.type = type;
  banner_.wanted = true;
  banner_.location = location;
  if (banner_.waterfall.empty()) initListBN();
  banner_.waterfall.wrapShowPosition();
  banner_.waterfall.startLoad();
  showBNCircle(type);
}

// Asks one adapter and is called again from its callback on AD_LOAD_FAIL, so each failure moves
// one adapter on. With A and B listed, A failing leads to B, and B failing finds no candidate and
// ends the request.
void AdsHelper::showBNCircle(int type) {
  SdkUtil::logd("ads helper showBNCircle 1");
  engine::Ref<AdsBase> entry = banner_.waterfall.nextCandidate();
  AdsBase* ad = entry.get();
  if (!ad) {
    // Nothing to ask: the request stops here, and nothing is refreshed.
    if (engine::World* world = engine::World::current()) world->log().info("mysdk: err showbanner");
    FIRhelper::logEvent("ErrShowBanner");
    return;
  }
  {
    // The answer may come after the controller is gone, so the callback holds a reference and
    // tests it before use.
    engine::Ref<AdsHelper> self = this;
    ad->showBanner(type, banner_.location, [self, type](AD_State state) {
      AdsHelper* helper = self.get();
      if (!helper) return;
      if (state == AD_State::AD_LOAD_FAIL) {
        // A banner hidden while its load was pending stops here, and no further adapter is asked.
        if (helper->banner_.wanted) helper->showBNCircle(type);
      } else if (state == AD_State::AD_LOAD_OK || state == AD_State::AD_SHOW) {
        // From now on showMyBanner stops before loading the house image.
        helper->banner_.houseState = -1;
      }
    });
  }
  // The refresh loop runs from the first banner asked of an adapter on.
  if (!banner_.refreshRunning) {
    // Set once and kept, so later calls, including those the loop makes itself, do not start a
    // second loop.
    banner_.refreshRunning = true;
    banner_.loadFailMs = banner_.loadOkMs = SdkUtil::systemCurrentMiliseconds();
    startRoutine(reloadBanner());
  }
}

// Wakes every 20 s of game time and acts on the last report, with ages taken from the system
// clock. A loaded banner is replaced once older than 60000 ms. A failure is retried once older
// than 19999 ms: one reported at 1 s is too young at the 20 s check and is retried at the 40 s
// one.
engine::Routine AdsHelper::reloadBanner() {
  while (true) {
    co_await engine::WaitSeconds{kBannerReloadSeconds};
    SdkUtil::logd("ads helper reloadBanner 0");
    // Offline, the banner on screen is left alone and the state is kept, so the next wake decides
    // again.
    if (!AdsDevice::networkReachable()) continue;
    const std::int64_t now = SdkUtil::systemCurrentMiliseconds();
    if (banner_.lastLoad == 1 && now - banner_.loadOkMs > kBannerMaxAgeMs) {
      SdkUtil::logd("ads helper reloadBanner 2");
      // Must come before showBanner: it clears the wanted flag and destroys banners on every
      // adapter, so the other order would remove the new request. The 0 in lastLoad then keeps the
      // loop idle until an adapter reports.
      destroyBanner(0);
      banner_.lastLoad = 0;
      banner_.loadFailMs = banner_.loadOkMs = now;
      showBanner(banner_.type, banner_.location);
    } else if (banner_.lastLoad == -1 && now - banner_.loadFailMs > kBannerRetryMs) {
      SdkUtil::logd("ads helper reloadBanner 1");
      destroyBanner(0);
      banner_.lastLoad = 0;
      banner_.loadFailMs = now;
      showBanner(banner_.type, banner_.location);
    }
  }
}

void AdsHelper::onBannerLoadOk(int) {
  SdkUtil::logd("ads helper onBannerLoadOk 0");
  // A success overrides a failure reported earlier in the same waterfall, and the banner's age
  // counts from here.
  banner_.loadFailMs = banner_.loadOkMs = SdkUtil::systemCurrentMiliseconds();
  banner_.lastLoad = 1;
}

void AdsHelper::onBannerLoadFail(int) {
  SdkUtil::logd("ads helper onBannerLoadFail 0");
  // Repeated failures keep the time of the first, so they do not push the retry back: after
  // failures at 1 s and 15 s the retry is due from 21 s on.
  if (banner_.lastLoad == -1) return;
  banner_.loadFailMs = SdkUtil::systemCurrentMiliseconds();
  banner_.lastLoad = -1;
}

void AdsHelper::hideBanner(int type) {
  SdkUtil::logd("ads helper hideBanner 1");
  // Cleared before the adapters are told, so a load failure arriving from here on does not ask the
  // next one.
  banner_.wanted = false;
  for (auto& [key, entry] : listAds)
    if (AdsBase* ad = entry.get()) ad->hideBanner(type);
}

void AdsHelper::destroyBanner(int type) {
  SdkUtil::logd("ads helper hideBanner 1");
  banner_.wanted = false;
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
  // The list is rebuilt only when used up, since showNativeCircle removes each adapter it takes.
  // With A, B and C, one call takes A and the next starts at B.
  if (native_.candidates.empty()) initListNative();
  native_.pos = pos;
  native_.wanted = true;
  native_.next = 0;
  showNativeCircle();
}

void AdsHelper::showNativeCircle() {
  SdkUtil::logd("ads helper showNativeCircle");
  AdList& candidates = native_.candidates;
  if (candidates.empty()) return;
  engine::Ref<AdsBase> entry;
  // The reference is copied out before the erase below removes its slot. Position 0 makes the
  // adapter taken and the slot erased the same one.
  if (native_.next >= 0 && native_.next < static_cast<int>(candidates.size())) entry = candidates[native_.next];
  native_.next = 0;
  candidates.erase(candidates.begin());
  AdsBase* ad = entry.get();
  if (!ad) return;
  engine::Ref<AdsHelper> self = this;
  ad->showNative(native_.pos, [self](AD_State state) {
    AdsHelper* helper = self.get();
    if (helper && state == AD_State::AD_LOAD_FAIL && helper->native_.wanted) helper->showNativeCircle();
  });
}

void AdsHelper::hideNative() {
  native_.wanted = false;
  for (auto& [key, entry] : listAds)
    if (AdsBase* ad = entry.get()) ad->hideNative();
}

// ---------------------------------------------------------------- house banner

void AdsHelper::initMyBanner() {
  const std::string value = PlayerPrefsUtil::Instance().getString("key_my_banner", "");
  // A value that is too short or has no second part leaves the current image and link unchanged.
  if (value.size() < 6) return;
  const std::vector<std::string> parts = ads_text::split(value, ';');
  if (parts.size() < 2) return;
  banner_.houseImage = parts[0];
  banner_.houseLink = parts[1];
}

void AdsHelper::showMyBanner(engine::Button* mybanner) {
  if (!mybanner) return;
  // Buttons may be passed in repeatedly; clearing first keeps one click handler on them.
  mybanner->removeAllListeners();
  engine::Ref<AdsHelper> self = this;
  mybanner->addListener([self] {
    AdsHelper* helper = self.get();
    vexra::sdk::DeviceServices* device = vexra::sdk::DeviceServices::current();
    // The link is read at the click, so one filled in by initMyBanner further down is still used.
    if (helper && device) device->gotoLink(helper->banner_.houseLink);
  });
  // The button stays dead until its image has arrived, and so through each early return below.
  mybanner->interactable = false;
  if (banner_.houseImage.size() <= 2) initMyBanner();
  if (banner_.houseState < 0) return;
  if (banner_.houseImage.size() <= 3) return;
  // The button may be gone when the image arrives. A failed load gives no sprite and leaves the
  // button disabled.
  engine::Ref<engine::Button> button = mybanner;
  vexra::sdk::ImageLoader::loadImage(banner_.houseImage, 640, 100, [button](engine::ImageRef sprite) {
    engine::Button* target = button.get();
    if (!target || !sprite) return;
    if (auto* image = target->object().getComponent<engine::Image>()) image->sprite = engine::Sprite::fromImage(sprite);
    target->interactable = true;
  });
}
