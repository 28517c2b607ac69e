/*
 * Takes the height first as a share of the usable height, derives the width from it, and turns the
 * two round when that width does not fit.
 */
#include "engine/platform/window/window_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize fitPortraitWindow(int usableWidth, int usableHeight, double maxHeightShare, int aspectWidth,
                             int aspectHeight) {
  if (usableWidth <= 0 || usableHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return kFallbackWindowSize;
  const double aspect = static_cast<double>(aspectWidth) / aspectHeight;
  // 1920x1080 at 0.9 and 9:16 gives height 972 and width floor(546.75) = 546.
  double height = std::floor(usableHeight * std::clamp(maxHeightShare, 0.1, 1.0));
  double width = std::floor(height * aspect);
  if (width > usableWidth) {  // a narrow display: the width decides
    width = usableWidth;
    height = std::floor(width / aspect);
  }
  return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

}  // namespace engine
