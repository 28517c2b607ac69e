/*
 * Keeps a table of 32 layer names and a symmetric collision matrix with one 32-bit word per layer.
 * Every pair collides until setCollides clears it.
 */
#include "engine/scene/layers.h"

namespace engine {

Layers::Layers() {
  matrix_.fill(0xffffffffu);
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

void Layers::define(int index, std::string name) {
  if (index >= 0 && index < kCount) names_[index] = std::move(name);
}

int Layers::index(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
  // slot 3.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& Layers::name(int index) const { return names_[index & 31]; }

uint32_t Layers::mask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (auto n : names)
    if (int i = index(n); i >= 0) m |= 1u << i;
  return m;
}

void Layers::setCollides(int a, int b, bool c) {
  // Wraps the index into 0..31, so 33 means layer 1 and the shifts below stay defined.
  a &= 31;
  b &= 31;
  if (c) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
}

bool Layers::collides(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }

}  // namespace engine
