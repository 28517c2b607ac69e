/*
 * Keeps one process-wide pointer to the current identity, null again once its attached owner is
 * gone, and hands out the two change events, each built at its first use.
 */
#include "sdk/base/device_identity.h"

#include "sdk/base/live_pointer.h"

namespace vexra::sdk {

namespace {
LivePointer<DeviceIdentity>& live() {
  static LivePointer<DeviceIdentity> pointer;
  return pointer;
}
}  // namespace

DeviceIdentity* DeviceIdentity::current() { return live().get(); }

void DeviceIdentity::attach(const engine::Referable& owner, DeviceIdentity& identity) {
  live().set(owner, identity);
}

// Function-local: subscribers register from static initialisers of other files.
Event<>& DeviceIdentity::regionChanged() {
  static Event<> event;
  return event;
}

Event<bool>& DeviceIdentity::languageChanged() {
  static Event<bool> event;
  return event;
}

}  // namespace vexra::sdk
