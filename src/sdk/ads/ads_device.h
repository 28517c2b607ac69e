#pragma once
// What the ads code asks of the machine: its system memory (the low-memory
// banner rule) and whether it has a network connection (the banner refresh
// loop). Tests replace either answer with their own.
#include <functional>

class AdsDevice {
 public:
  // System memory in megabytes: MemTotal of /proc/meminfo, read once a
  // process; 0 when unreadable.
  static long long systemMemoryMb();
  // Graphics memory in megabytes; 0 (not known without asking the driver).
  static long long graphicsMemoryMb() { return 0; }
  // True when a network interface other than the loopback is up and running.
  static bool networkReachable();

  // Replacements for tests; an empty function restores the machine's answer.
  inline static std::function<long long()> memoryOverride;
  inline static std::function<bool()> networkOverride;
};
