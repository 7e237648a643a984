// A spline in the scene: the Spline maths placed by its object's transform, with its look-up table
// built in time slices while the scene loads. TrackSpline is the race track's centre line and carries
// the track channels; road colliders and terrain have splines of their own.
#pragma once

#include <string_view>

#include "simulation/track/spline.h"
#include "toolbox/core/async_awake.h"

namespace dravik {

class SplineObject : public AsyncAwakeBehavior {
 public:
  // The spline placed by the object's current transform.
  const Spline& Shape() const;
  // The spline for editing; lengths and the table are the caller's to refresh.
  Spline& Edit();

  // The look-up table is complete (it stays empty while the slices run).
  bool IsPrepared() const { return Shape().HasApproxPoints(); }
  // Builds the whole table now (authoring and tests).
  void PrepareNow();

  bool AsyncAwake() override;

 protected:
  // The spline without placing it (before the component is attached).
  Spline& RawShape() { return spline; }

 private:
  void Sync() const;
  mutable Spline spline;
  mutable uint64_t seenVersion = ~uint64_t{0};
};

// The track's centre line. A new one has one segment and the track channels.
class TrackSpline : public SplineObject {
 public:
  static constexpr std::string_view CHANNEL_TILT = "Tilt";                    // bank angle, degrees
  static constexpr std::string_view CHANNEL_WIDTH = "Width";                  // full width, metres
  static constexpr std::string_view CHANNEL_SOFT_TERRAIN = "SoftTerrain";     // authoring
  static constexpr std::string_view CHANNEL_BERM_TEXTURE = "BermTexture";     // authoring
  static constexpr std::string_view CHANNEL_OPACITY = "Opacity";              // authoring
  static constexpr std::string_view CHANNEL_HARD_LIMIT_LEFT = "HardLimitLeft";    // authoring
  static constexpr std::string_view CHANNEL_HARD_LIMIT_RIGHT = "HardLimitRight";  // authoring

  TrackSpline();

  // Gives a spline the track channels, each with one value per key.
  static void AddTrackChannels(Spline& spline, float width = 1);

  float GetTilt(float t) const { return Shape().ChannelValue(CHANNEL_TILT, t); }
  float GetWidth(float t) const { return Shape().ChannelValue(CHANNEL_WIDTH, t); }
  float GetOpacity(float t) const { return Shape().ChannelValue(CHANNEL_OPACITY, t); }
};

// A spline that shapes the ground (the line a terrain was raised along). Authoring data that the race
// does not read; its table is prepared at load like every spline's.
class TerrainSpline : public SplineObject {};

}  // namespace dravik
