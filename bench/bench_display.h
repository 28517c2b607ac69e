#pragma once
// A display for the window benchmarks: the one DISPLAY names, or else a
// private Xvfb server named in DISPLAY for as long as this object lives.
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/window/xvfb_server.h"

class BenchDisplay {
 public:
  BenchDisplay() {
    if (std::getenv("DISPLAY")) return;
    xvfb_.emplace();
    if (!xvfb_->ok()) {
      error_ = "no display and no Xvfb: " + xvfb_->error();
      return;
    }
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
  }
  ~BenchDisplay() {
    if (xvfb_ && xvfb_->ok()) unsetenv("DISPLAY");
  }
  BenchDisplay(const BenchDisplay&) = delete;
  BenchDisplay& operator=(const BenchDisplay&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::optional<testing_support::XvfbServer> xvfb_;
  std::string error_;
};
