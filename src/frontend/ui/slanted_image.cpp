/*
 * Moves each vertex in proportion to its distance from the pivot, with the tangent of the angle as
 * the slope.
 */
#include "frontend/ui/slanted_image.h"

#include <cmath>

namespace dravik {
namespace {
constexpr float NEAR_ZERO = 1e-4f;

float Tan(float degrees) { return std::abs(degrees) < NEAR_ZERO ? 0.0f : std::tan(degrees * 3.14159265358979f / 180.0f); }
}  // namespace

float SlantedImage::GetSkewX(float height) const { return Tan(skewXAngle) * height; }

void SlantedImage::ModifyMesh(ui::UiMesh& mesh, const ui::Rectangle& rect) {
  float w = rect.Size().x;
  float h = rect.Size().y;
  float x0 = rect.min.x;
  float y0 = rect.min.y;
  // A side near zero gives no shear, which keeps the divisions below from dividing by zero.
  float tx = h < NEAR_ZERO ? 0.0f : Tan(skewXAngle);
  float ty = w < NEAR_ZERO ? 0.0f : Tan(skewYAngle);
  if (tx == 0 && ty == 0) return;
  for (auto& v : mesh.vertices) {
    Vec2 p = v.position;  // both shears read the position before either
    // With a slope of 0.2, height 100 and pivot 0.5, the top edge moves +10 and the bottom -10: 20
    // in all, as GetSkewX(100) gives.
    if (tx != 0) v.position.x += tx * h * ((p.y - y0 - skewPivot.y * h) / h);
    if (ty != 0) v.position.y += ty * w * ((p.x - x0 - skewPivot.x * w) / w);
  }
}

}  // namespace dravik
