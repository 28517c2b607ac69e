#pragma once
// A designer's label naming what kind of obstacle an object is. Nothing in
// the game reads it.
#include <cstdint>

#include "engine/assets/fields.h"

enum class TypeObs : std::int32_t {
  Ball_Spike = 0,
  Balloon = 1,
  Bomb = 2,
  BulletCanon = 3,
  Canon = 4,
  Helix = 5,
  Spikes = 6,
  Stone = 7,
  Trap = 8,
};

class TypeObstacles : public engine::Component {
 public:
  TypeObs typeObs = TypeObs::Ball_Spike;

  void fields(engine::Fields& f) override { f("typeObs", typeObs); }
};
