/*
 * Keeps the material list and, in own_, the addresses of materials that count as this renderer's
 * own. material() checks the first slot against own_ and copies only when it holds a shared
 * material or none.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace engine {

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) materials_.push_back(std::move(material));
  else materials_.front() = std::move(material);
}

bool Renderer::owns(const Material* m) const { return std::find(own_.begin(), own_.end(), m) != own_.end(); }

std::shared_ptr<Material> Renderer::material() {
  std::shared_ptr<Material> current = sharedMaterial();
  // If setSharedMaterial() has since put a shared material in front, this fails and a new copy is
  // made.
  if (current && owns(current.get())) return current;
  auto copy = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
  copy->name = (current ? current->name : std::string("Default")) + " (Instance)";
  setMaterial(copy);
  return copy;
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
  // Must come before the move below, which leaves `material` null.
  own_.push_back(material.get());
  setSharedMaterial(std::move(material));
}

void Renderer::fields(Fields& f) { f("materials", materials_); }

}  // namespace engine
