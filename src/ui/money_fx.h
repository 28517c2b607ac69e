#pragma once
// The coin-fly effect: its children are coin sprites that fly from where the
// effect is placed to the coin counter (`endPos`).
//
// Positions are those of interface elements when the objects have a
// RectTransform (screen points of their pivots; moves go through the
// anchored position) and world positions otherwise, so the same effect works
// on a canvas and in the 3D scene. For interface coins `maxDistance` is in
// reference pixels of the canvas.
#include <functional>

#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/math/math.h"

class MoneyFx : public Singleton<MoneyFx> {
 public:
  engine::Ref<engine::Object> endPos;  // where the coins fly to
  float moveTime = 0.35f;              // seconds of one flight
  float maxDistance = 0.35f;           // scatter reach of PlayFx2
  float moveUpDelayTime = 1;           // PlayFx2: pause between scatter and collect
  engine::Vec3 firstPos{0, 0, 0};      // local resting position, from the first child

  void fields(engine::Fields& f) override {
    f("endPos", endPos)("moveTime", moveTime)("maxDistance", maxDistance)("moveUpDelayTime", moveUpDelayTime);
  }

  void onStart() override { takeFirstPos(); }

  // Reset, move to pos, sfx_addCoins, then coin i flies after delay + 0.09 i seconds.
  void PlayFx(engine::Vec3 pos, float delay);
  // Reset, move to pos, sfx_coinMoveRandom, each coin scatters then flies to endPos;
  // sfx_addCoins 1.15 s after the start.
  void PlayFx2(engine::Vec3 pos);
  // Every coin back at firstPos (local), its flights stopped.
  void ResetFx();

  static constexpr float kStagger = 0.09f;
  static constexpr float kScatterStagger = 0.05f;
  static constexpr float kCollectSoundDelay = 1.15f;

  // The position an object has for this effect (see above), and moving it there.
  // Safe-area panels above an interface element are fitted first.
  static engine::Vec3 positionOf(const engine::Object& object);
  static void placeAt(engine::Object& object, engine::Vec3 position);

 private:
  void takeFirstPos();
  void fly(engine::Object& coin, engine::Vec3 to, float duration, float delay,
           std::function<void()> then = nullptr);
  void playSound(bool collect);
  bool hasFirstPos_ = false;
};
