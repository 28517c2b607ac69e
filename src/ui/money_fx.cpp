/*
 * Flies the child coins of one object to the endPos target, in screen coordinates for interface
 * objects and world coordinates for others. PlayFx sends them straight there; PlayFx2 scatters
 * them first and starts the second flight from each coin's completion callback. Both begin with
 * ResetFx, which ends earlier flights and gathers the coins at their remembered start, and only
 * then place the parent.
 */
#include "ui/money_fx.h"

#include "engine/scene/random.h"
#include "engine/time/routine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_metrics.h"
#include "ui/audio_manager.h"

DRAWGUARD_COMPONENT(MoneyFx)

namespace {

// For interface objects the position lives in the anchored position, so localOf and setLocal must
// choose the same field for a saved value to fit when it is put back.
engine::Vec3 localOf(const engine::Object& o) {
  if (auto* rect = o.getComponent<engine::RectTransform>())
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
  return o.transform.localPosition;
}

void setLocal(engine::Object& o, engine::Vec3 p) {
  if (auto* rect = o.getComponent<engine::RectTransform>()) rect->anchoredPosition = {p.x, p.y};
  else o.transform.localPosition = p;
}

engine::Routine soundLater(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (AudioManager* audio = AudioManager::Instance()) audio->playSfx(audio->sfx_addCoins);
}

}  // namespace

engine::Vec3 MoneyFx::positionOf(const engine::Object& object) {
  if (auto* rect = object.getComponent<engine::RectTransform>()) {
    // A safe-area panel shown in this very moment has not been fitted yet.
    for (const engine::Object* o = &object; o; o = o->parent())
      if (auto* safe = o->getComponent<engine::SafeArea>(); safe && safe->isActiveAndEnabled()) safe->apply();
    const engine::Vec2 p = rect->screenPosition();
    return {p.x, p.y, 0};
  }
  return object.transform.position();
}

void MoneyFx::placeAt(engine::Object& object, engine::Vec3 position) {
  if (auto* rect = object.getComponent<engine::RectTransform>()) rect->setScreenPosition({position.x, position.y});
  else object.transform.setPosition(position);
}

void MoneyFx::takeFirstPos() {
  // Taken once, before the first flight moves anything; reading it again later could pick up a
  // coin in mid-flight as the start position.
  if (hasFirstPos_ || object().children().empty()) return;
  firstPos = localOf(*object().children().front());
  hasFirstPos_ = true;
}

void MoneyFx::ResetFx() {
  takeFirstPos();
  auto& tweens = world().service<engine::Tweens>();
  for (engine::Object* coin : object().children()) {
    // Flights run either on the coin or on its rectangle, as fly chooses, so both owners are
    // cleared; a surviving tween would pull the coin away from its reset position.
    tweens.killOwnedBy(*coin);
    if (auto* rect = coin->getComponent<engine::RectTransform>()) tweens.killOwnedBy(*rect);
    setLocal(*coin, firstPos);
  }
}

void MoneyFx::fly(engine::Object& coin, engine::Vec3 to, float duration, float delay, std::function<void()> then) {
  auto& tweens = world().service<engine::Tweens>();
  if (auto* rect = coin.getComponent<engine::RectTransform>()) {
    // The target arrives in screen coordinates, while this tween moves the anchored position, so
    // it is converted first.
    auto tween = tweens.moveAnchored(*rect, rect->anchoredPositionFor({to.x, to.y}), duration);
    tween.delay(delay).ease(engine::Ease::InOutCubic);
    if (then) tween.onComplete(std::move(then));
  } else {
    auto tween = tweens.move(coin, to, duration);
    tween.delay(delay).ease(engine::Ease::InOutCubic);
    if (then) tween.onComplete(std::move(then));
  }
}

void MoneyFx::playSound(bool collect) {
  if (AudioManager* audio = AudioManager::Instance())
    audio->playSfx(collect ? audio->sfx_addCoins : audio->sfx_coinMoveRandom);
}

void MoneyFx::PlayFx(engine::Vec3 pos, float delay) {
  ResetFx();
  // The coins are already back at their local start, so moving the parent carries them all to pos.
  placeAt(object(), pos);
  playSound(true);
  const engine::Object* target = endPos.get();
  if (!target) return;
  const engine::Vec3 to = positionOf(*target);
  // Coin 0 leaves after delay, coin 1 one kStagger later, coin 2 two later, which makes a stream
  // instead of a clump.
  const auto coins = object().children();
  for (size_t i = 0; i < coins.size(); ++i)
    fly(*coins[i], to, moveTime, delay + kStagger * static_cast<float>(i));
}

void MoneyFx::PlayFx2(engine::Vec3 pos) {
  ResetFx();
  placeAt(object(), pos);
  playSound(false);
  auto& random = world().service<engine::Random>();
  const auto coins = object().children();
  for (size_t i = 0; i < coins.size(); ++i) {
    engine::Object& coin = *coins[i];
    float reach = maxDistance;
    // The scatter is added to a screen position, so the distance is scaled to match: a maxDistance
    // of 100 under a parent scale of 0.5 reaches 50 screen units each way.
    if (auto* rect = coin.getComponent<engine::RectTransform>()) reach *= rect->parentPlacement().scale.x;
    const float dx = random.range(-reach, reach), dy = random.range(-reach, reach);
    const engine::Vec3 scattered = positionOf(coin) + engine::Vec3(dx, dy, 0);
    // The callback runs later, when the coin may be gone; the reference is checked then instead of
    // keeping a bare pointer.
    engine::Ref<engine::Object> coinRef(&coin);
    fly(coin, scattered, moveTime * 0.5f, kScatterStagger * static_cast<float>(i), [this, coinRef] {
      engine::Object* c = coinRef.get();
      const engine::Object* target = endPos.get();
      // The target's position is read when the second flight starts, so a target that moved during
      // the scatter is still hit.
      if (c && target) fly(*c, positionOf(*target), moveTime, moveUpDelayTime);
    });
  }
  // The collecting sound follows a fixed delay from the start, not the arrival of a coin.
  startRoutine(soundLater(kCollectSoundDelay));
}
