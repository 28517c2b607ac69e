#pragma once
// dynamic_cast for components, answered once per concrete type and thread:
// whether a component is a T depends on its concrete type alone, while each
// dynamic_cast walks the class hierarchy, and lookups by type run every frame.
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

template <class T>
T* componentCast(Component* c) {
  using Plain = std::remove_const_t<T>;
  if constexpr (std::is_base_of_v<Component, Plain> && !std::is_same_v<Component, Plain>) {
    if (!c) return nullptr;
    thread_local std::vector<signed char> isT;  // by concrete type: -1 not asked yet
    const auto concrete = static_cast<size_t>(c->concreteType());
    if (concrete >= isT.size()) isT.resize(concrete + 1, -1);
    if (isT[concrete] < 0) isT[concrete] = dynamic_cast<Plain*>(c) ? 1 : 0;
    return isT[concrete] ? static_cast<Plain*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);  // an interface beside Component, or Component itself
  }
}

template <class T>
const T* componentCast(const Component* c) {
  return componentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
