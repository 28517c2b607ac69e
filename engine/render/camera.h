#pragma once
// A view into the world. Follows the engine's left-handed, y-up convention:
// the camera looks along its +z, +x is screen right, +y screen up; pixels
// have their origin at the bottom-left of the Screen service's size, and the
// viewport runs from (0, 0) there to (1, 1) at the top-right. A point's depth
// (the z of a screen or viewport point) is its distance along the camera's
// forward axis. The object's scale plays no part.
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;  // cameras draw in increasing depth

  // The first active camera whose object is tagged "MainCamera"; null if none.
  static Camera* main(World& world);

  // Width over height of the screen.
  float aspect() const;

  // From the near plane through a pixel: along forward for an orthographic
  // camera, from the eye through the pixel for a perspective one.
  Ray screenPointToRay(Vec2 pixel) const;
  Ray viewportPointToRay(Vec2 viewport) const;
  // (pixel x, pixel y, depth).
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;

  // worldToViewportPoint and worldToScreenPoint for many points in a row: the
  // camera's placement, lens and the screen size are read once, when made.
  class Projection {
   public:
    Vec3 toViewport(Vec3 world) const;
    Vec3 toScreen(Vec3 world) const;
    bool operator==(const Projection&) const = default;

   private:
    friend class Camera;
    Quat toCamera_;
    Vec3 eye_;
    bool orthographic_ = false;
    float orthographicSize_ = 0, tanHalfFov_ = 0, aspect_ = 1;
    Vec2 screen_;
  };
  Projection projection() const;

  // For a drawing backend: world to camera space (+z forward), and camera
  // space to clip space (-1..1 on every axis).
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  void fields(Fields& f) override;

 private:
  // The camera-space point at a viewport position and depth.
  Vec3 cameraPoint(Vec2 viewport, float depth) const;
  Vec2 screenSize() const;
};

}  // namespace engine
