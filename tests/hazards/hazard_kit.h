#pragma once
// The character's small game (character_test_world.h) plus what the enemy,
// trap and force-field tests need: the Game scene's layer names, the shipped
// hazard prefabs, stand-ins for the drawn stroke and for struck obstacles,
// and the start, win and loss of an attempt as the game controller runs them.
#include <gtest/gtest.h>

#include <string>

#include "core/object_pooling.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "hazards/character_test_world.h"

class HazardKit : public CharacterTestWorld {
 protected:
  static constexpr int kDrawObjectLayer = 8;

  HazardKit() {
    ObjectPooling::dic_PoolingObject.clear();
    world.layers().define(kDrawObjectLayer, "DrawObject");
    world.layers().define(10, "CantDrawOver");
    world.layers().define(11, "DrawPlane");
    world.layers().define(12, "Ragdoll");
    world.layers().setCollides(kDrawObjectLayer, kDrawObjectLayer, false);
  }
  ~HazardKit() override { ObjectPooling::dic_PoolingObject.clear(); }

  engine::PhysicsWorld& physics() { return world.service<engine::PhysicsWorld>(); }

  // A copy of a shipped prefab under the level's obstacle root.
  engine::Object* spawn(const std::string& prefab, engine::Vec3 position) {
    engine::Object* templ = world.loadAsset("prefabs/" + prefab);
    EXPECT_TRUE(templ) << (world.assetErrors().empty() ? "" : world.assetErrors().back());
    if (!templ) return nullptr;
    engine::Object* o = world.instantiate(*templ, obstacles);
    o->transform.setPosition(position);
    return o;
  }

  // The character at `feet`, standing on a wide floor whose top is there too.
  void placeCharacter(engine::Vec3 feet) {
    root->transform.setPosition(feet);
    addGround(feet.y);
  }

  // A still piece of the drawn stroke: named "Mesh", tagged "Obstacle", on
  // the stroke's layer, solid.
  engine::Object* addStrokePiece(engine::Vec3 position, engine::Vec3 size) {
    engine::Object* o = world.createObject("Mesh");
    o->tag = "Obstacle";
    o->setLayer(kDrawObjectLayer);
    o->transform.setPosition(position);
    o->addComponent<engine::BoxCollider>()->setSize(size);
    return o;
  }

  // A solid box with a body of its own that flies at `velocity`, no gravity.
  engine::Object* addProjectile(const std::string& name, const std::string& tag, engine::Vec3 position,
                                engine::Vec3 velocity, engine::Vec3 size = {0.4f, 0.4f, 0.4f}) {
    engine::Object* o = world.createObject(name);
    o->tag = tag;
    o->transform.setPosition(position);
    o->addComponent<engine::BoxCollider>()->setSize(size);
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->setUseGravity(false);
    frame();  // into the simulation, so that the velocity holds
    rb->setVelocity(velocity);
    return o;
  }

  // The stroke is released: the state the stage controller starts the
  // hazards in, then the hazards and the character.
  void startAction() {
    master->gameState = GameState::ACTION;
    stage->ActiveAction();
    player->Action();
  }
  // The level is won: the frozen-character part is the controller's own.
  void winLevel() {
    master->gameState = GameState::COMPLETE;
    master->isWin = true;
    stage->ActiveComplete();
  }

  // Runs fixed frames until `done` holds or `seconds` have passed; true if it held.
  template <class F>
  bool runUntil(F done, double seconds) {
    const double end = world.clock().time + seconds;
    while (world.clock().time < end) {
      frame();
      if (done()) return true;
    }
    return false;
  }

  static std::string stateOf(engine::Object* o) {
    auto* a = o ? o->getComponentInChildren<engine::Animator>(true) : nullptr;
    return a ? a->currentState() : "";
  }
};
