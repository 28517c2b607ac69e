#include "draw/mesh_draw.h"

#include "engine/assets/component_registry.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

void MeshDraw::onContactBegin(const engine::Contact& contact) {
  // Touching another piece of the stroke and touching anything else are
  // told apart here, and neither needs a response yet.
  if (!contact.otherRigidbody) return;
  const bool otherIsStroke =
      contact.otherRigidbody->object().layer() == world().layers().index("DrawObject");
  (void)otherIsStroke;
}

DRAWGUARD_COMPONENT(MeshDraw)
