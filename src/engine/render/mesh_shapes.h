// Generated meshes: boxes, spheres, planes and cylinders, with normals and texture coordinates,
// front faces clockwise seen from outside. The content generator builds on these too.
#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace dravik::shapes {

// A box centred on the origin.
std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1));
// A UV sphere centred on the origin.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A flat grid on the xz plane facing +y, centred on the origin.
std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(10), int cellsX = 1, int cellsZ = 1);
// A capped cylinder along y, centred on the origin.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 24);

}  // namespace dravik::shapes
