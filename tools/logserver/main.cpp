// drawguard-logserver: the local stand-in for the maker's event log server.
// Serves until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>

#include "tools/logserver/log_server.h"

int main(int argc, char** argv) {
  CLI::App app{"drawguard-logserver: accepts and lists the game's event posts"};
  int port = 8787;
  std::string db;
  std::string host = "127.0.0.1";
  logserver::Switches switches;
  logserver::Limits limits;
  // The range checks run inside parse, so a bad value ends with exit code 2 before the database is
  // opened.
  app.add_option("--port", port, "Port to listen on, 1 to 65535 (0 picks a free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--db", db, "SQLite file that keeps the events (\":memory:\" for none)")->required();
  app.add_option("--host", host, "Address to listen on")->capture_default_str();
  app.add_option("--answer-status", switches.answerStatus, "The \"status\" of event answers (only 1 stores)")
      ->capture_default_str();
  app.add_flag("--fail-500", switches.fail500, "Answer every event post with HTTP 500");
  app.add_option("--delay-ms", switches.delayMs, "Wait this long before answering an event post")
      ->check(CLI::Range(0, 600000))
      ->capture_default_str();
  app.add_flag("--control", limits.control,
               "Serve /control, which changes the switches while running (anyone who reaches the port can then "
               "stall every post)");
  // The upper bound, 1 << 30, is 1073741824 bytes (1 GiB).
  app.add_option("--max-body-bytes", limits.maxBodyBytes, "Largest event body accepted, of any type")
      ->check(CLI::Range(size_t{1}, size_t{1} << 30))
      ->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would be
    // reported as a fault and exit with 2.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line, whatever the fault, and where to look.
    std::string what = e.what();
    std::replace(what.begin(), what.end(), '\n', ' ');
    std::fprintf(stderr, "drawguard-logserver: %s (see --help)\n", what.c_str());
    return 2;
  }

  // Signals are taken by sigwait below; the server's threads inherit the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // This must come before the server starts its threads. A thread that left these signals
  // unblocked could receive one, and the default action would end the process without reaching
  // stop(). A signal that arrives during startup stays pending until sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    logserver::LogServer server(db, switches, limits);
    // With port 0 the result is the port the system picked, so the line printed below uses it
    // rather than the requested one.
    const int actual = server.start(port, host);
    if (actual < 0) {
      std::fprintf(stderr, "drawguard-logserver: cannot listen on %s:%d (in use, or not an address of this machine)\n",
                   host.c_str(), port);
      return 1;
    }
    std::printf("listening on %s:%d\n", host.c_str(), actual);
    // Output to a pipe or file is normally buffered in full; without the flush, a script waiting
    // for the port would see nothing while sigwait blocks.
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    // Answers still waiting out a delay are woken and end as 503, so a long --delay-ms does not
    // hold up the exit.
    server.stop();
  } catch (const std::exception& e) {
    // A store that cannot be opened throws from the LogServer constructor and ends here.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
