#pragma once
// Copies an object tree the way a template is instantiated: names, tags,
// layers, active flags, local placement, and every component's declared
// fields. References that point inside the copied tree are mapped onto the
// copy; references to anything else are kept as they are.
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/scene/world.h"

namespace engine {

enum class CloneInto { Dormant, Template };

Object* cloneTree(World& world, const Object& source, Object* parent, CloneInto into);

// Copies whole scenes: several trees at once (references between them land
// on the copies), possibly from another world. A reference to an object of
// another world outside the trees is what `foreign` maps it to (null: none).
// The components are attached in the order the originals were, so that the
// copy's components stand in the world's list as a build of the same file
// would have put them.
//
// Originals that never change (a scene built once and copied many times) may
// keep their recorded fields in `recorded` between copies: each copy then
// only replays them.
struct RecordedFields {
  std::vector<const Component*> originals;
  std::vector<std::unique_ptr<FieldTape>> tapes;  // beside each original
};
struct SceneCopy {
  std::vector<const Object*> roots;
  std::function<Object*(const Object*)> foreign;
  RecordedFields* recorded = nullptr;
};
std::vector<Object*> cloneScene(World& world, const SceneCopy& scene, CloneInto into);

}  // namespace engine
