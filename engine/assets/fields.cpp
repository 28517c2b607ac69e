/*
 * Holds the parts of field reading that need no template: finding keys that no field claimed, and
 * reading number lists and colours. Faults leave as an AssetError with the pointer of the value,
 * down to the list item.
 */
#include "engine/assets/fields.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Relies on the names noted in `seen_` during reading, so it is to be asked after fields() has
// run.
std::vector<std::string> Fields::unknownKeys(const std::set<std::string>& reserved) const {
  std::vector<std::string> out;
  if (!data_.is_object()) return out;
  for (auto it = data_.begin(); it != data_.end(); ++it)
    if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end() && !reserved.count(it.key()))
      out.push_back(it.key());
  return out;
}

// `out` needs room for n floats. A fault at item 2 leaves items 0 and 1 already written.
void readFloats(const Json& j, float* out, int n, const std::string& p) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    fieldError(p, "expected a list of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) fieldError(p + "/" + std::to_string(i), "expected a number");
    out[i] = j[i].get<float>();
  }
}

void FieldCodec<Color>::read(const Json& j, Color& v, Fields&, const std::string& p) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 || s.size() == 9) {
      n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
    }
    // "#ff8800" fills three pairs and keeps alpha at 255, giving about (1, 0.53, 0, 1); nine
    // characters must fill all four.
    if (n < 3 || (s.size() == 9 && n != 4)) fieldError(p, "expected a colour like \"#ff8800\"");
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) fieldError(p, "expected [r, g, b] or [r, g, b, a]");
  // Alpha stays 1 for a list of three. `v` is set only after every item has passed.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) fieldError(p + "/" + std::to_string(i), "expected a number");
    c[i] = j[i].get<float>();
  }
  v = {c[0], c[1], c[2], c[3]};
}

}  // namespace engine
