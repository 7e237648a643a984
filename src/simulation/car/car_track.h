// What a car reads of the track it drives on: the centre-line spline with its approximation points
// (0.5 m apart), the width and lane range, the kill plane, and the features laid along the spline.
// The track model implements it; tests and the bench use small tracks of their own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace dravik {

class CarTrack {
 public:
  // The track read at one spline parameter (0 at the start, 1 at the end).
  struct Reading {
    float t = 0;
    Vec3 point{0};
    Vec3 direction{0, 0, 1};
    Vec3 right{1, 0, 0};  // up × direction
    Vec3 normal{0, 1, 0};
    float halfWidth = 6;
  };

  struct Feature {
    enum class Kind { Corner, Boost, Unsafe, Downhill, Goal, Checkpoint };
    Kind kind = Kind::Corner;
    float splineStart = 0, splineEnd = 0;  // parameters; active where start < t <= end
    float featureLength = 0;               // metres
    int direction = 0;                     // corners: Left +1, Right −1, the way the road turns
    bool autoTrigger = false;              // corners drift and boosts fire by themselves
    int boostId = -1;
    bool performFlip = false;
    bool lethal = false;                 // unsafe sections
    float respawnPointOnSpline = 0;      // unsafe sections
    bool isTarget = false;               // goals
  };

  virtual ~CarTrack() = default;

  virtual Reading Read(float t) const = 0;
  virtual float Length() const = 0;  // metres
  virtual int ApproxCount() const = 0;
  virtual float ApproxParameter(int index) const = 0;
  // Walks forward from an index to the point nearest to the position by horizontal distance; never back.
  virtual int NearestApproxIndex(int fromIndex, Vec3 position) const = 0;
  // The index nearest to a parameter.
  virtual int ClosestApproxIndex(float t) const = 0;
  // The parameter nearest to the position, by a precise search.
  virtual float NearestParameter(Vec3 position) const = 0;
  // Metres of curvature radius; infinite on straights (and where the curve has no defined radius).
  virtual float CurvatureRadius(float t) const = 0;
  virtual bool IsBelowKillPlane(Vec3 position) const = 0;
  // How far lanes may reach beyond the half width.
  virtual float LaneRange() const = 0;
  // Features in their authored order.
  virtual std::span<const Feature> Features() const = 0;

  // The parameter of the point metres ahead of an index (1 past the end).
  float FutureApproxParameter(int index, float metres) const {
    int i = index + static_cast<int>(2 * metres);
    return i >= ApproxCount() ? 1.0f : ApproxParameter(i);
  }

  // What the local player's car hands every feature of the track each step while it races.
  struct PlayerStep {
    float splinePosition = 0;
    float relativeHorizontalPosition = 0;  // -1 left edge .. 1 right edge
    bool airborne = false;
    bool drifting = false;
    std::string_view playerId;
  };
  virtual void UpdateFeatures(const PlayerStep& /*step*/) const {}

  // Feature notifications, keyed by the feature's index in Features().
  // The feature may be driven again by this racer.
  virtual void ResetFeature(int /*index*/, std::string_view /*playerId*/, bool /*localPlayer*/) const {}
  // The local player's car took this boost pad: the pad flashes.
  virtual void OnBoostTaken(int /*index*/) const {}
  // A new lap: the track's triggers may be collected again by this car, at this spline position.
  virtual void ResetTriggers(int /*logicId*/, float /*relativeSplinePosition*/) const {}
  // Corners: the local player's drift through it succeeded (its edge runs the other way from then on).
  virtual void OnCornerDriftSuccess(int /*index*/) const {}
  virtual bool CornerDriftSucceeded(int /*index*/) const { return false; }
  // A drift swiped against the corner: true when the corner takes it (it flashes red), false while
  // it is still cooling down from the last one.
  virtual bool OnCornerWrongDirection(int /*index*/) const { return true; }
  // A downhill zone's landing reward for this racer at p, nominally 0..1.
  virtual std::optional<float> LandingGain(int /*index*/, float /*p*/, const std::string& /*playerId*/) const {
    return std::nullopt;
  }
};

}  // namespace dravik
