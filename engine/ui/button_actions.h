#pragma once
// Named button handlers, so that a scene file can bind a button's click to a
// method of a component on another object:
//
//   "onClick": [{"target": {"ref": "Canvas/WinUI"}, "component": "WinUI",
//                "method": "OnButtonNoThanks"}]
//   "onClick": [{"target": {"ref": "Canvas/ShopUi"}, "component": "ShopUI",
//                "method": "OnButtonChangeType", "argument": 2}]
//
// The game registers the methods a file may name, once per type, next to the
// component's own registration:
//
//   DRAWGUARD_COMPONENT(WinUI)
//   DRAWGUARD_UI_METHOD(WinUI, OnButtonNoThanks)
//
// A handler takes no argument or one of int, float, bool or std::string
// (by value or const reference); the binding's "argument" must then be a
// value of that kind. The component is named as in scene files
// (the DRAWGUARD_COMPONENT name). Reading a scene checks every binding: an
// unknown method, a missing or mistyped argument, or a target without that
// component is a fault of the file, reported with its place.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/scene/object.h"

namespace engine {

// The optional argument of a binding: none, an integer, a number, a truth value or a text.
using UiArgument = std::variant<std::monostate, long long, double, bool, std::string>;

enum class UiArgumentKind { None, Int, Float, Bool, Text };

class ButtonActions {
 public:
  struct Method {
    std::type_index type;
    std::string name;
    UiArgumentKind argument;
    std::function<Component*(Object&)> find;                     // the component on a target
    std::function<void(Component&, const UiArgument&)> call;
  };

  static ButtonActions& instance();

  bool add(Method method);
  // By the component's scene-file name and the method name; null when unknown.
  const Method* find(std::string_view component, std::string_view method) const;
  // Whether an argument suits a method ("" when it does, else why not).
  static std::string checkArgument(const Method& method, const UiArgument& argument);

 private:
  std::vector<Method> methods_;
};

namespace detail {
template <class A>
constexpr UiArgumentKind uiArgumentKind() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return UiArgumentKind::Bool;
  else if constexpr (std::is_integral_v<D>) return UiArgumentKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return UiArgumentKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return UiArgumentKind::Text;
  else static_assert(sizeof(A) == 0, "a button handler takes no argument or an int, float, bool or std::string");
}
template <class A>
std::remove_cvref_t<A> uiArgumentValue(const UiArgument& v) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, std::string>) {
    auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
  } else if constexpr (std::is_same_v<D, bool>) {
    auto* b = std::get_if<bool>(&v);
    return b ? *b : false;
  } else {
    if (auto* i = std::get_if<long long>(&v)) return static_cast<D>(*i);
    if (auto* d = std::get_if<double>(&v)) return static_cast<D>(*d);
    return D{};
  }
}
}  // namespace detail

template <class T>
bool registerUiMethod(const char* name, void (T::*method)()) {
  return ButtonActions::instance().add(
      {std::type_index(typeid(T)), name, UiArgumentKind::None, [](Object& o) -> Component* { return o.getComponent<T>(); },
       [method](Component& c, const UiArgument&) { (static_cast<T&>(c).*method)(); }});
}

template <class T, class A>
bool registerUiMethod(const char* name, void (T::*method)(A)) {
  return ButtonActions::instance().add(
      {std::type_index(typeid(T)), name, detail::uiArgumentKind<A>(),
       [](Object& o) -> Component* { return o.getComponent<T>(); },
       [method](Component& c, const UiArgument& v) { (static_cast<T&>(c).*method)(detail::uiArgumentValue<A>(v)); }});
}

// One click binding of a button, as read from a scene file.
struct ButtonAction {
  Ref<Object> target;
  std::string component;
  std::string method;
  UiArgument argument;

  void fields(Fields& f);
  // Calls the bound method; false (doing nothing) when the target is gone,
  // lacks the component, or the method is unknown.
  bool invoke() const;
};

template <>
struct FieldCodec<UiArgument> {
  static void read(const Json& j, UiArgument& v, Fields&, const std::string& p);
  static void write(Json& j, const UiArgument& v, Fields&);
};

// A binding is read like any record, then checked against the handlers.
template <>
struct FieldCodec<ButtonAction> {
  static void read(const Json& j, ButtonAction& v, Fields& f, const std::string& p);
  static void write(Json& j, const ButtonAction& v, Fields& f);
};

}  // namespace engine

// Registers Type::Method as a handler that scene files may bind buttons to.
#define DRAWGUARD_UI_METHOD(Type, Method)                                            \
  namespace {                                                                        \
  [[maybe_unused]] const bool DRAWGUARD_CONCAT(drawguard_ui_method_, __COUNTER__) =  \
      ::engine::registerUiMethod<Type>(#Method, &Type::Method);                      \
  }
