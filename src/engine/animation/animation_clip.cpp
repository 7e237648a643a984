/*
 * Builds a clip step by step: each call appends tracks or an event and returns the clip, so calls
 * can be chained. The vector helpers split a move into one linear curve per axis, and events are
 * kept in time order, which Animator relies on when it fires them.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace dravik {

AnimationClip& AnimationClip::Track(std::string path, Channel channel, Curve curve) {
  tracks.push_back({std::move(path), channel, {}, {}, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::Position(const std::string& path, Vec3 from, Vec3 to, float t0, float t1) {
  // Adding i to the first channel relies on X, Y and Z standing next to each other in Channel;
  // Rotation and Scale do the same.
  for (int i = 0; i < 3; ++i)
    Track(path, static_cast<Channel>(static_cast<int>(Channel::PositionX) + i), Curve::Linear(t0, from[i], t1, to[i]));
  return *this;
}

AnimationClip& AnimationClip::Rotation(const std::string& path, Vec3 fromDegrees, Vec3 toDegrees, float t0, float t1) {
  for (int i = 0; i < 3; ++i)
    Track(path, static_cast<Channel>(static_cast<int>(Channel::RotationX) + i),
          Curve::Linear(t0, fromDegrees[i], t1, toDegrees[i]));
  return *this;
}

AnimationClip& AnimationClip::Scale(const std::string& path, Vec3 from, Vec3 to, float t0, float t1) {
  for (int i = 0; i < 3; ++i)
    Track(path, static_cast<Channel>(static_cast<int>(Channel::ScaleX) + i), Curve::Linear(t0, from[i], t1, to[i]));
  return *this;
}

AnimationClip& AnimationClip::Active(std::string path, const std::vector<std::pair<float, bool>>& keys) {
  Curve curve;
  for (auto [time, on] : keys) curve.AddKey({time, on ? 1.0f : 0.0f, 0, 0});
  return Track(std::move(path), Channel::Active, std::move(curve));
}

AnimationClip& AnimationClip::Property(std::string path, std::string type, std::string property, Curve curve) {
  tracks.push_back({std::move(path), Channel::Property, std::move(type), std::move(property), std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName) {
  ClipEvent e{std::max(0.0f, time), std::move(eventName)};
  // upper_bound puts a new event after those of equal time, so events at the same moment fire in
  // the order they were added.
  events.insert(
      std::upper_bound(events.begin(), events.end(), e.time, [](float t, const ClipEvent& x) { return t < x.time; }),
      std::move(e));
  return *this;
}

float AnimationClip::Length() const {
  // A given length wins even when keys or events lie beyond it.
  if (length > 0) return length;
  float end = 0;
  for (auto& t : tracks) end = std::max(end, t.curve.EndTime());
  for (auto& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace dravik
