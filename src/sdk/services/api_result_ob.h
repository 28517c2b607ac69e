#pragma once
// The generic server result record: {"status": 1, "message": "ok"}.
#include <string>

#include "engine/assets/fields.h"

namespace Myapi {

struct ApiResultOb {
  std::string message;
  int status = 0;

  void fields(engine::Fields& f) { f("message", message)("status", status); }
};

}  // namespace Myapi
