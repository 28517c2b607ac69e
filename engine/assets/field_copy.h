#pragma once
// Copying a component's fields onto another component of its type without
// going through their text form. The original's fields() runs in Record mode
// and the tape keeps a copy of each value (under the field's name); the
// copy's fields() runs in Replay mode and takes each value it declares from
// the tape, as a read would take it from the text. Values of the plain types
// are copied as they are; references are mapped through the RefCodec; any
// other type goes through its codec's write and read, so that a copy is
// exactly what a write followed by a read gives.
//
// Included by fields.h.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

// The two objects disagree on a field's type: the caller copies through text.
class FieldTapeMismatch : public std::runtime_error {
 public:
  FieldTapeMismatch() : std::runtime_error("fields differ between original and copy") {}
};

class FieldTape {
 public:
  FieldTape() = default;
  FieldTape(const FieldTape&) = delete;
  FieldTape& operator=(const FieldTape&) = delete;
  ~FieldTape() {
    for (Entry& e : entries_)
      if (e.destroy) e.destroy(e.heap);
  }

  template <class V>
  void put(const char* name, const V& value) {
    Entry& e = entries_.emplace_back();
    e.name = name;
    e.type = &FieldCopy<V>::copy;
    if constexpr (kInline<V>) {
      new (e.inlineValue) V(value);
    } else {
      e.heap = new V(value);
      e.destroy = [](void* p) { delete static_cast<V*>(p); };
    }
  }

  // Back to the first field, for another copy from the same recording.
  void rewind() { next_ = 0; }

  // The recorded value of the field `name`, or null when the original did not
  // declare it (the copy's value then stays as it is, as with a missing key).
  template <class V>
  const V* find(const char* name) {
    Entry* e = lookUp(name);
    if (!e) return nullptr;
    if (e->type != &FieldCopy<V>::copy) throw FieldTapeMismatch();
    if constexpr (kInline<V>) return std::launder(reinterpret_cast<const V*>(e->inlineValue));
    else return static_cast<const V*>(e->heap);
  }

 private:
  // Small values that need no destructor live in the entry itself.
  template <class V>
  static constexpr bool kInline = std::is_trivially_copyable_v<V> && sizeof(V) <= 16 && alignof(V) <= 16;

  using CopyFunction = void (*)(const void*, void*, Fields&);
  struct Entry {
    const char* name = nullptr;
    CopyFunction type = nullptr;  // the value's type, told apart by its copy function
    alignas(16) unsigned char inlineValue[16];
    void* heap = nullptr;
    void (*destroy)(void*) = nullptr;
  };

  // Fields come back in the order they were recorded: look from where the
  // last one was found first.
  Entry* lookUp(const char* name) {
    const size_t n = entries_.size();
    for (size_t k = 0; k < n; ++k) {
      Entry& e = entries_[(next_ + k) % n];
      if (e.name == name || std::strcmp(e.name, name) == 0) {
        next_ = (next_ + k + 1) % n;
        return &e;
      }
    }
    return nullptr;
  }

  std::vector<Entry> entries_;
  size_t next_ = 0;
};

inline Fields::Fields(Mode mode, FieldTape& tape, RefCodec& refs, World* source)
    : mode_(mode), data_(noText()), tape_(&tape), copySource_(source), refs_(refs), fieldPointer_("/"), base_(1) {}

template <class V>
Fields& Fields::copyField(const char* name, V& value) {
  if (mode_ == Mode::Record) {
    tape_->put(name, value);
  } else if (const V* original = tape_->find<V>(name)) {
    FieldCopy<V>::copy(original, &value, *this);
  }
  return *this;
}

// ---- copies

// Any type: its text form written (in the original's world, which the text
// may name things of, such as a shared material) and read back.
template <class V, class Enable>
struct FieldCopy {
  static void copy(const void* from, void* to, Fields& f) {
    Json text;
    if (World* source = f.copySource()) {
      WorldScope scope(*source);
      FieldCodec<V>::write(text, *static_cast<const V*>(from), f);
    } else {
      FieldCodec<V>::write(text, *static_cast<const V*>(from), f);
    }
    FieldCodec<V>::read(text, *static_cast<V*>(to), f, "");
  }
};

// Types whose text form holds their exact value.
template <class V>
struct FieldCopy<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
                                     std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Color>>> {
  static void copy(const void* from, void* to, Fields&) { *static_cast<V*>(to) = *static_cast<const V*>(from); }
};

// A rotation is written as Euler angles: the copy takes the same detour.
template <>
struct FieldCopy<Quat> {
  static void copy(const void* from, void* to, Fields&) {
    *static_cast<Quat*>(to) = fromEuler(toEuler(*static_cast<const Quat*>(from)));
  }
};

template <>
struct FieldCopy<Ref<Object>> {
  static void copy(const void* from, void* to, Fields& f) {
    const Object* original = static_cast<const Ref<Object>*>(from)->get();
    *static_cast<Ref<Object>*>(to) = original ? f.refs().copyOf(original) : nullptr;
  }
};

template <class T>
struct FieldCopy<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void copy(const void* from, void* to, Fields& f) {
    T* original = static_cast<const Ref<T>*>(from)->get();
    auto& out = *static_cast<Ref<T>*>(to);
    Object* o = original ? f.refs().copyOf(&original->object()) : nullptr;
    if (!o) {
      out = nullptr;
      return;
    }
    T* c = o->getComponent<T>();
    if (!c) fieldError("", "object '" + o->name + "' has no " + ComponentRegistry::instance().nameOf(std::type_index(typeid(T))));
    out = c;
  }
};

template <class V>
struct FieldCopy<std::vector<V>> {
  static void copy(const void* from, void* to, Fields& f) {
    const auto& original = *static_cast<const std::vector<V>*>(from);
    std::vector<V> out(original.size());
    for (size_t i = 0; i < original.size(); ++i) FieldCopy<V>::copy(&original[i], &out[i], f);
    *static_cast<std::vector<V>*>(to) = std::move(out);
  }
};

// Plain records with their own fields(): copied field by field in turn.
template <class R>
struct FieldCopy<R, std::enable_if_t<std::is_class_v<R> && requires(R r, Fields& f) { r.fields(f); } &&
                                     !std::is_base_of_v<Component, R>>> {
  static void copy(const void* from, void* to, Fields& f) {
    FieldTape tape;
    Fields recorder(Fields::Mode::Record, tape, f.refs());
    const_cast<R*>(static_cast<const R*>(from))->fields(recorder);
    Fields replayer(Fields::Mode::Replay, tape, f.refs(), f.copySource());
    static_cast<R*>(to)->fields(replayer);
  }
};

}  // namespace engine
