/*
 * Centres the interval on the raw share pulled towards one half, so 10 wins of 10 give about 0.72
 * to 1.
 */
#include "leveltools/win_share.h"

#include <algorithm>
#include <cmath>

namespace leveltools {

WinShare winShare(int wins, int samples) {
  WinShare w{wins, samples, 0, 0, 0};
  // Without samples there is no share to divide out, so all three figures stay 0.
  if (samples <= 0) return w;
  constexpr double z = 1.959964;
  const double n = samples, p = static_cast<double>(wins) / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  w.share = p;
  w.low = std::max(0.0, centre - half);
  w.high = std::min(1.0, centre + half);
  return w;
}

}  // namespace leveltools
