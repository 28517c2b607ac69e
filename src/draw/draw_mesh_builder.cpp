// The geometry half of DrawController: the visible tube, the convex collider
// box of each segment and the mirror that carries the whole tube as one
// non-convex collider.
#include <algorithm>
#include <span>

#include "draw/draw_controller.h"
#include "draw/mesh_draw.h"
#include "draw/stroke_section.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"

namespace {

constexpr const char* kPieceName = "Mesh";
constexpr const char* kPieceTag = "Obstacle";
constexpr const char* kPieceLayer = "DrawObject";

// Writes six indices at `at`, growing the list when they reach past its end.
template <class List>
void writeQuad(List& list, size_t at, std::array<int, 6> indices) {
  if constexpr (requires { list.resize(0); })
    if (list.size() < at + 6) list.resize(at + 6);
  for (size_t i = 0; i < 6; ++i) list[at + i] = indices[i];
}

// The indices of `list` past those `mesh` holds: the list only grows at its end.
void appendNewIndices(engine::Mesh& mesh, const std::vector<int>& list) {
  if (mesh.triangles().size() > list.size()) mesh.setTriangles(list);
  else mesh.appendTriangles(std::span(list).subspan(mesh.triangles().size()));
}

// The stroke material with both frictions 0, on the collider's own copy, so the
// drawing slides along what it lands on while the shared material keeps its values.
void useFrictionlessCopy(engine::Collider& collider, const std::shared_ptr<engine::PhysicMaterial>& base) {
  collider.setSharedMaterial(base);
  engine::PhysicMaterial& own = collider.material();
  own.dynamicFriction = 0;
  own.staticFriction = 0;
}

// A stroke piece: named, tagged and holding a fresh empty mesh, not drawn.
engine::Object* makePiece(engine::World& world, std::shared_ptr<engine::Mesh>& mesh) {
  engine::Object* piece = world.createObject(kPieceName);
  piece->tag = kPieceTag;
  mesh = std::make_shared<engine::Mesh>();
  piece->addComponent<engine::MeshFilter>()->mesh = mesh;
  return piece;
}

// Under the controller, so a box joins the controller's body; on the stroke's layer.
void placeUnder(engine::Object& piece, engine::Object& controller) {
  piece.setParent(&controller, true);
  engine::World& world = controller.world();
  const int layer = world.layers().index(kPieceLayer);
  if (layer < 0) {
    world.log().warning(std::string("the scene defines no layer \"") + kPieceLayer + "\"");
    return;
  }
  piece.setLayer(layer);
}

}  // namespace

void DrawController::onCreate() {
  // Replaces the singleton's duplicate check: the scene holds one drawing.
  meshRender = std::make_shared<engine::Mesh>();
  meshRender->name = "DrawObject";
  if (auto* filter = object().getComponent<engine::MeshFilter>()) filter->mesh = meshRender;
}

void DrawController::CreateAQuad(int a, int b, int c, int d) {
  writeQuad(trianglesRenderer, static_cast<size_t>(triangleId), {a, b, c, c, b, d});
  triangleId += 6;
}

void DrawController::CreateAQuad2(int a, int b, int c, int d) {
  writeQuad(trianglesRenderer, static_cast<size_t>(triangleId), {a, c, b, b, c, d});
  triangleId += 6;
}

void DrawController::CreateAQuad(int id, int a, int b, int c, int d) {
  writeQuad(triangles, static_cast<size_t>(id), {a, b, c, c, b, d});
}

void DrawController::CreateAQuad2(int id, int a, int b, int c, int d) {
  writeQuad(triangles, static_cast<size_t>(id), {a, c, b, b, c, d});
}

void DrawController::AddVerticesInfo(engine::Vec3 position, engine::Vec3 rotation) {
  const auto section =
      stroke_section::corners(position, stroke_section::sideVector(rotation), width / 2, depth / 2);
  verticesRenderer.insert(verticesRenderer.end(), section.begin(), section.end());
  meshRender->appendVertices(section);
}

void DrawController::CreateFirstQuad() {
  // The start cap always opens the list.
  writeQuad(trianglesRenderer, 0, {0, 1, 2, 2, 1, 3});
  triangleId += 6;
  meshRender->setTriangles(trianglesRenderer);
}

void DrawController::CreateNextQuad2() {
  const int v = static_cast<int>(verticesRenderer.size());
  CreateAQuad2(v - 8, v - 7, v - 4, v - 3);  // side along +n
  CreateAQuad2(v - 7, v - 5, v - 3, v - 1);  // face at -z
  CreateAQuad2(v - 5, v - 6, v - 1, v - 2);  // side along -n
  CreateAQuad2(v - 6, v - 8, v - 2, v - 4);  // face at +z
  appendNewIndices(*meshRender, trianglesRenderer);
  // Only the last two sections' normals change: their faces are this
  // sample's four quads and the previous sample's (the start cap when that
  // was the first), the last 48 indices.
  meshRender->recalculateNormalsOfEnd(v - 8, static_cast<size_t>(std::max(triangleId - 48, 0)));
}

void DrawController::CreateLastQuad() {
  // The end cap, wound opposite to the start cap so both face outward. It is
  // the tube's last quad, so triangleId stays where it is.
  const int v = static_cast<int>(verticesRenderer.size());
  writeQuad(trianglesRenderer, static_cast<size_t>(triangleId), {v - 4, v - 2, v - 3, v - 3, v - 2, v - 1});
  meshRender->setTriangles(trianglesRenderer);
}

void DrawController::CreateAMesh(engine::Vec3 position, engine::Vec3 lastPosition) {
  refreshMirror();
  buildBox(position, lastPosition);
}

void DrawController::refreshMirror() {
  engine::Object* mirrorObject = mirror.get();
  std::shared_ptr<engine::Mesh> mirrorMesh;
  if (!mirrorObject) {
    mirrorObject = makePiece(world(), mirrorMesh);
    mirrorObject->addComponent<engine::MeshCollider>();
    mirrorObject->addComponent<MeshDraw>();
    auto* body = mirrorObject->addComponent<engine::Rigidbody>();
    body->setKinematic(true);
    body->setDetectCollisions(true);
    body->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    mirror = mirrorObject;
  } else {
    mirrorMesh = mirrorObject->getComponent<engine::MeshFilter>()->mesh;
  }

  // The tube as it stands before this sample's faces: the mirror lags one
  // segment. The tube only grows at its end, so what it gained since the
  // last sample is appended, to the mesh and to its collider alike.
  auto* collider = mirrorObject->getComponent<engine::MeshCollider>();
  if (mirrorMesh->vertexCount() > meshRender->vertexCount() ||
      mirrorMesh->triangles().size() > meshRender->triangles().size() ||
      collider->vertices().size() != mirrorMesh->vertices().size() ||
      collider->triangles().size() != mirrorMesh->triangles().size()) {
    mirrorMesh->clear();  // the copies are not the tube's start: begin them again
    collider->setMesh({}, {});
  }
  const auto newVertices = std::span(meshRender->vertices()).subspan(static_cast<size_t>(mirrorMesh->vertexCount()));
  const auto newIndices = std::span(meshRender->triangles()).subspan(mirrorMesh->triangles().size());
  mirrorMesh->appendVertices(newVertices);
  mirrorMesh->appendTriangles(newIndices);

  useFrictionlessCopy(*collider, drawPhysicMat);
  collider->appendMesh(newVertices, newIndices);  // so it takes the new shape

  placeUnder(*mirrorObject, object());
}

void DrawController::buildBox(engine::Vec3 position, engine::Vec3 lastPosition) {
  engine::Object* box = makePiece(world(), mesh);

  const engine::Vec3 side = stroke_section::sideVector(position - lastPosition);
  const float halfWidth = widthCollider / 2;
  const float halfDepth = depth / 2;

  // Consecutive boxes share their faces exactly: the previous end becomes this start.
  const engine::Vec3 previousEnd = vertices[4];
  if (glm::dot(previousEnd, previousEnd) < 1e-10f) {
    const auto start = stroke_section::corners(lastPosition, side, halfWidth, halfDepth);
    std::copy(start.begin(), start.end(), vertices.begin());
  } else {
    std::copy(vertices.begin() + 4, vertices.end(), vertices.begin());
  }
  const auto end = stroke_section::corners(position, side, halfWidth, halfDepth);
  std::copy(end.begin(), end.end(), vertices.begin() + 4);

  CreateAQuad(0, 0, 1, 2, 3);    // start cap
  CreateAQuad2(6, 4, 5, 6, 7);   // end cap
  CreateAQuad2(12, 0, 1, 4, 5);  // side along +n
  CreateAQuad2(18, 1, 3, 5, 7);  // face at -z
  CreateAQuad2(24, 3, 2, 7, 6);  // side along -n
  CreateAQuad2(30, 2, 0, 6, 4);  // face at +z
  mesh->setVertices({vertices.begin(), vertices.end()});
  mesh->setTriangles({triangles.begin(), triangles.end()});
  // The engine's meshes need no separate optimisation pass; normals are all that is left.
  mesh->recalculateNormals();

  auto* collider = box->addComponent<engine::MeshCollider>();
  collider->setMesh(mesh->vertices(), mesh->triangles());
  collider->setConvex(true);
  useFrictionlessCopy(*collider, drawPhysicMat);

  placeUnder(*box, object());
  box->addComponent<MeshDraw>();
}
