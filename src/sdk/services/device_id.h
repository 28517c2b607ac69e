#pragma once
// This installation's device id: a random UUID kept in "device_id" in the
// running world's data folder (a fresh one each call without a world).
#include <string>

namespace vexra::sdk {

std::string deviceUniqueIdentifier();

}  // namespace vexra::sdk
