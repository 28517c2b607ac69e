#include "engine/assets/component_registry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::add(std::string name, std::type_index type, Factory factory) {
  names_.emplace(type, name);
  byName_.emplace(std::move(name), std::move(factory));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::make(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second();
}

std::unique_ptr<Component> ComponentRegistry::makeLike(const Component& c) const {
  auto it = names_.find(std::type_index(typeid(c)));
  return it == names_.end() ? nullptr : make(it->second);
}

std::string ComponentRegistry::nameOf(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? std::string(type.name()) : it->second;
}

}  // namespace engine
