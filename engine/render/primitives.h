#pragma once
// Small built-in meshes, sized like the usual engine primitives and centred on
// the origin, every face turned outward:
//   Cube      1 x 1 x 1, hard edges (24 vertices, 12 triangles)
//   Sphere    diameter 1
//   Capsule   height 2, radius 0.5, along y
//   Cylinder  height 2, radius 0.5, along y, hard-edged caps
//   Plane     10 x 10 in x-z, facing +y
//   Quad      1 x 1 in x-y, facing -z (towards a camera looking along +z)
#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

std::shared_ptr<Mesh> makeCube();
std::shared_ptr<Mesh> makeSphere(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> makeCapsule(int segments = 24, int ringsPerCap = 8);
std::shared_ptr<Mesh> makeCylinder(int segments = 24);
std::shared_ptr<Mesh> makePlane(int cells = 10);
std::shared_ptr<Mesh> makeQuad();

// By name ("Cube", "Sphere", ...); null for an unknown name.
std::shared_ptr<Mesh> makePrimitive(std::string_view name);
// Whether makePrimitive knows the name.
bool isPrimitive(std::string_view name);

}  // namespace engine
