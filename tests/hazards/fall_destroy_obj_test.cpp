// The simplest hazards: a falling object and a support that disappears, both
// started by the stage controller when the stroke is released.
#include <gtest/gtest.h>

#include "hazards/character_test_world.h"
#include "hazards/destroy_obj.h"
#include "hazards/fall_obj.h"

namespace {

class SimpleHazardsTest : public HazardTestWorld {
 protected:
  // Held as designers place it: kinematic, no gravity.
  engine::Rigidbody* addFallObj() {
    // The stone hangs under the level's obstacle root, so a test starts it through the stage
    // controller and never calls FallObj itself.
    engine::Object* o = world.createObject("Stone", obstacles);
    o->transform.setPosition({0, 5, 0});
    o->addComponent<engine::BoxCollider>();
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->setKinematic(true);
    rb->setUseGravity(false);
    o->addComponent<FallObj>();
    return rb;
  }
  float heightOf(engine::Rigidbody* rb) const { return rb->object().transform.position().y; }
};

TEST_F(SimpleHazardsTest, FallObjHangsUntilActionThenFalls) {
  engine::Rigidbody* rb = addFallObj();
  world.advance(0.5);
  EXPECT_FLOAT_EQ(heightOf(rb), 5);

  master->gameState = GameState::ACTION;
  stage->ActiveAction();
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FALSE(rb->isKinematic());
  world.advance(0.5);
  // Under a gravity of 9.81, half a second of free fall covers about 1.2 units, from 5 to roughly
  // 3.8.
  EXPECT_LT(heightOf(rb), 4);
}

TEST_F(SimpleHazardsTest, FallObjFreezesWhereItIsOnlyWhenTheLevelIsWon) {
  for (bool won : {true, false}) {
    engine::Rigidbody* rb = addFallObj();
    master->gameState = GameState::ACTION;
    stage->ActiveAction();
    // The stone is already moving when the level ends, so a win has to stop a fall under way.
    world.advance(0.3);
    master->gameState = GameState::COMPLETE;
    master->isWin = won;
    // One frame passes with the finished state before the height is read, giving FallObj the
    // chance to react to it.
    frame();
    const float y = heightOf(rb);
    world.advance(0.5);
    EXPECT_EQ(rb->isKinematic(), won);
    if (won) EXPECT_FLOAT_EQ(heightOf(rb), y);
    else EXPECT_LT(heightOf(rb), y - 0.5f);  // after a loss it keeps falling
    // Both passes start their stone at the same spot, so the first is removed before the second
    // arrives.
    world.destroy(&rb->object());
  }
}

TEST_F(SimpleHazardsTest, DestroyObjIsHiddenOnAction) {
  engine::Object* cover = world.createObject("Cover", obstacles);
  cover->addComponent<engine::BoxCollider>();
  cover->addComponent<DestroyObj>();
  frame();
  EXPECT_TRUE(cover->activeSelf());
  // No frame runs between this call and the check, so the cover must be hidden within the call
  // itself.
  stage->ActiveAction();
  EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
