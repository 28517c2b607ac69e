#pragma once
// The picture of a screen image chosen by the level: a new one every five
// levels, cycling through the list. It sits on the image it changes.
#include <vector>

#include "engine/assets/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

class BackGround : public engine::Component {
 public:
  std::vector<engine::Sprite> sprite;

  void fields(engine::Fields& f) override { f("sprite", sprite); }
  void onStart() override;

  // The index into `sprite` for a level number: (level / 5) mod n, kept in
  // range for any stored level, negative ones included.
  static int pictureFor(int level, int count);
};
