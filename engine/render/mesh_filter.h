#pragma once
// Holds the mesh its object's renderer draws (and a mesh collider may use).
// In a scene file "primitive" ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad") builds that built-in mesh on load. Only built-ins are
// data: a copy of an object whose mesh was made by code gets no mesh.
#include <memory>
#include <string>

#include "engine/assets/fields.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// The name of a built-in mesh as a field; reading rejects unknown names.
struct PrimitiveName {
  std::string value;
};

template <>
struct FieldCodec<PrimitiveName> {
  static void read(const Json& j, PrimitiveName& v, Fields& f, const std::string& p);
  static void write(Json& j, const PrimitiveName& v, Fields&) { j = v.value; }
};

// Reads "primitive" into `mesh`; writes it while `mesh` is still that built-in.
void primitiveField(Fields& f, std::shared_ptr<Mesh>& mesh, PrimitiveName& primitive);

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  // The built-in the mesh was made from; empty for a mesh made by code.
  const std::string& primitive() const { return primitive_.value; }
  // False (mesh unchanged) for an unknown name.
  bool setPrimitive(const std::string& name);

  // Out of line on purpose: it anchors the type's vtable in mesh_filter.cpp,
  // so any code naming MeshFilter also links its scene-file registration.
  void fields(Fields& f) override;

 private:
  PrimitiveName primitive_;
};

}  // namespace engine
