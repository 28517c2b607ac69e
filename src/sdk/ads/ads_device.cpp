/*
 * Answers two questions about the machine, its memory and its network state, from Linux system
 * interfaces. A replacement function, when set, is asked first.
 */
#include "sdk/ads/ads_device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

long long readSystemMemoryMb() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("MemTotal:")) continue;
    std::istringstream fields(line.substr(9));
    long long kb = 0;
    // Whole megabytes, rounded down: 3071999 kB gives 2999, just below the low-memory limit.
    if (fields >> kb && kb > 0) return kb / 1024;
    return 0;
  }
  return 0;
}

}  // namespace

long long AdsDevice::systemMemoryMb() {
  // Tested before the cached value, so a replacement works at any time and never enters the cache.
  if (memoryOverride) return memoryOverride();
  // Read once: the machine's memory does not change while the process runs.
  static const long long megabytes = readSystemMemoryMb();
  return megabytes;
}

bool AdsDevice::networkReachable() {
  if (networkOverride) return networkOverride();
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // An interface may have no address, hence the null test. One match ends the loop; it does not
    // prove that the internet can be reached.
    up = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return up;
}
