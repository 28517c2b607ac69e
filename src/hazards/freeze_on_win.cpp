#include "hazards/freeze_on_win.h"

#include "core/game_master.h"
#include "engine/physics/rigidbody.h"

bool freezeOnWin(engine::Rigidbody* body) {
  if (!body || body->isKinematic()) return false;
  GameMaster* master = GameMaster::Instance();
  if (!master || master->gameState != GameState::COMPLETE || !master->isWin) return false;
  body->setKinematic(true);
  return true;
}
