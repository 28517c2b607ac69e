#pragma once
// Base of the components that draw something: the materials they draw with,
// one per submesh. Materials are shared by pointer; material() gives this
// renderer a copy of its own the first time it is asked for, so a change
// through it affects no other renderer.
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material, or null.
  std::shared_ptr<Material> sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own first material: a copy named "<name> (Instance)" made
  // on first access (a white one when there is none), then the same each time.
  std::shared_ptr<Material> material();
  // Uses `material` as this renderer's own: material() returns it uncopied.
  void setMaterial(std::shared_ptr<Material> material);

  void fields(Fields& f) override;

 private:
  bool owns(const Material* m) const;

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<const Material*> own_;  // materials this renderer made or was given as its own
};

}  // namespace engine
