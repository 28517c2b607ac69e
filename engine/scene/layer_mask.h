#pragma once
// A set of layers set by a designer. In a scene file it is a list of layer
// names (["DrawPlane", "Default"]) and/or layer indices, or a raw bit mask
// (one integer). Names are turned into bits when asked, against the world's
// layer table, so a mask read before a scene's layer table was applied still
// means the right layers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/scene/layers.h"

namespace engine {

struct LayerMask {
  std::vector<std::string> names;  // layer names; unknown names add nothing
  uint32_t bits = 0;               // layers given by index, or'ed with the named ones

  uint32_t resolve(const Layers& layers) const {
    uint32_t m = bits;
    for (const std::string& n : names)
      if (int i = layers.index(n); i >= 0) m |= 1u << i;
    return m;
  }
};

template <>
struct FieldCodec<LayerMask> {
  static void read(const Json& j, LayerMask& v, Fields& f, const std::string& p) {
    LayerMask out;
    if (j.is_number_integer()) {
      FieldCodec<uint32_t>::read(j, out.bits, f, p);
    } else {
      if (!j.is_array()) fieldError(p, "expected a list of layer names or a bit mask");
      for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        if (e.is_string()) {
          out.names.push_back(e.get<std::string>());
        } else if (e.is_number_integer() && e.get<long long>() >= 0 && e.get<long long>() < Layers::kCount) {
          out.bits |= 1u << e.get<int>();
        } else {
          fieldError(p + "/" + std::to_string(i), "expected a layer name or an index 0..31");
        }
      }
    }
    v = std::move(out);
  }
  static void write(Json& j, const LayerMask& v, Fields&) {
    j = Json::array();
    for (const std::string& n : v.names) j.push_back(n);
    for (int i = 0; i < Layers::kCount; ++i)
      if (v.bits & (1u << i)) j.push_back(i);
  }
};

}  // namespace engine
