/*
 * Combines one property of two touching materials into a single value, using the higher-priority
 * mode of the two. With Average 0.2 and Maximum 0.8, Maximum wins and gives 0.8.
 */
#include "engine/physics/physic_material.h"

#include <algorithm>

namespace engine {

float combineMaterialValues(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
  switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
  }
  return (a + b) * 0.5f;
}

}  // namespace engine
