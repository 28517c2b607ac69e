/*
 * Stateless helpers, apart from gameInAction(), which asks the current attempt and answers false
 * when there is none.
 */
#include "hazards/hazard_rules.h"

#include "core/attempt_control.h"
#include "engine/scene/object.h"

bool gameInAction() {
  const IAttemptControl* attempt = IAttemptControl::current();
  return attempt && attempt->inAction();
}

engine::Vec3 unitDirection(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 d = to - from;
  const float length = glm::length(d);
  // From (0, 0, 0) to (3, 4, 0) gives (0.6, 0.8, 0); the threshold avoids dividing by zero.
  return length > 0.00001f ? d / length : engine::Vec3(0, 0, 0);
}

void faceTowards(engine::Transform& self, engine::Vec3 target) {
  self.setRotation(target.x < self.position().x ? engine::fromEuler({0, -180, 0}) : engine::identityQuat());
}

bool killsEnemy(const engine::Object& other, bool spareHelix) {
  // The names are tested before the tag, since an exempt object may carry "Obstacle" too.
  if (other.name == kStrokePieceName) return false;
  if (spareHelix && other.name == kHelixName) return false;
  return other.compareTag("Obstacle");
}
