#include "simulation/authoring/road_collider.h"

#include "engine/physics/collider.h"
#include "simulation/authoring/spline_editing.h"
#include "toolbox/core/layers.h"

namespace dravik {

ParametricRoadCollider::ParametricRoadCollider() {
  Spline& s = RawShape();
  float l = INITIAL_LENGTH;
  s.SetPoints({{0, 0, 0}, {l / 3, 0, 0}, {2 * l / 3, 0, 0}, {l, 0, 0}},
              {ControlPointMode::Mirrored, ControlPointMode::Mirrored});
  using B = SplineChannel::Blend;
  s.Channels() = {{std::string(TrackSpline::CHANNEL_TILT), B::Cubic, {0, 0}, -90, 90},
                  {std::string(TrackSpline::CHANNEL_WIDTH), B::Cubic, {1, 1}, 0.3f, 3}};
}

bool ParametricRoadCollider::Tessellate() {
  Spline& s = Edit();
  s.RecalculateSplineDistance();
  MeshShape strip = TessellateRoad(s);
  // The collider lives under the spline's object, so its vertices go into that object's space.
  for (Vec3& v : strip.vertices) v = s.InverseTransformPoint(v);
  Owner().DestroyChildren();
  colliderRoot = {};
  if (strip.indices.empty()) return false;
  colliderRoot = Object::Create("MeshCollider", OwnerRef());
  if (int road = Layers::NameToLayer("Road"); road >= 0) colliderRoot->SetLayer(road);
  colliderRoot->Add<MeshCollider>()->SetMesh(std::move(strip));
  return true;
}

}  // namespace dravik
