#pragma once
// Scene dressing: one colour theme drawn per attempt, put on the shared
// background material and on every dressed mesh.
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "engine/assets/fields.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/routine.h"

// One theme.
struct GameBackground {
  std::shared_ptr<engine::Material> skybox;  // what dressed meshes wear
  engine::Color backgroundColor;
  void fields(engine::Fields& f) { f("skybox", skybox)("backgroundColor", backgroundColor); }
};

class SetupBackground : public Singleton<SetupBackground> {
 public:
  std::vector<GameBackground> backGrounds;
  std::shared_ptr<engine::Material> backgroundMat;
  int ColorId = 0;

  void fields(engine::Fields& f) override { f("backGrounds", backGrounds)("backgroundMat", backgroundMat); }
  void onStart() override {
    SetUpBackground();
    startRoutine(dressLevelScenery());
  }

  void SetUpBackground();
  // The current level's scenery in the theme (dressScenery), once the level is there.
  engine::Routine dressLevelScenery();
  // The chosen theme's material; null when there are no themes.
  std::shared_ptr<engine::Material> currentColor() const;
};

class SetupMaterials : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  void fields(engine::Fields& f) override { f("meshRenderer", meshRenderer); }
  void onEnable() override { startRoutine(dress()); }

 private:
  // The theme is drawn before the first frame; a short wait lets it be drawn.
  engine::Routine dress();
};

// Marks water objects; no behaviour of its own.
class Water : public engine::Component {};

// Gives a level's own scenery the attempt's theme. Scenery is what the
// level shows behind the play plane and never touches: meshes without any
// collider that stand at least kSceneryDepth behind it. The sun or moon
// ("Sky Light") becomes a flat, unlit disc just in front of the backdrop
// with a soft halo, in colours drawn toward the sky's; every other piece
// takes on the theme's colour, the farther the paler.
void dressScenery(engine::Object& level, const GameBackground& theme);
inline constexpr float kSceneryDepth = 3.0f;
