#pragma once
// Who this device is: its id, country, language and advertising id, as the
// live device helper (GameHelper) found them. The helper owns the identity
// and makes it current; the layers below read it here without knowing the
// helper.
//
// Two events say when the answers change, raised on the main thread and
// synchronously, so their subscribers run in today's order:
//   regionChanged()      the ads controller chooses its region again
//   languageChanged(b)   the string table loads (b: at the helper's creation)
//                        or reloads (when the country arrives)
// When the country arrives, regionChanged is raised before languageChanged.
#include <string>

#include "engine/scene/ref.h"
#include "sdk/base/event.h"

namespace vexra::sdk {

struct DeviceIdentity {
  std::string deviceid;
  std::string countryCode;
  std::string languageCode;
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  std::string AdsIdentify;

  // The identity of the live device helper; null while there is none.
  static DeviceIdentity* current();
  // Makes `identity` current for as long as `owner` lives.
  static void attach(const engine::Referable& owner, DeviceIdentity& identity);

  static Event<>& regionChanged();
  static Event<bool>& languageChanged();
};

}  // namespace vexra::sdk
