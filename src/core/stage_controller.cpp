/*
 * Chooses a level number from the stored counters, turns it into a live level and relays signals
 * to its hazards. onStart() settles the number and LoadStage() instantiates either the LevelFile
 * template or the numbered asset, leaving the result in currentLevel. ActiveAction() and
 * ActiveComplete() do nothing until that is set. NextStage() and BackStage() change only the
 * stored numbers and reload the scene, so the new level is picked by the next onStart().
 */
#include "core/stage_controller.h"

#include <fstream>
#include <sstream>

#include "engine/assets/scene_builder.h"

#include "core/hazard_interfaces.h"
#include "core/user_data.h"
#include "engine/input/input.h"
#include "engine/scene/random.h"
#include "sdk/base/game_res.h"

DRAWGUARD_COMPONENT(StageController)

using vexra::sdk::GameRes;

void StageController::onStart() {
  if (isDevTest) {
    LoadStage(LevelId);
    return;
  }
  // Past the last level, play continues from a fresh start point in 40..69.
  if (GameRes::Level() > maxLevel) GameRes::setLevel(world().service<engine::Random>().range(40, 70));
  if (LevelId == 0) LevelId = GameRes::Level();
  UserData* user = UserData::Instance();
  // The shown number wins while it is below maxLevel, even over a LevelId from the scene data.
  // With maxLevel 69, a shown 12 loads level 12, while a shown 75 leaves LevelId as it was settled
  // above.
  if (user && user->LevelTextUi() < maxLevel) {
    LevelId = user->LevelTextUi();
    LoadStage(LevelId);
  } else {
    LoadStage(LevelId);
  }
}

engine::Object* LevelFile::load() {
  // Only a success is kept; after a failure the next call reads the file again.
  if (loaded_) return loaded_.get();
  const std::string label = path.string();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // Streaming an empty file inserts no characters and sets the fail state, so an empty file is
  // reported here too.
  if (!in || !(text << in.rdbuf())) {
    world_.reportAssetError(label + ": cannot be read (missing?)");
    return nullptr;
  }
  try {
    engine::SceneBuilder builder(world_, engine::SceneBuilder::Kind::Template, label);
    loaded_ = builder.build(engine::parseJsonText(text.str(), label)).at(0);
  } catch (const engine::AssetError& e) {
    world_.reportAssetError(e.what());
    return nullptr;
  }
  if (!loaded_->getComponent<Level>()) {
    world_.reportAssetError(label + ": the root object has no Level component");
    // Dropping the reference makes this call return null and keeps the next one from taking the
    // rejected template as loaded.
    loaded_ = nullptr;
  }
  return loaded_.get();
}

void StageController::LoadStage(int id) {
  if (id > maxLevel) id = maxLevel;
  LevelFile* file = world().findService<LevelFile>();
  // A registered service with no path set counts as absent, so the numbered levels are used.
  if (file && file->path.empty()) file = nullptr;
  engine::Object* asset = file ? file->load() : world().loadAsset("Level/Level " + std::to_string(id));
  if (!asset) return;  // a content fault, already reported; the win check never fires
  engine::Object* instance = world().instantiate(*asset);
  currentLevel = instance->getComponent<Level>();
  // Without it the attempt could never be won; say so instead of playing on.
  if (!currentLevel && !file)
    world().reportAssetError("assets/Level/Level " + std::to_string(id) + ".json: the root object has no Level component");
}

namespace {

// Every component of type I on active objects under root, a node before its
// children, collected before any is called so that calls cannot reorder them.
template <class I>
std::vector<I*> activeUnder(engine::Object* root) {
  // Depth-first walk with its own stack. An inactive object is never pushed, which leaves out its
  // whole subtree; components of an object about to be destroyed are skipped, though its children
  // are still visited.
  std::vector<I*> out;
  if (!root || !root->activeInHierarchy()) return out;
  std::vector<engine::Object*> stack{root};
  while (!stack.empty()) {
    engine::Object* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components())
      if (auto* i = dynamic_cast<I*>(c.get()); i && !o->destroyPending()) out.push_back(i);
    const auto& kids = o->children();
    // Pushed in reverse because the stack pops the last one first: a root with children A and B,
    // where A has child A1, is visited as root, A, A1, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if ((*it)->activeInHierarchy()) stack.push_back(*it);
  }
  return out;
}

}  // namespace

void StageController::ActiveAction() {
  if (!currentLevel) return;
  for (IAction* a : activeUnder<IAction>(currentLevel->Obstacles.get())) a->Action();
}

void StageController::ActiveComplete() {
  if (!currentLevel) return;
  // The active objects are collected afresh, so a hazard switched off since ActiveAction() gets no
  // Complete() and one switched on since then does.
  for (IComplete* c : activeUnder<IComplete>(currentLevel->Obstacles.get())) c->Complete();
}

void StageController::NextStage() {
  GameRes::setLevel(GameRes::Level() + 1);
  if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() + 1);
  // Only the stored level is capped. At maxLevel 50, going on from 50 stores 51 and then 50 again,
  // while the shown number keeps its increase.
  if (GameRes::Level() > maxLevel) GameRes::setLevel(maxLevel);
  world().loadScene("Game");
}

void StageController::BackStage() {
  GameRes::setLevel(GameRes::Level() - 1);
  if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() - 1);
  // Level 1 is the lowest: stepping back from it stores 0 and then 1 before the reload.
  if (GameRes::Level() <= 0) GameRes::setLevel(1);
  world().loadScene("Game");
}

void StageController::GameTestKeyBoard() {
  auto& input = world().service<engine::Input>();
  if (input.keyDown('r')) world().loadScene("Game");
  if (input.keyDown('n')) NextStage();
  if (input.keyDown('b')) BackStage();
}
