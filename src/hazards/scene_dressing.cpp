/*
 * Picks one colour theme at random and spreads it over the background material, the meshes that
 * ask for it and the level's distant scenery. The choice is held as an index into the theme list;
 * the two routines wait briefly before reading it, so it has to be drawn by then. Scenery pieces
 * are painted through materials of their own, which leaves the shared ones as they were.
 */
#include "hazards/scene_dressing.h"

#include <algorithm>

#include "core/stage_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/primitives.h"
#include "engine/scene/random.h"

DRAWGUARD_COMPONENT(SetupBackground)
DRAWGUARD_COMPONENT(SetupMaterials)
DRAWGUARD_COMPONENT(Water)

void SetupBackground::SetUpBackground() {
  ColorId = world().service<engine::Random>().range(0, static_cast<int>(backGrounds.size()));
  // The material is changed in place, so everything that shares it takes the new colour.
  if (backgroundMat && !backGrounds.empty()) backgroundMat->color = backGrounds[ColorId].backgroundColor;
}

std::shared_ptr<engine::Material> SetupBackground::currentColor() const {
  // Also covers an empty theme list; a dressed mesh that gets null keeps the material it has.
  if (ColorId < 0 || ColorId >= static_cast<int>(backGrounds.size())) return nullptr;
  return backGrounds[ColorId].skybox;
}

engine::Routine SetupBackground::dressLevelScenery() {
  // The level is placed on the first frame, like the dressed meshes' wait.
  co_await engine::WaitSeconds{0.05};
  if (ColorId < 0 || ColorId >= static_cast<int>(backGrounds.size())) co_return;
  if (StageController* stage = StageController::Instance())
    if (Level* level = stage->currentLevel.get()) dressScenery(level->object(), backGrounds[ColorId]);
}

engine::Routine SetupMaterials::dress() {
  co_await engine::WaitSeconds{0.05};
  SetupBackground* background = SetupBackground::Instance();
  if (!background || !meshRenderer) co_return;
  // The mesh shares the theme's material instead of copying it, so later changes to that material
  // show on every mesh wearing it.
  if (auto material = background->currentColor()) meshRenderer->setSharedMaterial(material);
}

namespace {

// At t = 0 the result is a, at t = 1 it has b's colour; alpha stays a's throughout. A red of 1
// mixed toward 0 by 0.3 gives 0.7.
engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
  return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t), a.a};
}

// Works on a copy, since recolouring the shared material would repaint every other mesh using it.
// A renderer without a material starts from a default one.
void paint(engine::MeshRenderer& r, const engine::Color& color, bool unlit) {
  auto own = std::make_shared<engine::Material>();
  if (auto shared = r.sharedMaterial()) *own = *shared;
  own->color = color;
  if (unlit) own->shader = "Unlit";
  r.setMaterial(own);
}

// A collider anywhere below the piece, even an inactive one, rules it out, while the mesh renderer
// must sit on the piece itself.
bool isScenery(const engine::Object& o) {
  return !o.getComponentInChildren<engine::Collider>(true) && o.getComponent<engine::MeshRenderer>() &&
         o.transform.position().z >= kSceneryDepth;
}

// A flat disc facing the camera, at `z`, `diameter` across, in `color`.
engine::Object* disc(engine::Object& parent, const std::string& name, engine::Vec3 at, float diameter,
                     const engine::Color& color) {
  engine::World& world = parent.world();
  engine::Object* o = world.createObject(name, &parent);
  o->transform.setPosition(at);
  // The cylinder's axis is its local y; this turn points it along -z, so the round face looks at
  // the camera.
  o->transform.setRotation(engine::angleAxis(-90, {1, 0, 0}));
  o->transform.localScale = {diameter, 0.01f, diameter};
  o->addComponent<engine::MeshFilter>()->mesh = engine::makePrimitive("Cylinder");
  paint(*o->addComponent<engine::MeshRenderer>(), color, true);
  return o;
}

void flattenSkyLight(engine::Object& light, const GameBackground& theme, const engine::Color& own) {
  const engine::Color sky = theme.backgroundColor;
  // Just in front of the backdrop, grown as it moves back so it looks the same size and place.
  constexpr float kBackdropFront = 13.6f, kCameraZ = -11.0f;
  const engine::Vec3 p = light.transform.position();
  // Scaling about the camera point (0, 1, -11) keeps the light on the same line of sight. At z = 9
  // the factor is 24.6 / 20 = 1.23, so x 2 becomes 2.46 and y 5 becomes 5.92. Scenery starts at z
  // = 3, so the divisor is at least 14. A light already beyond the backdrop's front keeps its size
  // and is only brought forward.
  const float grow = std::max(1.0f, (kBackdropFront - kCameraZ) / (p.z - kCameraZ));
  const engine::Vec3 at{p.x * grow, 1 + (p.y - 1) * grow, kBackdropFront};
  const float diameter = light.transform.localScale.x * grow;
  if (auto* filter = light.getComponent<engine::MeshFilter>()) filter->mesh = engine::makePrimitive("Cylinder");
  light.transform.setPosition(at);
  light.transform.setRotation(engine::angleAxis(-90, {1, 0, 0}));
  light.transform.localScale = {diameter, 0.01f, diameter};
  if (auto* r = light.getComponent<engine::MeshRenderer>()) paint(*r, mix(own, sky, 0.3f), true);
  // The glow: wider, paler rings behind it.
  engine::Object* parent = light.parent() ? light.parent() : &light;
  // Each ring is a full disc set 0.1 farther back than the one before, so the nearer disc covers
  // its middle and only the rim shows.
  disc(*parent, light.name + " Glow 1", at + engine::Vec3{0, 0, 0.1f}, diameter * 1.45f, mix(own, sky, 0.6f));
  disc(*parent, light.name + " Glow 2", at + engine::Vec3{0, 0, 0.2f}, diameter * 2.0f, mix(own, sky, 0.82f));
}

}  // namespace

void dressScenery(engine::Object& level, const GameBackground& theme) {
  const engine::Color tint = theme.skybox ? theme.skybox->color : theme.backgroundColor;
  // A copy of the list, because flattening the sky light adds glow discs under this same parent
  // while the loop runs.
  const std::vector<engine::Object*> pieces = level.children();
  for (engine::Object* piece : pieces) {
    if (!isScenery(*piece)) continue;
    auto* r = piece->getComponent<engine::MeshRenderer>();
    const auto shared = r->sharedMaterial();
    const engine::Color own = shared ? shared->color : engine::Color{};
    if (piece->name == "Sky Light") {
      flattenSkyLight(*piece, theme, own);
      continue;
    }
    // The theme's colour keeps a trace of the piece's own; distance pales it toward the sky.
    const float depth = std::clamp((piece->transform.position().z - kSceneryDepth) / 12.0f, 0.0f, 1.0f);
    // Matches any name beginning with "Star"; these are drawn unlit and skip the paling by
    // distance.
    const bool skyDot = piece->name.rfind("Star", 0) == 0;
    const engine::Color themed = skyDot ? mix(own, theme.backgroundColor, 0.45f) : mix(own, tint, 0.6f);
    // At z = 3 a piece goes 15% of the way to the sky colour, at z = 9 it goes 0.15 + 0.35 * 0.5 =
    // 32.5%, and from z = 15 on it stays at 50%.
    paint(*r, mix(themed, theme.backgroundColor, skyDot ? 0.0f : 0.15f + 0.35f * depth), skyDot);
  }
}
