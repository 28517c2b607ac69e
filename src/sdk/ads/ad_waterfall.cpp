/*
 * Walks the adapter lists for loads and for shows. After build, startLoad sets the phase, cursor
 * and attempt count, and nextCandidate or nextLoadable uses the attempts up, passing from rotation
 * to fallback. pickToShow and firstReady leave the load's own fields alone, but with
 * Walk::ShowPosition loads and shows advance the same showPosition.
 */
#include "sdk/ads/ad_waterfall.h"

namespace {

void buildList(AdList& list, const std::map<int, engine::Ref<AdsBase>>& registry, const std::vector<int>& keys) {
  list.clear();
  // Keys keep their order, and a key listed twice gives its adapter two turns.
  for (int key : keys) {
    auto it = registry.find(key);
    if (it != registry.end() && it->second.get()) list.push_back(it->second);
  }
}

}  // namespace

void AdWaterfall::build(const std::map<int, engine::Ref<AdsBase>>& registry, const std::vector<int>& rotationKeys,
                        const std::vector<int>& fallbackKeys) {
  buildList(rotation, registry, rotationKeys);
  buildList(fallback, registry, fallbackKeys);
  wrapShowPosition();
}

void AdWaterfall::wrapShowPosition() {
  if (showPosition >= static_cast<int>(rotation.size())) showPosition = 0;
}

void AdWaterfall::startLoad() {
  if (!rotation.empty()) {
    loadPhase = 0;
    loadPosition = walk == Walk::OwnCursor ? showPosition : 0;
    loadsLeft = static_cast<int>(rotation.size());
  } else {
    loadPhase = 1;
    loadPosition = 0;
    loadsLeft = static_cast<int>(fallback.size());
  }
}

engine::Ref<AdsBase> AdWaterfall::nextCandidate() {
  if (loadsLeft <= 0) return {};
  const bool onFallback = loadPhase == 1;
  const AdList& list = onFallback ? fallback : rotation;
  int& cursor = onFallback || walk == Walk::OwnCursor ? loadPosition : showPosition;
  const int size = static_cast<int>(list.size());
  int index = cursor;
  if (walk == Walk::ShowPosition && (index < 0 || index >= size)) index = 0;
  cursor = index + 1 >= size ? 0 : index + 1;
  --loadsLeft;
  // The phase changes as the last rotation attempt is taken; `list` and `index` still refer to the
  // rotation, so that entry is returned below. With three adapters and a start at 2, the order is
  // 2, 0, 1, then the fallback from 0.
  if (!onFallback && loadsLeft == 0) {
    loadPhase = 1;
    loadPosition = 0;
    loadsLeft = static_cast<int>(fallback.size());
  }
  return index >= 0 && index < size ? list[index] : engine::Ref<AdsBase>();
}

AdsBase* AdWaterfall::nextLoadable() {
  // A null candidate is only a spent attempt, so the count decides when to stop.
  while (loadsLeft > 0)
    if (AdsBase* ad = nextCandidate().get()) return ad;
  return nullptr;
}

AdWaterfall::Pick AdWaterfall::pickToShow(const std::function<bool(AdsBase&)>& ready,
                                          const std::function<void(AdsBase&, int position)>& notReady) {
  wrapShowPosition();
  const int size = static_cast<int>(rotation.size());
  for (int i = 0; i < size; ++i) {
    const int position = showPosition;
    AdsBase* ad = rotation[position].get();
    // Moves on before asking, so the next show starts after the adapter picked here; a full round
    // of misses comes back to where it began.
    showPosition = (showPosition + 1) % size;
    if (!ad) continue;
    if (ready(*ad)) return {ad, false};
    notReady(*ad, position);
  }
  for (const engine::Ref<AdsBase>& entry : fallback)
    if (AdsBase* ad = entry.get(); ad && ready(*ad)) return {ad, true};
  return {};
}

AdWaterfall::Pick AdWaterfall::firstReady(const std::function<bool(AdsBase&)>& ready, bool wholeList) const {
  for (const engine::Ref<AdsBase>& entry : rotation)
    if (AdsBase* ad = entry.get(); ad && ready(*ad)) return {ad, false};
  // A rotation with nothing ready hides the fallback unless the caller asked for the whole list.
  if (!rotation.empty() && !wholeList) return {};
  for (const engine::Ref<AdsBase>& entry : fallback)
    if (AdsBase* ad = entry.get(); ad && ready(*ad)) return {ad, true};
  return {};
}
