#pragma once
// The generic server result record: {"status": 1, "message": "ok"}.
#include <string>

namespace engine {
class Fields;
}

namespace Myapi {

struct ApiResultOb {
  std::string message;
  int status = 0;

  void fields(engine::Fields& f);
};

}  // namespace Myapi
