#pragma once
// Base of the interface elements that draw: a colour (its alpha fades the
// element) and whether the element catches the pointer (raycastTarget). An
// element that catches the pointer is part of "the pointer is over the
// interface" and blocks what lies beneath it from presses.
#include "engine/assets/fields.h"
#include "engine/math/math.h"
#include "engine/platform/screen.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  void fields(Fields& f) override { f("color", color)("raycastTarget", raycastTarget); }
};

}  // namespace engine
