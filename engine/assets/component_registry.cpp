/*
 * Makes components by registered name or after the type of an existing one. `add` fills three
 * tables, of which the one by number points into the one by type. Both ways of making end in
 * makeOf, which stamps the type's number on the new component.
 */
#include "engine/assets/component_registry.h"

namespace engine {

// Built on first use, so registrations run by static initialisers of other source files find it
// ready in whatever order they come.
ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

// A type added under two names can be made by either, but nameOf gives the first. A name already
// taken keeps its first entry.
bool ComponentRegistry::add(std::string name, std::type_index type, int concreteType, Factory factory) {
  Type entry{name, concreteType, std::move(factory)};
  const Type& byType = byType_.emplace(type, entry).first->second;  // a second name keeps the first's entry
  // Number 5 grows the list to 6 slots, with null in the gaps. The pointers stay good because an
  // unordered_map does not move its elements when it rehashes.
  if (concreteType >= static_cast<int>(byConcreteType_.size())) byConcreteType_.resize(concreteType + 1, nullptr);
  if (!byConcreteType_[concreteType]) byConcreteType_[concreteType] = &byType;
  byName_.emplace(std::move(name), std::move(entry));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::makeOf(const Type& type) const {
  auto c = type.factory();
  c->concreteType_ = type.concreteType;
  return c;
}

std::unique_ptr<Component> ComponentRegistry::make(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : makeOf(it->second);
}

std::unique_ptr<Component> ComponentRegistry::makeLike(const Component& c) const {
  const int concrete = c.concreteType();
  if (concrete < static_cast<int>(byConcreteType_.size()) && byConcreteType_[concrete])
    return makeOf(*byConcreteType_[concrete]);
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : makeOf(it->second);
}

std::string ComponentRegistry::nameOf(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? std::string(type.name()) : it->second.name;
}

}  // namespace engine
