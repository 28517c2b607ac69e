#pragma once
// Component types by name, for loading scene files and copying objects.
// Types register themselves at start-up with DRAWGUARD_COMPONENT(Type); after
// that the table is only read.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/concrete_type.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& instance();

  // `concreteType` is the type's detail::concreteTypeId; what the registry
  // makes carries it, so the worlds never hash the type's name for it.
  bool add(std::string name, std::type_index type, int concreteType, Factory factory);
  // Null when the name is unknown.
  std::unique_ptr<Component> make(std::string_view name) const;
  // A fresh component of the same registered type; null when unregistered.
  std::unique_ptr<Component> makeLike(const Component& c) const;
  std::string nameOf(std::type_index type) const;
  std::string nameOf(const Component& c) const { return nameOf(std::type_index(typeid(c))); }

 private:
  struct Type {
    std::string name;
    int concreteType;
    Factory factory;
  };
  std::unique_ptr<Component> makeOf(const Type& type) const;

  std::map<std::string, Type, std::less<>> byName_;
  std::unordered_map<std::type_index, Type> byType_;
  std::vector<const Type*> byConcreteType_;  // copies ask by the original's number: no hashing
};

template <class T>
bool registerComponentType(const char* name) {
  return ComponentRegistry::instance().add(name, std::type_index(typeid(T)), detail::concreteTypeIdOf<T>(),
                                           [] { return std::make_unique<T>(); });
}

}  // namespace engine

#define DRAWGUARD_CONCAT_INNER(a, b) a##b
#define DRAWGUARD_CONCAT(a, b) DRAWGUARD_CONCAT_INNER(a, b)
// Registers a component type under a name for scene files (default: as written).
#define DRAWGUARD_COMPONENT_AS(Type, Name)                                                   \
  namespace {                                                                                \
  [[maybe_unused]] const bool DRAWGUARD_CONCAT(drawguard_registered_, __COUNTER__) =         \
      ::engine::registerComponentType<Type>(Name);                                           \
  }
#define DRAWGUARD_COMPONENT(Type) DRAWGUARD_COMPONENT_AS(Type, #Type)
