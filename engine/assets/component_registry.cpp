#include "engine/assets/component_registry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::add(std::string name, std::type_index type, Factory factory) {
  byType_.emplace(type, Type{name, factory});
  byName_.emplace(std::move(name), std::move(factory));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::make(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second();
}

std::unique_ptr<Component> ComponentRegistry::makeLike(const Component& c) const {
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : it->second.factory();
}

std::string ComponentRegistry::nameOf(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? std::string(type.name()) : it->second.name;
}

}  // namespace engine
