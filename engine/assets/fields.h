#pragma once
// One declaration of a component's designer-set fields serves both reading
// (from a scene file) and writing (to copy an object):
//
//   void fields(engine::Fields& f) override {
//     f("speed", speed)("target", target)("rainTemplate", rainTemplate);
//   }
//
// Supported field types: bool, integers, enums (as integers), float, double,
// std::string, Vec2, Vec3, Quat (Euler degrees), Color, Ref<Object>,
// Ref<SomeComponent>, std::vector of any of these, and plain records that
// declare `void fields(engine::Fields&)` themselves.
//
// In a file a reference is {"ref": "Root/Child"} (an object of the same file,
// by path from a top-level object) or {"asset": "prefabs/Bee"} (the root of
// another asset file, loaded as a template). null clears it.
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {

using Json = nlohmann::json;

// A fault in an asset file: where (a JSON pointer or line) and what.
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string where, std::string what)
      : std::runtime_error(where.empty() ? what : where + ": " + what), where_(std::move(where)) {}
  const std::string& where() const { return where_; }

 private:
  std::string where_;
};

// Turns references into text and back; the scene loader resolves paths, the
// copier maps objects of the original onto the copy.
class RefCodec {
 public:
  virtual ~RefCodec() = default;
  virtual Object* resolve(const Json& value, const std::string& pointer) = 0;
  virtual Json encode(const Object* object) = 0;
  // What a reference to `object` becomes in a copy: by default what its text
  // form reads back as.
  virtual Object* copyOf(const Object* object) {
    const Json text = encode(object);
    return text.is_null() ? nullptr : resolve(text, "");
  }
};

class Fields;
class FieldTape;

template <class V, class Enable = void>
struct FieldCodec;

template <class V, class Enable = void>
struct FieldCopy;

class Fields {
 public:
  // Read and Write go between fields and their text form. Record and Replay
  // copy one object's fields onto another of the same type without the text
  // (see field_copy.h): Record takes the values of the original, Replay
  // hands them to the copy, which sees a read.
  enum class Mode { Read, Write, Record, Replay };
  Fields(Mode mode, Json& data, RefCodec& refs, std::string pointer)
      : mode_(mode), data_(data), refs_(refs), fieldPointer_(std::move(pointer) + "/"), base_(fieldPointer_.size()) {}
  // `source`: the world the original lives in, when the copy goes into another.
  Fields(Mode mode, FieldTape& tape, RefCodec& refs, World* source = nullptr);

  // `name` is a literal of the component's fields(): it is kept, not copied.
  template <class V>
  Fields& operator()(const char* name, V& value) {
    if (mode_ == Mode::Record || mode_ == Mode::Replay) return copyField(name, value);
    if (mode_ == Mode::Read) {
      seen_.emplace_back(name);
      if (!data_.is_object()) return *this;
      auto it = data_.find(seen_.back());
      if (it != data_.end()) {
        // The field's pointer is written into one buffer, not made anew per field.
        fieldPointer_.resize(base_);
        fieldPointer_.append(name);
        FieldCodec<V>::read(*it, value, *this, fieldPointer_);
      }
    } else {
      FieldCodec<V>::write(data_[name], value, *this);
    }
    return *this;
  }

  Mode mode() const { return mode_; }
  bool reading() const { return mode_ == Mode::Read || mode_ == Mode::Replay; }
  RefCodec& refs() { return refs_; }
  World* copySource() const { return copySource_; }
  // Keys of the data that no field declared (reading only).
  std::vector<std::string> unknownKeys(const std::set<std::string>& reserved) const;

 private:
  template <class V>
  Fields& copyField(const char* name, V& value);
  static Json& noText() {
    static Json none;
    return none;
  }

  Mode mode_;
  Json& data_;
  FieldTape* tape_ = nullptr;
  World* copySource_ = nullptr;
  RefCodec& refs_;
  std::string fieldPointer_;  // the data's pointer and "/", then the field being read
  size_t base_;
  std::vector<std::string_view> seen_;  // few per component: a list beats a tree
};

[[noreturn]] inline void fieldError(const std::string& pointer, const std::string& what) {
  throw AssetError(pointer, what);
}

// ---- codecs

template <>
struct FieldCodec<bool> {
  static void read(const Json& j, bool& v, Fields&, const std::string& p) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<long long>() != 0;
    else fieldError(p, "expected true or false");
  }
  static void write(Json& j, const bool& v, Fields&) { j = v; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  // Whole numbers only, and only those the field can hold: converting one
  // outside its range (a float as large as 1e300) is undefined.
  static void read(const Json& j, I& v, Fields&, const std::string& p) {
    using Limits = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
      const auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(Limits::max())) fieldError(p, "integer out of range");
      v = static_cast<I>(u);
    } else if (j.is_number_integer()) {
      const auto i = j.get<long long>();
      if ((Limits::is_signed && i < static_cast<long long>(Limits::min())) || (!Limits::is_signed && i < 0) ||
          (i > 0 && static_cast<unsigned long long>(i) > static_cast<unsigned long long>(Limits::max())))
        fieldError(p, "integer out of range");
      v = static_cast<I>(i);
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      // Bounds as doubles: min() is a power of two, max() + 1 is one too.
      const double low = static_cast<double>(Limits::min());
      const double high = 2.0 * static_cast<double>(Limits::max() / 2 + 1);
      if (!(d >= low && d < high)) fieldError(p, "integer out of range");
      if (d != std::trunc(d)) fieldError(p, "expected an integer");
      v = static_cast<I>(d);
    } else {
      fieldError(p, "expected an integer");
    }
  }
  static void write(Json& j, const I& v, Fields&) { j = v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const Json& j, E& v, Fields& f, const std::string& p) {
    long long raw = 0;
    FieldCodec<long long>::read(j, raw, f, p);
    v = static_cast<E>(raw);
  }
  static void write(Json& j, const E& v, Fields&) { j = static_cast<long long>(v); }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static void read(const Json& j, F& v, Fields&, const std::string& p) {
    if (!j.is_number()) fieldError(p, "expected a number");
    const double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
      fieldError(p, "number out of range");
    v = static_cast<F>(d);
  }
  static void write(Json& j, const F& v, Fields&) { j = v; }
};

template <>
struct FieldCodec<std::string> {
  static void read(const Json& j, std::string& v, Fields&, const std::string& p) {
    if (!j.is_string()) fieldError(p, "expected a text");
    v = j.get<std::string>();
  }
  static void write(Json& j, const std::string& v, Fields&) { j = v; }
};

void readFloats(const Json& j, float* out, int n, const std::string& p);

template <>
struct FieldCodec<Vec2> {
  static void read(const Json& j, Vec2& v, Fields&, const std::string& p) { readFloats(j, &v.x, 2, p); }
  static void write(Json& j, const Vec2& v, Fields&) { j = Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static void read(const Json& j, Vec3& v, Fields&, const std::string& p) { readFloats(j, &v.x, 3, p); }
  static void write(Json& j, const Vec3& v, Fields&) { j = Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Quat> {
  static void read(const Json& j, Quat& v, Fields&, const std::string& p) {
    Vec3 e;
    readFloats(j, &e.x, 3, p);
    v = fromEuler(e);
  }
  static void write(Json& j, const Quat& v, Fields&) {
    Vec3 e = toEuler(v);
    j = Json::array({e.x, e.y, e.z});
  }
};
template <>
struct FieldCodec<Color> {
  static void read(const Json& j, Color& v, Fields&, const std::string& p);
  static void write(Json& j, const Color& v, Fields&) { j = Json::array({v.r, v.g, v.b, v.a}); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void read(const Json& j, std::vector<V>& v, Fields& f, const std::string& p) {
    if (!j.is_array()) fieldError(p, "expected a list");
    std::vector<V> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<V>::read(j[i], out[i], f, p + "/" + std::to_string(i));
    v = std::move(out);
  }
  static void write(Json& j, const std::vector<V>& v, Fields& f) {
    j = Json::array();
    for (const V& e : v) {
      Json item;
      FieldCodec<V>::write(item, e, f);
      j.push_back(std::move(item));
    }
  }
};

template <>
struct FieldCodec<Ref<Object>> {
  static void read(const Json& j, Ref<Object>& v, Fields& f, const std::string& p) {
    v = j.is_null() ? nullptr : f.refs().resolve(j, p);
  }
  static void write(Json& j, const Ref<Object>& v, Fields& f) { j = f.refs().encode(v.get()); }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const Json& j, Ref<T>& v, Fields& f, const std::string& p) {
    if (j.is_null()) { v = nullptr; return; }
    Object* o = f.refs().resolve(j, p);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) fieldError(p, "object '" + (o ? o->name : std::string("?")) + "' has no " +
                              ComponentRegistry::instance().nameOf(std::type_index(typeid(T))));
    v = c;
  }
  static void write(Json& j, const Ref<T>& v, Fields& f) {
    T* c = v.get();
    j = f.refs().encode(c ? &c->object() : nullptr);
  }
};

// Plain records (a row of a table set in the scene) with their own fields().
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && requires(R r, Fields& f) { r.fields(f); } &&
                                      !std::is_base_of_v<Component, R>>> {
  static void read(const Json& j, R& v, Fields& f, const std::string& p) {
    if (!j.is_object()) fieldError(p, "expected an object");
    Fields inner(Fields::Mode::Read, const_cast<Json&>(j), f.refs(), p);  // reading leaves it be
    v.fields(inner);
    auto unknown = inner.unknownKeys({});
    if (!unknown.empty()) fieldError(p + "/" + unknown.front(), "unknown field");
  }
  static void write(Json& j, const R& v, Fields& f) {
    j = Json::object();
    Fields inner(Fields::Mode::Write, j, f.refs(), "");
    const_cast<R&>(v).fields(inner);
  }
};

}  // namespace engine

#include "engine/assets/field_copy.h"
