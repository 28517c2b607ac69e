#pragma once
// The one stroke of an attempt: reads the finger on the drawing surface, turns
// every sample into a section of a visible tube and a convex collider box, and
// on release lets the whole drawing fall as one body and starts the level.
//
// The controller's object must stand at the world origin without rotation or
// scale: tube vertices are world positions written directly as mesh
// coordinates. It carries the tube's MeshFilter and MeshRenderer and a
// Rigidbody that the scene sets kinematic and without gravity while drawing.
//
// Input side in draw_controller_input.cpp, geometry side in draw_mesh_builder.cpp.
#include <array>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "engine/math/math.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/layer_mask.h"

class DrawController : public Singleton<DrawController> {
 public:
  // ---- designer fields, input side
  float timeDelay = 0;  // seconds between two sampling decisions
  engine::Ref<engine::Camera> camera;
  engine::LayerMask layerMask;   // what the pointer ray may hit: the surface and what covers it
  engine::LayerMask layerMask3;  // what blocks the stroke between its last sample and the pointer

  // ---- designer fields, geometry side
  float width = 0;          // of the visible tube
  float widthCollider = 0;  // of each collider box
  float depth = 0;          // along z, of tube and boxes
  // Base material of every stroke collider; each collider gets its own copy.
  std::shared_ptr<engine::PhysicMaterial> drawPhysicMat;

  // ---- input state
  // A fixed name, spelled as outside users spell it: docs/fixed-names.md.
  bool isShoping = false;  // the shop is open: all drawing input is suspended
  engine::RaycastHit hit;  // the latest pointer ray's result
  engine::Ray ray;
  float timer = 0;
  bool isHoldMouse = false;
  bool isFirstTouch = true;
  bool isFirstCreateMesh = false;
  bool canDraw = true;
  bool canCreateLastDraw = false;
  engine::Vec3 lastPosition{0, 0, 0};

  // ---- geometry state
  std::shared_ptr<engine::Mesh> mesh;        // the collider box being built
  std::shared_ptr<engine::Mesh> meshRender;  // the visible tube
  std::array<engine::Vec3, 8> vertices{};    // current box: 0-3 start section, 4-7 end section
  std::array<int, 36> triangles{};           // the box's index list
  std::vector<engine::Vec3> verticesRenderer;
  std::vector<int> trianglesRenderer;
  int triangleId = 0;  // where the next tube quad is written
  engine::Ref<engine::Object> mirror;  // non-convex copy of the whole tube, made with the first box

  void fields(engine::Fields& f) override;
  void onCreate() override;  // makes the tube mesh; replaces the duplicate check
  void onStart() override;
  void onFrame() override;

  // ---- input side
  void InputMove();
  void Action();
  void Reset();

  // ---- geometry side
  void AddVerticesInfo(engine::Vec3 position, engine::Vec3 rotation);
  void CreateFirstQuad();
  void CreateNextQuad2();
  void CreateLastQuad();
  void CreateAMesh(engine::Vec3 position, engine::Vec3 lastPosition);
  // Tube quads, appended at triangleId: (a, b, c), (c, b, d) ...
  void CreateAQuad(int a, int b, int c, int d);
  // ... and the opposite winding (a, c, b), (b, c, d).
  void CreateAQuad2(int a, int b, int c, int d);
  // Box quads, written into `triangles` at id..id+5.
  void CreateAQuad(int id, int a, int b, int c, int d);
  void CreateAQuad2(int id, int a, int b, int c, int d);

 private:
  void beginStroke();
  void endStroke();
  void sample();
  void refreshMirror();
  void buildBox(engine::Vec3 position, engine::Vec3 lastPosition);
};
