#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat angleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat fromEuler(Vec3 d) {
  // Rotate about z, then x, then y (each about the world axes).
  return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

float normalizeAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 toEuler(Quat q) {
  // Inverse of fromEuler (R = Ry * Rx * Rz). Using the rotation matrix terms:
  // m[2][1] (row 1, column 2 in column-major glm) = -sin(x).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold all of the remaining turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {normalizeAngle(x * kRad2Deg), normalizeAngle(y * kRad2Deg), normalizeAngle(z * kRad2Deg)};
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace engine
