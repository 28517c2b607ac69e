#pragma once
// The size a portrait game window opens at when none is asked for: the
// largest window of the game's aspect (9:16) inside the display's usable
// area (the screen less task bars and docks), and at most a share of that
// height, so that the window's frame and every button stay on the screen.
namespace engine {

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

inline constexpr WindowSize kFallbackWindowSize{540, 960};  // when the display tells nothing

// `usableWidth` x `usableHeight`: the display's usable area in window units.
WindowSize fitPortraitWindow(int usableWidth, int usableHeight, double maxHeightShare = 0.9, int aspectWidth = 9,
                             int aspectHeight = 16);

}  // namespace engine
