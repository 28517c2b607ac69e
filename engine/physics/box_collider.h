#pragma once
// A box of `size` around `center`, in the object's own space.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

  void fields(Fields& f) override;

 private:
  void buildShape(detail::BuiltShape& out, Vec3 scale, bool dynamicBody) const override;
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
