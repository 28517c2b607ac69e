#pragma once
// A minimal social-network helper: the analytics events hand their copy to
// it when it is live, and it does nothing with them (no social-network SDK
// is called in this system). Instance() is the first one created while none
// is live: one on a kept object stays Instance() when a reloaded scene brings
// another copy, one on a rebuilt object is replaced by the next scene's.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace vexra::sdk {

class FBHelper : public engine::Component {
 public:
  static FBHelper* Instance() { return instance_.get(); }

  void onCreate() override {
    if (!instance_) instance_ = this;
  }

  void logEvent(const std::string& /*title*/) {}
  void logEvent(const std::string& /*name*/, const std::string& /*parameter*/, int /*value*/) {}
  void logEvent(const std::string& /*name*/, const std::string& /*parameter*/, const std::string& /*value*/) {}

 private:
  inline static engine::Ref<FBHelper> instance_;
};

}  // namespace vexra::sdk
