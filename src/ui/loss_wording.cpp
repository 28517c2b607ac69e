/*
 * Chooses the loss line from the reported cause. Falls and tilts have fixed lines; for an attack
 * or a touch, the active hazards are gathered, the one nearest the player is picked, and its
 * components or name decide the words. Since this looks at the world as it is now, it has to be
 * called while the hazard is still active.
 */
#include "ui/loss_wording.h"

#include <limits>

#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "hazards/bomb.h"
#include "hazards/bullet.h"
#include "hazards/bullet_rain.h"
#include "hazards/enemy_bee.h"
#include "hazards/enemy_knife.h"
#include "hazards/enemy_lion.h"
#include "hazards/fall_obj.h"
#include "hazards/player_controller.h"
#include "hazards/scene_dressing.h"

namespace {

// The collider that was touched may sit on a child of the object that carries the hazard
// component, so the search climbs through the parents, starting with the object itself.
template <class T>
bool onItOrAbove(const engine::Object& o) {
  for (const engine::Object* p = &o; p; p = p->parent())
    if (p->getComponent<T>()) return true;
  return false;
}

bool named(const engine::Object& o, std::string_view name) {
  for (const engine::Object* p = &o; p; p = p->parent())
    if (p->name == name) return true;
  return false;
}

// Among `candidates`, the object nearest `where`; null when there is none.
template <class T, class Objects>
const engine::Object* nearest(const Objects& candidates, engine::Vec3 where) {
  const engine::Object* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const T* c : candidates) {
    const float d = glm::distance(c->transform().position(), where);
    // The strict comparison lets the earlier candidate win a tie, so in attackWording a bee comes
    // before a knife man at the same distance, and a knife man before a lion.
    if (d < bestDistance) {
      bestDistance = d;
      best = &c->object();
    }
  }
  return best;
}

std::string attackWording(engine::World& world, engine::Vec3 where) {
  std::vector<const engine::Component*> enemies;
  for (auto* c : world.findAllActive<EnemyBee>()) enemies.push_back(c);
  for (auto* c : world.findAllActive<EnemyKnife>()) enemies.push_back(c);
  for (auto* c : world.findAllActive<EnemyLion>()) enemies.push_back(c);
  const engine::Object* enemy = nearest<engine::Component>(enemies, where);
  if (!enemy) return "Caught by an enemy!";
  if (enemy->getComponent<EnemyBee>()) return "Stung by a bee!";
  if (enemy->getComponent<EnemyKnife>()) return "Cut down by the knife man!";
  // Only the three enemy types were gathered, so what is neither bee nor knife man is a lion.
  return "Caught by the lion!";
}

std::string touchWording(engine::World& world, engine::Vec3 where) {
  // A negative index leaves the "Obstacle" tag alone to mark dangers.
  const int blockMap = world.layers().index("BlockMap");
  std::vector<const engine::Collider*> dangers;
  for (auto* c : world.findAllActive<engine::Collider>())
    if (c->object().compareTag("Obstacle") || (blockMap >= 0 && c->object().layer() == blockMap))
      dangers.push_back(c);
  const engine::Object* danger = nearest<engine::Collider>(dangers, where);
  if (!danger) return "Hit by a trap!";
  // The first match wins, so a bomb's parts read as an explosion whatever else lies above them. An
  // explosion object is recognised by its name, on itself or on a parent.
  if (onItOrAbove<Bomb>(*danger) || named(*danger, "Explosion")) return "Blown up!";
  if (onItOrAbove<Bullet>(*danger)) return "Shot!";
  if (onItOrAbove<BulletRain>(*danger) || onItOrAbove<Water>(*danger)) return "Drowned!";
  if (onItOrAbove<FallObj>(*danger)) return "Crushed!";
  return "Hit by a trap!";
}

}  // namespace

std::string lossWording(engine::World& world, const std::string& cause) {
  if (cause == "fall") return "Fell off!";
  if (cause == "tilt") return "Knocked over!";
  const PlayerController* player = world.findFirstActive<PlayerController>();
  // With no active player, distances are measured from the world origin, so some line is still
  // produced.
  const engine::Vec3 where = player ? player->transform().position() : engine::Vec3{0, 0, 0};
  if (cause == "attack") return attackWording(world, where);
  if (cause == "trigger") return touchWording(world, where);
  return "Out of luck this time!";
}
