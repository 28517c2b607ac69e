#pragma once
// The waiting overlay of a rewarded offer: showPgr makes the overlay and its
// parent visible and answers its callback once, with 1 as soon as any
// rewarded adapter (rotation or fallback) is ready, or with 0 after 3 s of
// game time, then hides both again. The wait starts each time the overlay
// becomes enabled, so showPgr on a visible overlay does not restart it.
// Readiness is asked of the live controller through AdsOwner.
#include <functional>

#include "engine/scene/component.h"
#include "engine/time/routine.h"

using onSHowPgr = std::function<void(int)>;

class LoadingAdsCtr : public engine::Component {
 public:
  static constexpr double kWaitSeconds = 3;

  onSHowPgr _cb;

  void showPgr(onSHowPgr cb);

  void onEnable() override;
  void onFrame() override;

 private:
  engine::Routine waitForAd();
  void answer(int result);
};
