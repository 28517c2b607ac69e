#pragma once
// Marks a piece of the drawn stroke (each collider box and the mirror), so
// that other components can recognise the stroke's colliders.
#include "engine/scene/component.h"

class MeshDraw : public engine::Component {
 public:
  void onContactBegin(const engine::Contact& contact) override;
};
