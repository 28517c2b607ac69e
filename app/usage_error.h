#pragma once
// A fault in the command line (an unknown subcommand or option, a missing or
// malformed value) as one line on stderr that says what is wrong and where
// the help is, e.g.
//
//   drawguard run: unknown option --no-such-flag (see drawguard run --help)
//
// Both return 2, the exit status of every usage fault.
#include <CLI/CLI.hpp>

#include <string>

int usageError(const CLI::App& app, const CLI::ParseError& error);
int usageError(const CLI::App& app, const std::string& message);
