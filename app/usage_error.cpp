#include "usage_error.h"

#include "command_support.h"

namespace {

// The subcommand the fault is in: "run", or "" before any.
std::string commandName(const CLI::App& app) {
  const auto parsed = app.get_subcommands();
  return parsed.empty() ? std::string() : parsed.back()->get_name();
}

// CLI11's texts made plain: which argument, and what is wrong with it.
std::string plainMessage(const CLI::App& app, const CLI::ParseError& error) {
  std::string what = error.what();
  while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    // "The following argument(s) was/were not expected: X Y"
    std::string first = what.substr(what.find(": ") == std::string::npos ? 0 : what.find(": ") + 2);
    first = first.substr(0, first.find(' '));
    if (first.rfind("-", 0) == 0) return "unknown option " + first;
    if (app.get_subcommands().empty()) return "unknown subcommand \"" + first + "\"";
    return "unexpected argument \"" + first + "\"";
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error) && what.rfind("Could not convert: ", 0) == 0) {
    // "Could not convert: --level = abc"
    const std::string rest = what.substr(19);
    const auto eq = rest.find(" = ");
    if (eq != std::string::npos)
      return rest.substr(0, eq) + ": \"" + rest.substr(eq + 3) + "\" is not a valid value";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    // "--level: 1 required INT missing"
    const auto colon = what.find(':');
    if (colon != std::string::npos && what.find("missing") != std::string::npos)
      return what.substr(0, colon) + " needs a value";
  }
  for (char& c : what)
    if (c == '\n') c = ' ';
  return what;
}

}  // namespace

int usageError(const CLI::App& app, const std::string& message) { return usageFault(commandName(app), message); }

int usageError(const CLI::App& app, const CLI::ParseError& error) { return usageError(app, plainMessage(app, error)); }
