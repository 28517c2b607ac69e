#include "hazards/player_appearance.h"

#include "engine/scene/world.h"

void replaceAccessories(engine::Object& anchor, const std::vector<const engine::Object*>& templates) {
  engine::World& world = anchor.world();
  // Destruction is deferred to the end of the frame; detaching first keeps a
  // second dressing in the same frame from seeing (or copying) the old pieces.
  // Hidden before the move, so that leaving a hidden ragdoll wakes nothing.
  const std::vector<engine::Object*> old = anchor.children();
  for (engine::Object* child : old) {
    child->setActive(false);
    world.destroy(child);
    child->setParent(nullptr, false);
  }
  for (const engine::Object* templ : templates)
    if (templ) world.instantiate(*templ, &anchor);
}
