#pragma once
// Named layers (0..31) and which pairs of layers collide. Scenes add their
// own names; the built-in ones are always there.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  Layers();

  void define(int index, std::string name);
  // -1 when the name is unknown.
  int index(std::string_view name) const;
  const std::string& name(int index) const;
  // Mask of the named layers; unknown names contribute nothing.
  uint32_t mask(std::initializer_list<std::string_view> names) const;

  void setCollides(int a, int b, bool collides);
  bool collides(int a, int b) const;
  uint32_t collisionMask(int layer) const { return matrix_[layer & 31]; }
  bool operator==(const Layers&) const = default;

 private:
  std::array<std::string, kCount> names_;
  std::array<uint32_t, kCount> matrix_;
};

}  // namespace engine
