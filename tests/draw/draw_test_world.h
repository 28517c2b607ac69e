#pragma once
// A small drawing scene built in code: an orthographic camera looking along +z
// at a drawing plane (tagged "PlaneRay") that lies at z = 0, a cover in front of
// part of the plane (hit by the pointer ray but not a drawing surface), a wall
// standing through the plane on a blocking layer, the game and level
// controllers with one counting hazard, the screens' menu and play screen, and the drawing controller at the
// origin with its mesh filter, renderer and kinematic body.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_master.h"
#include "core/hazard_interfaces.h"
#include "core/level.h"
#include "core/stage_controller.h"
#include "draw/draw_controller.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"
#include "ui/ui_controller.h"

// Counts how often the level started it.
class CountingHazard : public engine::Component, public IAction {
 public:
  int actions = 0;
  void Action() override { ++actions; }
};

class DrawTestWorld : public ::testing::Test {
 public:
  static constexpr int kDrawPlaneLayer = 8;
  static constexpr int kDrawObjectLayer = 9;
  static constexpr int kWallLayer = 10;
  static constexpr float kFrame = 1.0f / 60;
  static constexpr float kTimeDelay = 0.05f;  // a sample every fourth frame at most

  DrawTestWorld() {
    auto& layers = world.layers();
    layers.define(kDrawPlaneLayer, "DrawPlane");
    layers.define(kDrawObjectLayer, "DrawObject");
    layers.define(kWallLayer, "Wall");

    engine::Object* camObject = world.createObject("Camera");
    camObject->transform.localPosition = {0, 0, -10};
    camera = camObject->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;

    plane = addBox("Plane", {0, 0, 0}, {40, 40, 0.1f}, kDrawPlaneLayer);
    plane->tag = "PlaneRay";
    cover = addBox("Cover", {6, 0, -1}, {2, 2, 0.1f}, 0);  // x 5..7, in front of the plane
    wall = addBox("Wall", {-3, 0, 0}, {0.2f, 4, 4}, kWallLayer);  // stands at x = -3

    master = world.createObject("GameMaster")->addComponent<GameMaster>();
    auto* ui = world.createObject("UIController")->addComponent<UIController>();
    ui->MenuUi = menu = world.createObject("MenuUi");
    ui->GameUi = play = world.createObject("GameUi");
    play->setActive(false);
    stage = world.createObject("StageController")->addComponent<StageController>();
    engine::Object* level = world.createObject("Level");
    engine::Object* obstacles = world.createObject("Obstacles", level);
    hazard = obstacles->addComponent<CountingHazard>();
    levelRoot = level->addComponent<Level>();
    levelRoot->Obstacles = obstacles;
    levelRoot->timeSurviveToWin = 100;  // no win while a test looks

    engine::Object* drawing = world.createObject("DrawController");
    drawing->addComponent<engine::MeshFilter>();
    drawing->addComponent<engine::MeshRenderer>();
    body = drawing->addComponent<engine::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    material = std::make_shared<engine::PhysicMaterial>();
    material->dynamicFriction = 0.4f;
    material->staticFriction = 0.5f;
    draw = drawing->addComponent<DrawController>();
    draw->timeDelay = kTimeDelay;
    draw->camera = camera;
    draw->layerMask.names = {"DrawPlane", "Default"};
    draw->layerMask3.names = {"Wall"};
    draw->width = 0.4f;
    draw->widthCollider = 0.3f;
    draw->depth = 1;
    draw->drawPhysicMat = material;

    frame();  // everything starts; the game controller enters DRAW
    stage->currentLevel = levelRoot;
  }

  engine::Object* addBox(const char* name, engine::Vec3 at, engine::Vec3 size, int layer) {
    engine::Object* o = world.createObject(name);
    o->transform.localPosition = at;
    o->setLayer(layer);
    o->addComponent<engine::BoxCollider>()->setSize(size);
    return o;
  }

  // ---- helpers, public so that tables of cases can drive them
  void frame() { world.frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  engine::Input& input() { return world.service<engine::Input>(); }
  // The pixel over a point of the drawing plane.
  engine::Vec2 pixel(float x, float y) const {
    engine::Vec3 s = camera->worldToScreenPoint({x, y, 0});
    return {s.x, s.y};
  }
  void press(float x, float y) { input().pointerDown(pixel(x, y)); }
  void moveTo(float x, float y) { input().pointerMove(pixel(x, y)); }
  void release(float x, float y) { input().pointerUp(pixel(x, y)); }
  // Presses at the first point and stays on each point long enough for one sample.
  void drawThrough(const std::vector<engine::Vec2>& points) {
    press(points.front().x, points.front().y);
    for (const engine::Vec2& p : points) {
      moveTo(p.x, p.y);
      frames(5);
    }
  }
  int samples() const { return static_cast<int>(draw->verticesRenderer.size()) / 4; }

  testing_support::TempDir dir;
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
  engine::LogCapture log{world.log()};
  engine::Camera* camera = nullptr;
  engine::Object* plane = nullptr;
  engine::Object* cover = nullptr;
  engine::Object* wall = nullptr;
  GameMaster* master = nullptr;
  engine::Object* menu = nullptr;
  engine::Object* play = nullptr;
  StageController* stage = nullptr;
  Level* levelRoot = nullptr;
  CountingHazard* hazard = nullptr;
  engine::Rigidbody* body = nullptr;
  std::shared_ptr<engine::PhysicMaterial> material;
  DrawController* draw = nullptr;
};
