#pragma once
// Base of every collision volume.
//
// A collider with no Rigidbody on its object or any ancestor is static. Under
// a body it is one part of that body's compound shape: the nearest ancestor
// Rigidbody owns every collider below it down to the next Rigidbody. Only
// colliders that are active and enabled take part; disabling, deactivating or
// destroying one takes it out of the simulation, and enabling it puts it back.
//
// A trigger never pushes: it reports onTriggerBegin when it starts to overlap
// another collider and at least one of the two belongs to a body. The object's
// lossy scale applies to the shape; `center` is an offset in the object's
// own (scaled) space.
#include <cstdint>
#include <memory>

#include "engine/math/math.h"
#include "engine/physics/physic_material.h"
#include "engine/scene/component.h"

namespace engine {

namespace detail {
struct BuiltShape;
struct ColliderEntry;
}  // namespace detail

class PhysicsWorld;
class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);

  // The material this collider shares with others; null means the default one.
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return sharedMaterial_; }
  // Replaces the shared material and drops this collider's own copy, if any.
  void setSharedMaterial(std::shared_ptr<PhysicMaterial> material);
  void setMaterial(std::shared_ptr<PhysicMaterial> material) { setSharedMaterial(std::move(material)); }
  // This collider's own material: the first call makes it as a copy of the
  // shared one, so that changing it leaves every other collider alone.
  PhysicMaterial& material();
  // What contacts use: the own copy, else the shared material, else the default.
  const PhysicMaterial& effectiveMaterial() const;

  // The world box around the shape at the object's current placement; empty
  // (all zero) while the collider is not in the simulation.
  Bounds bounds() const;
  // The body this collider belongs to; null when it is static.
  Rigidbody* attachedRigidbody() const;

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;

 protected:
  // Subclasses call this when a value that shapes the volume changes.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  // The shape at `scale` (the object's lossy scale), centred on the
  // collider's own frame; leaves `out.shape` null when there is no volume.
  // `dynamicBody` tells whether it will be part of a moving, non-kinematic body.
  virtual void buildShape(detail::BuiltShape& out, Vec3 scale, bool dynamicBody) const = 0;

  bool isTrigger_ = false;
  Vec3 center_{0};
  std::shared_ptr<PhysicMaterial> sharedMaterial_;
  std::shared_ptr<PhysicMaterial> ownMaterial_;
  detail::ColliderEntry* entry_ = nullptr;  // set while in the simulation
  uint64_t serial_ = 0;                     // creation order, kept across re-enables
};

}  // namespace engine
