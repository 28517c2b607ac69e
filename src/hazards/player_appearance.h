#pragma once
// Dressing rules shared by the character and any preview of it: looking an id
// up in an appearance table, and swapping the accessory copies under an anchor.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/world.h"

// The entry of `table` at `index`, or null when the table has none there; a
// missing entry is logged by `owner` as "<object>: <kind> id <id> has no
// entry", naming the id the caller was given (`index` is that id minus the
// first id of its kind).
template <class T>
const T* appearanceEntry(const std::vector<T>& table, int index, const char* kind, int id,
                         const engine::Component& owner) {
  if (index >= 0 && index < static_cast<int>(table.size()) && table[index]) return &table[index];
  owner.world().log().warning(owner.object().name + ": " + kind + " id " + std::to_string(id) +
                              " has no entry (table of " + std::to_string(table.size()) + ")");
  return nullptr;
}

// Marks a hat: whatever else is worn with it is kept below the hat's lowest
// edge (squashed, or hidden when it lies wholly within the hat's height), so
// that no hair pokes through it.
class HatCover : public engine::Component {};

// Keeps every part of `accessory` below the lowest edge of `hat`.
void tuckUnderHat(engine::Object& accessory, engine::Object& hat);

// Removes every child of `anchor` at once (they leave its children list now
// and are destroyed at the end of the frame), then creates under it a copy of
// each template, in order. Null templates are left out. Copies of a hat
// (HatCover) tuck the other copies under them.
void replaceAccessories(engine::Object& anchor, const std::vector<const engine::Object*>& templates);
