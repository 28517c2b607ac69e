#pragma once
// The tracking-permission bookkeeping, run whenever the level counter is
// stored: "lv_show_request_idfa" (2 when absent) names the level at which the
// request is due; when it is at least 1 and equals the current level, -1 is
// stored under it to mark the request done. No request is made on this
// platform, so nothing else happens.
namespace vexra::sdk {

void trackingPermissionBookkeeping();

}  // namespace vexra::sdk
