/*
 * Keeps the registered helper in one function-local static, built at first use and shared by
 * attach and current.
 */
#include "sdk/services/device_services.h"

#include "sdk/base/live_pointer.h"

namespace vexra::sdk {

namespace {
LivePointer<DeviceServices>& live() {
  static LivePointer<DeviceServices> pointer;
  return pointer;
}
}  // namespace

DeviceServices* DeviceServices::current() { return live().get(); }

void DeviceServices::attach(const engine::Referable& owner, DeviceServices& services) {
  live().set(owner, services);
}

}  // namespace vexra::sdk
