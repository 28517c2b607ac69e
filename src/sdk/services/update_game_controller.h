#pragma once
// A minimal update prompt: the analytics helper's update check (FIRhelper)
// calls showUpdate on the prompt that GameHelper references. This one writes
// the offer to the log and remembers it; the update screen proper is not part
// of this system.
#include <string>

#include "engine/scene/component.h"

namespace vexra::sdk {

struct UpdateOffer {
  int ver = 0;
  int status = 0;
  std::string gameid, link, title, des;
};

class UpdateGameController : public engine::Component {
 public:
  // Logs "mysdk: showUpdate ver=<v> status=<s> gameid=<id> link=<link>".
  void showUpdate(int ver, int status, const std::string& gameid, const std::string& link, const std::string& title,
                  const std::string& des);

  int shownCount = 0;
  UpdateOffer lastOffer;
};

}  // namespace vexra::sdk
