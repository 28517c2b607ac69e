#pragma once
// The waterfall a format runs over its adapters, written once for all of
// them: a rotation list and a fallback list (built from the configuration's
// step keys, unregistered keys skipped), the rotation's next-to-show
// position, and the cursor of the load in progress.
//
// A load tries every rotation adapter once and then every fallback adapter
// from the first. A show looks at every rotation adapter from the
// next-to-show position (wrapping), then at the fallback list.
#include <functional>
#include <map>
#include <vector>

#include "engine/scene/ref.h"
#include "sdk/ads/ads_base.h"

using AdList = std::vector<engine::Ref<AdsBase>>;

struct AdWaterfall {
  // How the load attempts walk the rotation list.
  enum class Walk {
    // On a cursor of their own, from the next-to-show position; a position
    // past the end (the list was rebuilt meanwhile) is an attempt with no
    // adapter. The interstitial and rewarded formats.
    OwnCursor,
    // Each attempt takes the next-to-show adapter and moves that position on;
    // a position past the end reads as the first. The banner.
    ShowPosition,
  };

  explicit AdWaterfall(Walk walk) : walk(walk) {}

  const Walk walk;
  AdList rotation, fallback;
  int showPosition = 0;  // the rotation adapter a show looks at first
  int loadPosition = 0;  // the load's cursor (the fallback's only, with Walk::ShowPosition)
  int loadPhase = 0;     // 0 rotation, 1 fallback
  int loadsLeft = 0;     // attempts left in the phase

  // Both lists from the registry; the next-to-show position wraps to 0 when
  // it is past the new rotation's end.
  void build(const std::map<int, engine::Ref<AdsBase>>& registry, const std::vector<int>& rotationKeys,
             const std::vector<int>& fallbackKeys);
  bool empty() const { return rotation.empty() && fallback.empty(); }
  void wrapShowPosition();
  // Every position back to the start (the lists stay).
  void rewind() { showPosition = loadPosition = loadPhase = loadsLeft = 0; }

  // A new load: the rotation phase when the rotation has adapters, else the
  // fallback phase.
  void startLoad();
  // One attempt of the load in progress: the adapter to ask, null when the
  // attempt has none (used up, or an adapter gone since the list was built).
  engine::Ref<AdsBase> nextCandidate();
  // The next attempt that has a live adapter; null when the load is used up.
  AdsBase* nextLoadable();

  struct Pick {
    AdsBase* ad = nullptr;
    bool fromFallback = false;
  };
  // The adapter a show goes to: the first ready rotation adapter from the
  // next-to-show position (which moves past each one looked at; `notReady`
  // hears each that is not, with its position), else the first ready
  // fallback adapter.
  Pick pickToShow(const std::function<bool(AdsBase&)>& ready,
                  const std::function<void(AdsBase&, int position)>& notReady);
  // The first ready adapter of the rotation and, with `wholeList` or an empty
  // rotation, of the fallback list. Moves nothing.
  Pick firstReady(const std::function<bool(AdsBase&)>& ready, bool wholeList) const;
};
