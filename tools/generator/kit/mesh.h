// Low-poly meshes for the sample content, built in the engine's space: left-handed, y up, +z forward,
// metres, clockwise front faces. Faces are flat-shaded, each with its own colour.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/color.h"

namespace dravik::kit {

struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<Color> colors;
  // Texture coordinates, one a vertex, or empty for a mesh coloured by its faces alone; a mesh that has
  // them gives (0, 0) to the faces added without.
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;

  // Clockwise seen from the front; the normal is (b - a) x (c - a).
  void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Color color);
  // a, b, c, d clockwise seen from the front.
  void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color);
  // The same with a texture coordinate at each corner.
  void AddQuadUv(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color, const std::array<glm::vec2, 4>& uv);
  // The same, wound so that the face's normal points along `outward`.
  void AddTriangleFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, Color color, glm::vec3 outward);
  void AddQuadFacing(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color, glm::vec3 outward);
  // Appends another mesh moved by a transform.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1));
  glm::vec3 Min() const;
  glm::vec3 Max() const;
};

// A small deterministic random source, so that the same seed always builds the same content.
class KitRandom {
 public:
  explicit KitRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next();
  float Range(float lo, float hi);  // [lo, hi)

 private:
  uint64_t state;
};

Mesh Box(glm::vec3 size, Color color);
// A box whose every face carries the whole texture, (0, 0) at its lower left seen from outside.
Mesh TexturedBox(glm::vec3 size, Color color);
// A box with its edges cut at `radius`, in `steps` facets per rounded edge.
Mesh RoundedBox(glm::vec3 size, float radius, int steps, Color color);
// Along the x axis (a wheel's axle), centred on the origin.
Mesh Cylinder(float radius, float width, int sides, Color side, Color cap);
// A tyre with `treads` blocks standing out by `depth`, on a rim; axle along x.
Mesh Wheel(float radius, float width, int treads, float depth, Color tyre, Color rim);
// The triangles of a unit octahedron subdivided `level` times, pushed out onto the unit sphere.
std::vector<std::array<glm::vec3, 3>> SphereFaces(int level);
// A lumpy icosphere-like rock of about the given radius.
Mesh Rock(float radius, uint64_t seed, Color color, int level = 2);
// A trunk with stacked cones of foliage.
Mesh Tree(float height, uint64_t seed, Color trunk, Color leaves);
// A square heightfield of size x size metres in cells x cells quads, heights from smooth noise.
Mesh Terrain(float size, int cells, float height, uint64_t seed, Color low, Color high);

// The colour scaled by f, each channel at most 1.
Color Shade(Color c, float f);
// Smooth value noise in 0..1, repeatable for a seed.
float ValueNoise(float x, float y, uint64_t seed);

}  // namespace dravik::kit
