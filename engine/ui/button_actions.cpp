/*
 * Keeps the table of click handlers and carries a binding from scene file to method call. Reading
 * a binding decodes it into a local, looks up its handler, and checks argument and target before
 * storing it. Invoking repeats the lookup by name each time, since the target may have gone since
 * loading. Both paths share the one table, which has to be filled before a scene that names its
 * handlers is read.
 */
#include "engine/ui/button_actions.h"

namespace engine {

// Built on the first call, so a static registration in another source file can use it whatever the
// order of static initialisation.
ButtonActions& ButtonActions::instance() {
  static ButtonActions registry;
  return registry;
}

bool ButtonActions::add(Method method) {
  // A type and name pair has one entry at most: registering it again replaces the handler in
  // place.
  for (Method& m : methods_)
    if (m.type == method.type && m.name == method.name) {
      m = std::move(method);
      return true;
    }
  // Growth may move the entries, so a pointer returned by find should not be held across a later
  // add.
  methods_.push_back(std::move(method));
  return true;
}

const ButtonActions::Method* ButtonActions::find(std::string_view component, std::string_view method) const {
  // Component names are looked up here rather than at registration: the
  // component registry may not be filled yet while static handlers register.
  const auto& registry = ComponentRegistry::instance();
  for (const Method& m : methods_)
    if (m.name == method && registry.nameOf(m.type) == component) return &m;
  return nullptr;
}

std::string ButtonActions::checkArgument(const Method& method, const UiArgument& argument) {
  const bool none = std::holds_alternative<std::monostate>(argument);
  switch (method.argument) {
    case UiArgumentKind::None:
      return none ? "" : "this method takes no argument";
    case UiArgumentKind::Int:
      return std::holds_alternative<long long>(argument) ? "" : "this method takes an integer argument";
    case UiArgumentKind::Float:
      // A 2 in the file is stored as long long, so a float handler has to accept integers too;
      // uiArgumentValue casts it.
      return std::holds_alternative<long long>(argument) || std::holds_alternative<double>(argument)
                 ? ""
                 : "this method takes a number argument";
    case UiArgumentKind::Bool:
      return std::holds_alternative<bool>(argument) ? "" : "this method takes a true or false argument";
    case UiArgumentKind::Text:
      return std::holds_alternative<std::string>(argument) ? "" : "this method takes a text argument";
  }
  return "unknown argument kind";
}

void ButtonAction::fields(Fields& f) {
  f("target", target)("component", component)("method", method)("argument", argument);
}

bool ButtonAction::invoke() const {
  Object* o = target.get();
  // An object awaiting destruction can still be reached through the reference, so it is ruled out
  // separately.
  if (!o || o->destroyPending()) return false;
  const auto* m = ButtonActions::instance().find(component, method);
  if (!m) return false;
  Component* c = m->find(*o);
  if (!c) return false;
  // The argument is not checked again here: on a mismatched kind, uiArgumentValue hands the
  // handler zero, false or an empty text.
  m->call(*c, argument);
  return true;
}

void FieldCodec<UiArgument>::read(const Json& j, UiArgument& v, Fields&, const std::string& p) {
  // Integers are tested before numbers in general, as is_number holds for both; otherwise 2 would
  // become a double and fail an Int handler's check.
  if (j.is_null()) v = std::monostate{};
  else if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer()) v = j.get<long long>();
  else if (j.is_number()) v = j.get<double>();
  else if (j.is_string()) v = j.get<std::string>();
  else fieldError(p, "expected a number, true or false, a text, or null");
}

void FieldCodec<UiArgument>::write(Json& j, const UiArgument& v, Fields&) {
  std::visit(
      [&j](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, std::monostate>) j = nullptr;
        else j = value;
      },
      v);
}

void FieldCodec<ButtonAction>::read(const Json& j, ButtonAction& v, Fields& f, const std::string& p) {
  if (!j.is_object()) fieldError(p, "expected an object with target, component and method");
  Fields inner(Fields::Mode::Read, const_cast<Json&>(j), f.refs(), p);  // reading leaves it be
  // Filled apart from v, which is assigned only after the last check. The steps below dereference
  // m and target, so they rely on fieldError not returning.
  ButtonAction action;
  action.fields(inner);
  auto unknown = inner.unknownKeys({});
  if (!unknown.empty()) fieldError(p + "/" + unknown.front(), "unknown field");
  if (action.component.empty()) fieldError(p + "/component", "missing component");
  if (action.method.empty()) fieldError(p + "/method", "missing method");
  const auto* m = ButtonActions::instance().find(action.component, action.method);
  if (!m) fieldError(p + "/method", "no button handler " + action.component + "." + action.method +
                                        " (register it with DRAWGUARD_UI_METHOD)");
  if (std::string why = ButtonActions::checkArgument(*m, action.argument); !why.empty())
    fieldError(p + "/argument", why);
  Object* target = action.target.get();
  if (!target) fieldError(p + "/target", "missing target");
  if (!m->find(*target)) fieldError(p + "/target", "object '" + target->name + "' has no " + action.component);
  v = std::move(action);
}

void FieldCodec<ButtonAction>::write(Json& j, const ButtonAction& v, Fields& f) {
  j = Json::object();
  Fields inner(Fields::Mode::Write, j, f.refs(), "");
  const_cast<ButtonAction&>(v).fields(inner);
}

}  // namespace engine
