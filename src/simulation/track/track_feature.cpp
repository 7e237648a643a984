#include "simulation/track/track_feature.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "simulation/track/track_root.h"

namespace dravik {

namespace {
Color LerpColor(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// The feature root is found through the live track root, so nothing about it outlives the scene.
Ref<Object> TrackFeature::RootObject() {
  auto root = TrackRoot::Instance();
  return root ? root->FeatureRoot() : Ref<Object>();
}

std::vector<Ref<TrackFeature>> TrackFeature::FindFeaturesOfType(Type type) {
  std::vector<Ref<TrackFeature>> out;
  for (auto& f : FindFeaturesOfType<TrackFeature>())
    if (f->FeatureType() == type) out.push_back(f);
  return out;
}

float TrackFeature::FixedStep() const { return Time::FixedDelta(); }

void TrackFeature::Start() {
  baseAlpha = SmoothFloat(0.5f, 0);
  EnableRenderers(false);
}

void TrackFeature::Initialize() {
  if (auto root = TrackRoot::Instance()) splineIndex = root->Shape().FindClosestApproxIndex(splineStart);
}

void TrackFeature::UpdateFeaturePacket(const UpdatePacket& packet) {
  if (passed) return;
  float p = packet.splinePosition;
  if (p < splineStart && splineStart - p < 0.03f) {
    SetAlpha(baseAlpha.Update(1, 0.5f, FixedStep()));
    EnableRenderers(true);
  }
  if (p >= splineStart && p > splineEnd && p - splineEnd > 0.01f) {
    EnableRenderers(false);
    passed = true;
  }
  UpdateFeature(packet);
}

void TrackFeature::SetAlpha(float value) {
  alpha = Clamp01(value) * targetAlpha;
  baseColor.a = alpha;
}

void TrackFeature::ResetFeature(std::string_view, bool) { passed = false; }

// Boost pad.

void TrackBoost::Start() {
  TrackFeature::Start();
}

void TrackBoost::Update() {
  offset -= Time::Delta();
  if (triggeredTimestamp > 0) {
    triggered = true;
    float e = static_cast<float>(Time::Now() - triggeredTimestamp);
    // Alpha 6 for the first eighth of a second is the authored flash.
    baseColor = {1, 1, 1, e <= 0.125f ? 6.0f : e};
    outlineAlpha = e * 10;
    if (e * 4 >= 1) triggeredTimestamp = 0;
  }
}

void TrackBoost::OnTriggered() { triggeredTimestamp = Time::Now(); }

void TrackBoost::ResetFeature(std::string_view playerId, bool localPlayer) {
  TrackFeature::ResetFeature(playerId, localPlayer);
  if (!localPlayer) return;
  triggered = false;
  triggeredTimestamp = 0;
  baseColor = {1, 1, 1, alpha};
  outlineAlpha = 0;
}

// Corner.

TrackCorner::Direction TrackCorner::GetDirection() const {
  if (!invertedDrift) return direction;
  return static_cast<Direction>(-static_cast<int>(direction));
}

bool TrackCorner::OnWrongDirection() {
  double now = Time::Now();
  if (now - wrongDirectionTimestamp < DRIFT_FAIL_COOLDOWN) return false;
  wrongDirectionTimestamp = now;
  return true;
}

void TrackCorner::OnDriftFailed(int logicId) {
  if (std::find(failedDrifts.begin(), failedDrifts.end(), logicId) == failedDrifts.end()) failedDrifts.push_back(logicId);
}

bool TrackCorner::CanStartDrift(int logicId) const {
  return std::find(failedDrifts.begin(), failedDrifts.end(), logicId) == failedDrifts.end();
}

float TrackCorner::GetTrackOffsetTarget(float t) const {
  float span = splineEnd - splineStart;
  float f = span != 0 ? Clamp01((t - splineStart) / span) : 0;
  return useCurve ? lineCurve.Evaluate(f) : lineStart + f * (lineEnd - lineStart);
}

void TrackCorner::Initialize() {
  TrackFeature::Initialize();
  if (auto root = TrackRoot::Instance()) {
    const Spline& s = root->Shape();
    featureLength = s.GetApproxDistance(s.FindClosestApproxIndex(splineStart), s.FindClosestApproxIndex(splineEnd));
  }
}

void TrackCorner::UpdateFeature(const UpdatePacket& packet) {
  float p = packet.splinePosition;
  double now = Time::Now();
  Color c = TrackProperties::CornerIdleColor();
  if (p >= splineStart && p <= splineEnd) {
    if (!cornerEnterTimestamp) cornerEnterTimestamp = now;
    if (packet.drifting)
      c = TrackProperties::CornerDriftColor();
    else
      c = LerpColor(c, TrackProperties::CornerNoDriftColor(), static_cast<float>((now - *cornerEnterTimestamp) / NO_DRIFT_LERP_DURATION));
  } else {
    cornerEnterTimestamp.reset();
  }
  float a = baseAlpha.Value();
  float e = static_cast<float>(now - wrongDirectionTimestamp);
  if (e < DRIFT_FAIL_FLASH_DURATION) {
    float k = Clamp01(std::sin(2 * PI * e));
    c = LerpColor(c, {1, 0, 0, c.a}, k);
    a = a + (1 - a) * k;
  }
  color = {c.r, c.g, c.b, a};
}

void TrackCorner::ResetFeature(std::string_view playerId, bool localPlayer) {
  TrackFeature::ResetFeature(playerId, localPlayer);
  driftSuccess = false;
  color = TrackProperties::CornerIdleColor();
}

// Downhill.

const Curve& TrackDownhill::LandingCurve() {
  static const Curve curve{{0, 0, 0, 0}, {0.85f, 1, 0, 0}, {1, 0, 0, 0}};
  return curve;
}

float TrackDownhill::GetLandingGain(float t) const {
  float span = splineEnd - splineStart;
  return LandingCurve().Evaluate(span != 0 ? Clamp01((t - splineStart) / span) : 0);
}

std::optional<float> TrackDownhill::GetPlayerLandingGain(float t, std::string_view playerId) {
  for (auto& id : boostedPlayers)
    if (id == playerId) return std::nullopt;
  boostedPlayers.emplace_back(playerId);
  return GetLandingGain(t);
}

void TrackDownhill::Start() {
  smoothAlpha = SmoothFloat(0.2f, 0);
  boostedPlayers.clear();
  TrackFeature::Start();
}

void TrackDownhill::Initialize() {
  TrackFeature::Initialize();
  if (auto root = TrackRoot::Instance()) {
    const Spline& s = root->Shape();
    tiling = s.GetApproxDistance(s.FindClosestApproxIndex(splineStart), s.FindClosestApproxIndex(splineEnd)) / TILING_SCALE;
  }
}

void TrackDownhill::UpdateFeature(const UpdatePacket& packet) {
  float p = packet.splinePosition;
  bool near = packet.airborne && p < splineEnd && splineStart - p < 0.1f;
  float target = near || landingTimer ? MAX_ALPHA : 0;
  if (smoothAlpha.Value() > 0.01f) offset -= 2 * Time::Delta();
  smoothAlpha.Update(target, 1.0f / 45.0f);
  EnableRenderers(smoothAlpha.Value() > 0 || (landingTimer && *landingTimer > -0.1f));
  bool activate = false;
  for (auto& id : boostedPlayers)
    if (id == packet.playerId) activate = true;
  if (activate) {
    if (!landingTimer) landingTimer = 0.5f;
    *landingTimer -= Time::Delta();
    lineColor = {1, 1, 1, 0};
  } else {
    lineColor = {1, 235 / 255.0f, 4 / 255.0f, smoothAlpha.Value()};
  }
}

void TrackDownhill::ResetFeature(std::string_view playerId, bool localPlayer) {
  TrackFeature::ResetFeature(playerId, localPlayer);
  landingTimer.reset();
  smoothAlpha.ForceValue(0.2f);
  std::erase_if(boostedPlayers, [&](const std::string& id) { return id == playerId; });
}

// Mud pit.

// Mud pits show from the start: no fade-in.
void TrackMudpit::Start() {}

bool TrackMudpit::IsMuddy(float t, float h) const {
  if (t < splineStart || t > splineEnd) return false;
  float span = splineEnd - splineStart;
  float w = mudpitWidth.Evaluate(span != 0 ? (t - splineStart) / span : 0);
  return side == Side::Right ? h > w : h < w;
}

void TrackMudpit::UpdateFeature(const UpdatePacket& packet) {
  float p = packet.splinePosition;
  if (!recordStamps || packet.airborne || p < splineStart || p > splineEnd) return;
  float span = splineEnd - splineStart;
  float h = packet.relativeHorizontalPosition;
  float v = span != 0 ? (p - splineStart) / span : 0;
  constexpr float R = MUD_TRACK_RESOLUTION;
  for (Vec2 d : {Vec2{-0.01f, 0.01f}, Vec2{-0.01f, -0.01f}, Vec2{0.01f, 0.01f}, Vec2{0.01f, -0.01f}})
    if (stamps.size() < 4096) stamps.push_back({(h * 0.5f + 0.5f + d.x) * R, (v + d.y) * R});
}

void TrackNoise::NoiseProperties::CopyValues(const NoiseProperties& s) {
  noiseAmplitude = s.noiseAmplitude;
  minNoise = s.minNoise;
  maxNoise = s.maxNoise;
  noiseSpeed = s.noiseSpeed;
  edgeFallOff = s.edgeFallOff;
  height = s.height;
  macroVariation = s.macroVariation;
}

void TrackTerrainShaper::Start() {
  TrackFeature::Start();
  Owner().SetActive(false);
}

}  // namespace dravik
