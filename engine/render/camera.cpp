/*
 * Converts points between world, viewport and pixel space and builds the matrices for drawing.
 * Going into the world, cameraPoint() finds the point in camera space and viewportToWorldPoint()
 * places it; coming back, projection() takes a snapshot whose methods undo the placement and
 * divide by the view's extent. The pixel methods are the viewport ones scaled by the screen size.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/fields.h"
#include "engine/platform/screen.h"

namespace engine {

Camera* Camera::main(World& world) {
  return world.findFirstActive<Camera>([](const Camera& c) { return c.enabled() && c.object().compareTag("MainCamera"); });
}

Vec2 Camera::screenSize() const {
  const Screen& s = world().service<Screen>();
  return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

float Camera::aspect() const {
  Vec2 size = screenSize();
  return size.x / size.y;
}

// Viewport 0..1 becomes -1..1 around the axis, then is scaled by the half extent at that depth.
// With a 60 degree field of view and depth 10, half the height is tan(30) * 10 = 5.77, so viewport
// y = 1 lies 5.77 above the axis.
Vec3 Camera::cameraPoint(Vec2 viewport, float depth) const {
  const Vec2 ndc = viewport * 2.0f - Vec2(1, 1);
  const float halfHeight =
      orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad) * depth;
  return {ndc.x * halfHeight * aspect(), ndc.y * halfHeight, depth};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
  return transform().position() + transform().rotation() * cameraPoint({viewport.x, viewport.y}, viewport.z);
}

Camera::Projection Camera::projection() const {
  Projection p;
  p.toCamera_ = glm::inverse(transform().rotation());
  p.eye_ = transform().position();
  p.orthographic_ = orthographic;
  p.orthographicSize_ = orthographicSize;
  p.tanHalfFov_ = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  p.screen_ = screenSize();
  p.aspect_ = p.screen_.x / p.screen_.y;
  return p;
}

Vec3 Camera::Projection::toViewport(Vec3 world) const {
  const Vec3 c = toCamera_ * (world - eye_);
  float halfHeight = orthographicSize_;
  if (!orthographic_) {
    // A point in the eye's own plane has no projection; keep it finite.
    const float z = std::abs(c.z) < 1e-6f ? std::copysign(1e-6f, c.z) : c.z;
    // Behind the eye z is negative and so is halfHeight, which mirrors x and y; the returned depth
    // keeps its sign, so a caller can tell such points apart.
    halfHeight = tanHalfFov_ * z;
  }
  return {(c.x / (halfHeight * aspect_) + 1) * 0.5f, (c.y / halfHeight + 1) * 0.5f, c.z};
}

Vec3 Camera::Projection::toScreen(Vec3 world) const {
  const Vec3 v = toViewport(world);
  return {v.x * screen_.x, v.y * screen_.y, v.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const { return projection().toViewport(world); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Vec2 size = screenSize();
  return viewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return projection().toScreen(world); }

Ray Camera::viewportPointToRay(Vec2 viewport) const {
  const Vec3 origin = viewportToWorldPoint({viewport.x, viewport.y, nearClip});
  // The perspective direction runs from the eye to the near-plane point, so nearClip must not be
  // 0: the two points would coincide and leave nothing to normalize.
  const Vec3 direction = orthographic ? transform().forward() : glm::normalize(origin - transform().position());
  return {origin, direction};
}

Ray Camera::screenPointToRay(Vec2 pixel) const { return viewportPointToRay(pixel / screenSize()); }

Mat4 Camera::worldToCameraMatrix() const {
  const Mat4 placement = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClip, farClip);
}

void Camera::fields(Fields& f) {
  f("fieldOfView", fieldOfView)("orthographic", orthographic)("orthographicSize", orthographicSize)(
      "nearClip", nearClip)("farClip", farClip)("backgroundColor", backgroundColor)("depth", depth);
}

DRAWGUARD_COMPONENT(Camera)

}  // namespace engine
