#pragma once
// Decodes a server answer (JSON text) into a record by field names, for
// SingleTonApi. A record declares its fields either the engine way,
//
//   struct ApiResultOb {
//     std::string message; int status = 0;
//     void fields(engine::Fields& f) { f("message", message)("status", status); }
//   };
//
// or with an nlohmann from_json. With fields(), keys the record does not
// declare are ignored and absent ones keep their defaults; a key of the wrong
// kind is an error. The answer must be a JSON object.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/bounded_read.h"

#include "engine/assets/fields.h"

namespace Myapi {

namespace detail {

// Server answers carry no scene references.
class NoRefs : public engine::RefCodec {
 public:
  engine::Object* resolve(const engine::Json&, const std::string& pointer) override {
    engine::fieldError(pointer, "references are not allowed here");
  }
  engine::Json encode(const engine::Object*) override { return nullptr; }
};

}  // namespace detail

template <class TObj>
concept DeclaresFields = requires(TObj& record, engine::Fields& f) { record.fields(f); };

// Throws (nlohmann or engine::AssetError, both std::exception) when `text`
// does not decode into a TObj.
template <class TObj>
TObj decodeApiJson(std::string_view text) {
  if (std::string deep = engine::jsonNestingError(text); !deep.empty())
    throw std::runtime_error("the answer is " + deep);
  engine::Json json = engine::Json::parse(text);
  if (!json.is_object()) throw std::runtime_error("the answer is not a JSON object");
  TObj record{};
  if constexpr (DeclaresFields<TObj>) {
    detail::NoRefs refs;
    engine::Fields fields(engine::Fields::Mode::Read, json, refs, "");
    record.fields(fields);
  } else {
    record = json.get<TObj>();
  }
  return record;
}

}  // namespace Myapi
