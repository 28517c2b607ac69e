#pragma once
// A small number for each concrete component type met, the same in every world
// of the process. A component keeps its number once asked, so that lookups by
// type and copies index vectors with it instead of hashing the type's name.
#include <typeinfo>

namespace engine::detail {

// Thread safe; one lock and one lookup by the type_info's address. Should two
// type_info objects ever stand for one type, the type gets two numbers, and
// every use of them still answers right.
int concreteTypeId(const std::type_info& type);

template <class T>
int concreteTypeIdOf() {
  static const int id = concreteTypeId(typeid(T));
  return id;
}

}  // namespace engine::detail
