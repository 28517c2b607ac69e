/*
 * Picks the picture once, in onStart(), from the stored level.
 */
#include "hazards/level_background.h"

#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "sdk/base/game_res.h"

int BackGround::pictureFor(int level, int count) {
  // An empty list must leave here, before the remainder divides by zero.
  if (count <= 0) return -1;
  const int index = (level / 5) % count;
  // With 4 pictures, level 12 gives 2. Division truncates towards zero, so level -7 with 3
  // pictures gives -1, which becomes 2.
  return index < 0 ? index + count : index;
}

void BackGround::onStart() {
  const int index = pictureFor(vexra::sdk::GameRes::Level(), static_cast<int>(sprite.size()));
  engine::Image* image = object().getComponent<engine::Image>();
  if (index < 0 || !image) return;  // no pictures, or nothing to show them on: the scene's stays
  image->sprite = sprite[static_cast<size_t>(index)];
}

DRAWGUARD_COMPONENT(BackGround)
