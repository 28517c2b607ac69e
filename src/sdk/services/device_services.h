#pragma once
// What the services and the ads controller ask of the live device helper
// (GameHelper), declared here so that they call down without naming it: the
// helper implements this and registers itself while it lives.
#include <string>

#include "engine/scene/ref.h"

namespace vexra::sdk {

class UpdateGameController;

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  // False when the link was refused.
  virtual bool gotoLink(const std::string& url) = 0;
  virtual void gotoStore(const std::string& idapp) = 0;
  // The scene's update prompt; null when the scene has none.
  virtual UpdateGameController* updatePrompt() const = 0;

  // The live helper's services; null while there is none.
  static DeviceServices* current();
  static void attach(const engine::Referable& owner, DeviceServices& services);
};

}  // namespace vexra::sdk
