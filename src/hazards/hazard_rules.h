#pragma once
// Small rules shared by the enemies and the traps: the game-state test, the
// facing rule, the safe unit direction and which objects kill an enemy.
#include "engine/math/math.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// The drawn stroke's pieces are all named so (they are tagged "Obstacle" too,
// but never kill an enemy).
inline constexpr const char* kStrokePieceName = "Mesh";
// The spring pad; the knife man walks over it unharmed.
inline constexpr const char* kHelixName = "Helix";

// True while the attempt runs: the stroke is released and nothing has ended it.
bool gameInAction();

// (to - from) divided by its length; the zero vector when the two are no
// more than 0.00001 apart.
engine::Vec3 unitDirection(engine::Vec3 from, engine::Vec3 to);

// Enemy models face +x at yaw 0: turn to a yaw of -180 when the target lies
// to the left (smaller x), else back to the identity rotation.
void faceTowards(engine::Transform& self, engine::Vec3 target);

// Whether touching `other` kills an enemy: it is tagged "Obstacle" and is not
// a piece of the drawn stroke; with `spareHelix`, a spring pad is harmless too.
bool killsEnemy(const engine::Object& other, bool spareHelix);
