#pragma once
// Copies an object tree the way a template is instantiated: names, tags,
// layers, active flags, local placement, and every component's declared
// fields. References that point inside the copied tree are mapped onto the
// copy; references to anything else are kept as they are.
#include "engine/scene/world.h"

namespace engine {

enum class CloneInto { Dormant, Template };

Object* cloneTree(World& world, const Object& source, Object* parent, CloneInto into);

}  // namespace engine
