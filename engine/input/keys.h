#pragma once
// Keys as the input model reports them: letters and digits by their lower-case
// character, plus a few named keys.
namespace engine {

enum class Key : int {
  None = 0,
  Return = '\r',
  Escape = 27,
  Space = ' ',
  // Function keys, consecutive from F1 (desktop only: developer shortcuts).
  F1 = 0x100, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// 'A' and 'a' are the same key.
constexpr Key keyOf(char c) {
  return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

}  // namespace engine
