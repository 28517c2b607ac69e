#pragma once
// Where a three-dimensional object shows on the screen: the rectangle (pixels,
// origin bottom-left) around every active mesh drawn by it and below it, as
// a camera sees them. Lets the interface keep clear of what the player must
// see. Empty when nothing active is drawn there or it lies behind the camera.
#include <optional>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"

namespace engine {

std::optional<PixelRect> screenRectOf(const Object& object, const Camera& camera);

// Whether two rectangles share some area (touching edges do not count).
bool overlaps(const PixelRect& a, const PixelRect& b);

}  // namespace engine
