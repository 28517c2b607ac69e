#pragma once
// A sphere around `center`; the largest axis of the object's scale scales it.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

  void fields(Fields& f) override;

 private:
  void buildShape(detail::BuiltShape& out, Vec3 scale, bool dynamicBody) const override;
  float radius_ = 0.5f;
};

}  // namespace engine
