#pragma once
// The screens a level is proven on: a portrait phone (the 720x1280 design
// screen, first), a tall phone and a squarer tablet, which the camera frames
// differently. `drawguard verify` checks every level on each; the solver calls
// a win robust only when it wins on all of them.
#include <array>
#include <compare>
#include <string>

struct ScreenSize {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
  auto operator<=>(const ScreenSize&) const = default;
};

inline constexpr std::array<ScreenSize, 3> kCheckedScreens{{{720, 1280}, {1080, 2340}, {1440, 1920}}};

// "720x1280,1080x2340,1440x1920", as `verify --screens` takes them.
inline std::string checkedScreensText() {
  std::string text;
  for (const ScreenSize& screen : kCheckedScreens) text += (text.empty() ? "" : ",") + screen.name();
  return text;
}
