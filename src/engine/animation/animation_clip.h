// A clip: keyframed curves over time that drive the transforms, active flags and registered float
// properties of an animator's object and its children (by name path, "" for the object itself), and
// named events at clip times.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"

namespace dravik {

enum class Channel {
  PositionX,
  PositionY,
  PositionZ,  // local position, metres (or canvas units)
  RotationX,
  RotationY,
  RotationZ,  // local Euler angles, degrees
  ScaleX,
  ScaleY,
  ScaleZ,
  Active,    // on above 0.5, stepped
  Property,  // a registered property (see animated_property.h)
};

struct ClipTrack {
  std::string path;
  Channel channel;
  std::string type;  // Property only
  std::string property;
  Curve curve;
};

struct ClipEvent {
  float time;
  std::string name;
};

class AnimationClip {
 public:
  // A length of 0 means the time of the last key or event.
  explicit AnimationClip(std::string name, float length = 0) : name(std::move(name)), length(length) {}

  AnimationClip& Track(std::string path, Channel channel, Curve curve);
  // Straight moves of all three axes from t0 to t1.
  AnimationClip& Position(const std::string& path, Vec3 from, Vec3 to, float t0, float t1);
  AnimationClip& Rotation(const std::string& path, Vec3 fromDegrees, Vec3 toDegrees, float t0, float t1);
  AnimationClip& Scale(const std::string& path, Vec3 from, Vec3 to, float t0, float t1);
  // Active flag keys: {time, on}.
  AnimationClip& Active(std::string path, const std::vector<std::pair<float, bool>>& keys);
  AnimationClip& Property(std::string path, std::string type, std::string property, Curve curve);
  AnimationClip& AddEvent(float time, std::string eventName);

  const std::string& Name() const { return name; }
  float Length() const;
  const std::vector<ClipTrack>& Tracks() const { return tracks; }
  const std::vector<ClipEvent>& Events() const { return events; }  // sorted by time

 private:
  std::string name;
  float length;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;
};

}  // namespace dravik
