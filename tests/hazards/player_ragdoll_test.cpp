// The ragdoll that takes the live body's place: separate bones that fall as
// one jointed chain.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/joint.h"
#include "hazards/character_test_world.h"

namespace {

using engine::Vec3;

class PlayerRagdollTest : public CharacterTestWorld {};

// One joint of the ragdoll: where its anchor sits on either bone. Kept in
// each bone's own space, so that the two points part only if the bones do.
struct JointGap {
  engine::Joint* joint;
  Vec3 onOwnBone;
  Vec3 onConnectedBone;
  float gap() const {
    const Vec3 a = joint->object().transform.transformPoint(onOwnBone);
    const Vec3 b = joint->connectedBody->object().transform.transformPoint(onConnectedBone);
    return glm::length(a - b);
  }
};

TEST_F(PlayerRagdollTest, BonesStayJoinedWhileTheRagdollFallsAndCrumples) {
  addGround(0);
  root->transform.setPosition({0, 2, 0});
  startAction();
  player->Die();

  std::vector<JointGap> joints;
  for (auto* j : player->playerRagdoll->getComponentsInChildren<engine::Joint>()) {
    ASSERT_TRUE(j->connectedBody) << j->object().name;
    const Vec3 anchor = j->object().transform.transformPoint(j->anchor);
    joints.push_back({j, j->anchor, j->connectedBody->object().transform.inverseTransformPoint(anchor)});
  }
  ASSERT_EQ(joints.size(), 5u);  // head, two arms, two legs on the torso

  engine::Object* torso = player->playerRagdoll->find("Torso");
  const float startY = torso->transform.position().y;
  float worstGap = 0;
  for (int i = 0; i < 180; ++i) {  // three seconds
    frame();
    for (const JointGap& j : joints) worstGap = std::max(worstGap, j.gap());
  }
  EXPECT_LT(worstGap, 0.05f);
  const float endY = torso->transform.position().y;
  EXPECT_LT(endY, startY - 1.0f);  // it did fall...
  EXPECT_GT(endY, 0.0f);           // ...onto the ground, not through it with the falling root
  // Lying, not standing: the torso has turned well away from upright.
  EXPECT_LT(torso->transform.up().y, 0.9f);
}

}  // namespace
