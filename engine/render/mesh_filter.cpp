/*
 * Turns built-in mesh names into meshes when fields are read, and back into names when they are
 * written. Both components go through primitiveField(), which branches on the direction.
 */
#include "engine/render/mesh_filter.h"

#include "engine/render/primitives.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void FieldCodec<PrimitiveName>::read(const Json& j, PrimitiveName& v, Fields& f, const std::string& p) {
  std::string name;
  FieldCodec<std::string>::read(j, name, f, p);
  if (!isPrimitive(name)) fieldError(p, "unknown primitive '" + name + "' (Cube, Sphere, Capsule, Cylinder, Plane, Quad)");
  v.value = name;
}

void primitiveField(Fields& f, std::shared_ptr<Mesh>& mesh, PrimitiveName& primitive) {
  if (!f.reading()) {
    // Written only while the names still match: primitive "Cube" with a mesh since replaced by one
    // named "Rock" writes nothing.
    if (!primitive.value.empty() && mesh && mesh->name == primitive.value) f("primitive", primitive);
    return;
  }
  PrimitiveName read;
  f("primitive", read);
  // With no name read, mesh and primitive keep what they had.
  if (read.value.empty()) return;
  mesh = makePrimitive(read.value);
  primitive = read;
}

bool MeshFilter::setPrimitive(const std::string& name) {
  // Held apart until known to be non-null, so an unknown name changes neither member.
  auto made = makePrimitive(name);
  if (!made) return false;
  mesh = std::move(made);
  primitive_.value = name;
  return true;
}

void MeshFilter::fields(Fields& f) { primitiveField(f, mesh, primitive_); }

void SkinnedMeshRenderer::fields(Fields& f) {
  Renderer::fields(f);
  PrimitiveName primitive{sharedMesh ? sharedMesh->name : std::string()};
  primitiveField(f, sharedMesh, primitive);
}

DRAWGUARD_COMPONENT(MeshFilter)
DRAWGUARD_COMPONENT(SkinnedMeshRenderer)

}  // namespace engine
