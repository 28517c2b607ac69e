#pragma once
// Surface properties of a collider. Plain data held by std::shared_ptr so that
// several colliders can share one; a collider that is asked for its own
// material() gets a private copy (see Collider).
//
// When two colliders touch, each property is combined by the mode of higher
// priority among the two (Average < Minimum < Multiply < Maximum). The solver
// has one friction coefficient per contact; it takes the combined dynamic
// friction (static friction is kept as data for the game to read).
#include <memory>
#include <string>

#include "engine/assets/fields.h"

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  void fields(Fields& f) {
    f("name", name)("dynamicFriction", dynamicFriction)("staticFriction", staticFriction)
     ("bounciness", bounciness)("frictionCombine", frictionCombine)("bounceCombine", bounceCombine);
  }
};

// The combined value of a and b under the stronger of the two modes.
float combineMaterialValues(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

// In a file a material is given inline as an object of its fields; null clears it.
template <>
struct FieldCodec<std::shared_ptr<PhysicMaterial>> {
  static void read(const Json& j, std::shared_ptr<PhysicMaterial>& v, Fields& f, const std::string& p) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    auto m = std::make_shared<PhysicMaterial>();
    FieldCodec<PhysicMaterial>::read(j, *m, f, p);
    v = std::move(m);
  }
  static void write(Json& j, const std::shared_ptr<PhysicMaterial>& v, Fields& f) {
    if (!v) {
      j = nullptr;
      return;
    }
    FieldCodec<PhysicMaterial>::write(j, *v, f);
  }
};

}  // namespace engine
