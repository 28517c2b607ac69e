#include "hazards/scene_dressing.h"

#include "engine/scene/random.h"

DRAWGUARD_COMPONENT(SetupBackground)
DRAWGUARD_COMPONENT(SetupMaterials)
DRAWGUARD_COMPONENT(Water)

void SetupBackground::SetUpBackground() {
  ColorId = world().service<engine::Random>().range(0, static_cast<int>(backGrounds.size()));
  if (backgroundMat && !backGrounds.empty()) backgroundMat->color = backGrounds[ColorId].backgroundColor;
}

std::shared_ptr<engine::Material> SetupBackground::currentColor() const {
  if (ColorId < 0 || ColorId >= static_cast<int>(backGrounds.size())) return nullptr;
  return backGrounds[ColorId].skybox;
}

engine::Routine SetupMaterials::dress() {
  co_await engine::WaitSeconds{0.05};
  SetupBackground* background = SetupBackground::Instance();
  if (!background || !meshRenderer) co_return;
  if (auto material = background->currentColor()) meshRenderer->setSharedMaterial(material);
}
