#pragma once
// What the parts the ads controller owns (the network adapters, the rewarded
// waiting overlay) may tell it or ask of it. The controller calls down into
// them; they signal up through this interface, declared below both, so that
// none of them includes the controller.
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

// The two full-screen formats, as an adapter names the one it reports on.
enum class FullScreenAd { Interstitial, Rewarded };

class AdsOwner : public engine::Component {
 public:
  // The live controller; null when none is live.
  static AdsOwner* live() { return live_.get(); }

  // A full-screen ad the adapter showed has closed (a new load follows when
  // the controller is set to load on close).
  virtual void onAdClosed(FullScreenAd format) = 0;
  // The network has a show of this format in progress: the controller
  // watches it across a trip to the background.
  virtual void watchShow(FullScreenAd format) = 0;
  // One banner load result each, for the refresh loop; the type is not used.
  virtual void onBannerLoadOk(int adsType) = 0;
  virtual void onBannerLoadFail(int adsType) = 0;
  // Whether a rewarded ad is ready: the rotation's adapters, and with isAll
  // (or an empty rotation) the fallback's too.
  virtual bool isGift4Show(bool isAll) = 0;

 protected:
  inline static engine::Ref<AdsOwner> live_;
};
