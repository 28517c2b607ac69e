#pragma once
// Keys as the input model reports them: letters and digits by their lower-case
// character, plus a few named keys.
namespace engine {

enum class Key : int {
  None = 0,
  Return = '\r',
  Escape = 27,
  Space = ' ',
};

// 'A' and 'a' are the same key.
constexpr Key keyOf(char c) {
  return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

}  // namespace engine
