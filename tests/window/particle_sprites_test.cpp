#include <gtest/gtest.h>

#include "engine/render/gl/particle_sprites.h"

namespace {

using namespace engine;

std::vector<ParticleSprite> at(double age, bool loop = true, float rate = 10, float duration = 5) {
  ParticleEmission e;
  e.origin = {1, 2, 3};
  e.color = {1, 0.5f, 0, 1};
  e.rate = rate;
  e.age = age;
  e.loop = loop;
  e.duration = duration;
  std::vector<ParticleSprite> out;
  appendParticleSprites(e, out);
  return out;
}

TEST(ParticleSprites, TheSameAgeGivesTheSameSprites) {
  const auto a = at(0.73), b = at(0.73);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].color.a, b[i].color.a);
  }
}

TEST(ParticleSprites, LiveParticlesFollowRateAndLifetime) {
  EXPECT_EQ(at(0).size(), 1u);            // the first leaves at once
  EXPECT_EQ(at(0.55).size(), 6u);         // 0, 0.1 ... 0.5
  EXPECT_EQ(at(10.05).size(), 12u);       // a steady state: lifetime x rate
  EXPECT_EQ(at(10, true, 1000).size(), static_cast<size_t>(kMaxParticlesPerEffect));
  EXPECT_TRUE(at(0.5, true, 0).empty());
  // A one-off effect stops emitting at its duration (none leave from 2.0 on);
  // the last ones fade out.
  EXPECT_EQ(at(2.55, true, 10, 2).size(), 12u);
  EXPECT_EQ(at(2.55, false, 10, 2).size(), 6u);  // born 1.4 ... 1.9
  EXPECT_TRUE(at(2 + kParticleLifetime + 0.01, false, 10, 2).empty());
}

TEST(ParticleSprites, ParticlesLeaveTheOriginRisingAndFade) {
  const auto s = at(0.3);
  ASSERT_EQ(s.size(), 4u);
  const ParticleSprite& newest = s.back();
  const ParticleSprite& oldest = s.front();
  EXPECT_EQ(newest.position, Vec3(1, 2, 3));  // born this instant
  EXPECT_GT(oldest.position.y, 2);
  EXPECT_LT(oldest.color.a, newest.color.a);
  EXPECT_EQ(oldest.color.r, 1);
}

}  // namespace
