/*
 * Adds tubes, tapered prisms and lamps on top of the mesh helpers. Each function works out corners
 * and a rough outward direction and leaves winding, normals and the dropping of empty triangles to
 * the facing calls of Mesh. Lamp instead reuses Cylinder and turns it through Append.
 */
#include "tools/generator/kit/solids.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace dravik::kit {
namespace {
constexpr float TAU = 6.28318530718f;
}

Mesh Tube(glm::vec3 a, glm::vec3 b, float radius, int sides, Color color) {
  Mesh m;
  glm::vec3 axis = b - a;
  float length = glm::length(axis);
  // Ends this close give no direction to normalise, so the mesh stays empty.
  if (length < 1e-5f) return m;
  axis /= length;
  // Each end moves out by 0.7 of the radius: 0.07 for a radius of 0.1.
  a -= axis * radius * 0.7f;
  b += axis * radius * 0.7f;
  // The helper must not run along the axis, or the cross product would vanish; steep tubes
  // therefore use x.
  glm::vec3 side = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::vec3 u = glm::normalize(glm::cross(axis, side)), v = glm::cross(axis, u);
  for (int i = 0; i < sides; ++i) {
    // The half step turns flats rather than edges towards u and v when there are four sides.
    float a0 = TAU * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    float a1 = TAU * (static_cast<float>(i) + 1.5f) / static_cast<float>(sides);
    glm::vec3 d0 = (u * std::cos(a0) + v * std::sin(a0)) * radius, d1 = (u * std::cos(a1) + v * std::sin(a1)) * radius;
    m.AddQuadFacing(a + d0, a + d1, b + d1, b + d0, color, d0 + d1);
    m.AddTriangleFacing(a, a + d0, a + d1, Shade(color, 0.9f), -axis);
    m.AddTriangleFacing(b, b + d1, b + d0, Shade(color, 0.9f), axis);
  }
  return m;
}

Mesh Prism(std::span<const glm::vec2> profile, float halfWidth, float taper, float bevel, Color color) {
  Mesh m;
  size_t n = profile.size();
  if (n < 3) return m;
  glm::vec2 centre(0);
  float lo = 1e30f, hi = -1e30f;
  for (auto p : profile) {
    centre += p / static_cast<float>(n);
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  float span = std::max(hi - lo, 1e-4f);
  // Half width at a height: the top is narrower by the taper.
  auto half = [&](float y) { return halfWidth * (1 - taper * (y - lo) / span); };
  bevel = std::min(bevel, halfWidth * 0.5f);
  // The cap outline: the profile drawn in towards the centre by the bevel.
  std::vector<glm::vec2> inner(n);
  for (size_t i = 0; i < n; ++i) {
    glm::vec2 d = profile[i] - centre;
    float len = glm::length(d);
    // Points near the centre move to 0.3 of their distance instead, so they cannot cross it. With
    // a bevel of 0.1, a point 1.0 away goes to 0.9 and one 0.12 away to 0.036.
    inner[i] = len > bevel * 1.5f ? profile[i] - d / len * bevel : centre + d * 0.3f;
  }
  // The profile's x becomes z, and s picks the side. The band uses the full outline at a reduced
  // width, the cap the inner outline at full width; the bevel joins the two.
  auto at = [&](glm::vec2 p, float s, float inset) { return glm::vec3(s * (half(p.y) - inset), p.y, p.x); };
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    glm::vec2 e = profile[j] - profile[i];
    glm::vec2 normal2 = glm::normalize(glm::vec2(e.y, -e.x));
    // Flipped when it points at the centre, so the profile may run either way round.
    if (glm::dot(normal2, (profile[i] + profile[j]) * 0.5f - centre) < 0) normal2 = -normal2;
    glm::vec3 out(0, normal2.y, normal2.x);
    // Faces looking up get 1.02 and those looking down 0.82.
    float shade = 0.92f + 0.1f * normal2.y;
    // The band across the width.
    m.AddQuadFacing(at(profile[i], -1, bevel), at(profile[j], -1, bevel), at(profile[j], 1, bevel),
                    at(profile[i], 1, bevel), Shade(color, shade), out);
    for (float s : {-1.0f, 1.0f}) {
      // The bevel between the band and the cap.
      glm::vec3 bevelOut = glm::normalize(out + glm::vec3(s, 0, 0));
      m.AddQuadFacing(at(profile[i], s, bevel), at(profile[j], s, bevel), at(inner[j], s, 0), at(inner[i], s, 0),
                      Shade(color, shade * 0.96f), bevelOut);
      // The cap is a fan around this point, which is why the profile must be star-shaped about it.
      glm::vec3 capMid(s * half(centre.y), centre.y, centre.x);
      m.AddTriangleFacing(capMid, at(inner[i], s, 0), at(inner[j], s, 0), Shade(color, 0.86f), glm::vec3(s, 0, 0));
    }
  }
  return m;
}

Mesh Lamp(float radius, float depth, glm::vec3 forward, Color color) {
  Mesh lamp = Cylinder(radius, depth, 8, Shade(color, 0.8f), color);
  // The cylinder lies along x; turn it to face along z, its face at the origin.
  float sign = forward.z >= 0 ? 1.0f : -1.0f;
  glm::mat4 t = glm::translate(glm::mat4(1), glm::vec3(0, 0, -sign * depth / 2)) *
                glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0));
  Mesh m;
  m.Append(lamp, t);
  return m;
}

}  // namespace dravik::kit
