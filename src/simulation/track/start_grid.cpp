/*
 * Turns authored slots into world placements: the anchor object is projected onto the spline, the
 * slot's offsets are applied there, and the road's own axes give position and heading. Grid and
 * parking lookups both go through CalculateWorldPosition, which throws without a track root.
 * Reserving a parking spot marks it taken before its placement is worked out.
 */
#include "simulation/track/start_grid.h"

namespace dravik {

SlotPlacement CalculateWorldPosition(const Object& anchor, TrackSlot slot, float angle) {
  auto root = TrackRoot::Instance();
  if (!root) throw InvalidStateException("track slots need a track root");
  float t = root->Shape().SlowGetNearestPointOnSpline(anchor.Position(), 100) + 2 * slot.vertical;
  // With a half width of 6 m, a horizontal of -0.5 gives -3 m, left of the centre line.
  SplineReadout r = root->Read(t);
  SlotPlacement p;
  p.lanePosition = r.halfWidth * slot.horizontal;
  p.position = r.point + r.right * p.lanePosition;
  p.forward = angle != 0 ? AngleAxis(angle, axis::UP) * r.direction : r.direction;
  return p;
}

SlotPlacement StartingGridConfig::GetStartingPosition(int index) const {
  TrackSlot slot = index >= 1 && index <= PositionCount() ? positions[static_cast<size_t>(index - 1)] : TrackSlot{};
  return CalculateWorldPosition(Owner(), slot);
}

SlotPlacement ParkingConfig::Placement(const ParkingSpot& spot) const {
  return CalculateWorldPosition(Owner(), {spot.vertical, spot.horizontal}, spot.angle);
}

std::optional<ParkingConfig::ParkingValues> ParkingConfig::ReserveSpot(bool shortTracks) {
  if (shortTracks) return std::nullopt;
  for (auto& spot : positions) {
    if (spot.reserved) continue;
    spot.reserved = true;
    SlotPlacement p = Placement(spot);
    // The approach point lies back along the spot's turned heading, not along the track.
    return ParkingValues{p.position, LookRotation(p.forward, axis::UP), p.position - APPROACH_OFFSET * p.forward};
  }
  return std::nullopt;
}

std::shared_ptr<dravik::ParkingSpot> ParkingConfig::ReserveCarSpot(bool shortTracks) {
  auto values = ReserveSpot(shortTracks);
  if (!values) return nullptr;
  auto spot = std::make_shared<dravik::ParkingSpot>();
  spot->position = values->position;
  spot->rotation = values->rotation;
  spot->approach = values->approach;
  return spot;
}

}  // namespace dravik
