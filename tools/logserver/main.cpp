// drawguard-logserver: the local stand-in for the maker's event log server.
// Serves until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>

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
  app.add_option("--port", port, "Port to listen on (0 picks a free one)")->capture_default_str();
  app.add_option("--db", db, "SQLite file that keeps the events (\":memory:\" for none)")->required();
  app.add_option("--host", host, "Address to listen on")->capture_default_str();
  app.add_option("--answer-status", switches.answerStatus, "The \"status\" of event answers (only 1 stores)")
      ->capture_default_str();
  app.add_flag("--fail-500", switches.fail500, "Answer every event post with HTTP 500");
  app.add_option("--delay-ms", switches.delayMs, "Wait this long before answering an event post")
      ->check(CLI::Range(0, 600000))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // Signals are taken by sigwait below; the server's threads inherit the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    logserver::LogServer server(db, switches);
    const int actual = server.start(port, host);
    if (actual < 0) {
      std::fprintf(stderr, "cannot listen on %s:%d\n", host.c_str(), port);
      return 1;
    }
    std::printf("listening on %s:%d\n", host.c_str(), actual);
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
