#pragma once
// A share of wins with its 95 % Wilson score interval, which stays inside
// [0, 1] and is honest at 0 and at 1, where the normal approximation is not.
namespace leveltools {

struct WinShare {
  int wins = 0, samples = 0;
  double share = 0, low = 0, high = 0;
};

WinShare winShare(int wins, int samples);

}  // namespace leveltools
