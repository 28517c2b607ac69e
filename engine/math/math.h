#pragma once
// Plain vector math for the engine, on glm. Conventions follow a left-handed,
// y-up world: +z is forward, +x right. Euler angles are degrees, applied
// z first, then x, then y, and read back normalised to [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// A half-line: origin plus distance times a unit direction.
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 point(float distance) const { return origin + direction * distance; }
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }
Quat angleAxis(float degrees, Vec3 axis);
Quat fromEuler(Vec3 degrees);
Vec3 toEuler(Quat q);  // each component in [0, 360)
float normalizeAngle(float degrees);  // to [0, 360)
float moveTowards(float current, float target, float maxDelta);
float clamp01(float v);
float lerp(float a, float b, float t);

}  // namespace engine
