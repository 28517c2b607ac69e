#pragma once
// Small pieces the desktop plugin's classes share.
#include <filesystem>
#include <string>

#include "engine/platform/native_bridge.h"

namespace desktop {

// Writes "desktop: " + line ("web: " in the browser build) to the log of the running world (main thread only;
// on a thread without a world the line is dropped).
void log(const std::string& line);

// The data folder of an activity argument; empty when it is not an activity.
std::filesystem::path activityDataDir(const engine::NativeObjectRef& activity);

}  // namespace desktop
