/*
 * Runs the track features through a race: Start hides them and picks up their materials,
 * Initialize ties them to the spline table, and UpdateFeaturePacket then handles each step's
 * fade-in and passing before calling the kind's own UpdateFeature. Once a feature is passed its
 * steps are ignored until ResetFeature clears the flag. The base fade and the kinds' feedback
 * write the same base colour on the same material, so the later write in a step wins. Per-player
 * state, such as who has had a landing bonus, is kept apart from the look, which follows the local
 * player alone.
 */
#include "simulation/track/track_feature.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "simulation/track/track_root.h"

namespace dravik {

namespace {
// The clamp makes a blend that has run past its duration hold at b instead of overshooting.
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

Ref<MeshRenderer> TrackFeature::FeatureRenderer() {
  if (!fetched) {
    // Set before the lookup, so an object without a renderer is not searched again on each call.
    // The authored colour must be read here, before SetAlpha first writes a faded one to the
    // material.
    fetched = true;
    meshRenderer = Owner().Get<MeshRenderer>();
    if (meshRenderer && meshRenderer->SharedMaterial()) {
      baseColor = meshRenderer->SharedMaterial()->GetColor(BASE_COLOR);
      targetAlpha = baseColor.a;
    }
  }
  return meshRenderer;
}

std::shared_ptr<Material> TrackFeature::OwnMaterial() {
  auto r = FeatureRenderer();
  return r && r->SharedMaterial() ? r->Material() : nullptr;
}

void TrackFeature::EnableRenderers(bool value) {
  renderersEnabled = value;
  if (auto r = FeatureRenderer()) r->SetEnabled(value);
}

void TrackFeature::Start() {
  baseAlpha = SmoothFloat(0.5f, 0);
  // This call is virtual: it reaches the override of a derived kind, which must have gathered its
  // extra renderers before it calls this Start, or they stay visible.
  EnableRenderers(false);
}

void TrackFeature::Initialize() {
  if (auto root = TrackRoot::Instance()) splineIndex = root->Shape().FindClosestApproxIndex(splineStart);
}

void TrackFeature::UpdateFeaturePacket(const UpdatePacket& packet) {
  if (passed) return;
  float p = packet.splinePosition;
  // Mud pits lie on the road from the start and keep their tracks: they never fade in.
  if (p < splineStart && splineStart - p < 0.03f && featureType != Type::Mudpit) {
    SetAlpha(baseAlpha.Update(1, 0.5f, FixedStep()));
    EnableRenderers(true);
  }
  // The margin keeps the feature visible just behind the car: with an end at 0.60 it is hidden
  // once the car is beyond 0.61. The step that sets passed still reaches UpdateFeature; later ones
  // return at the top.
  if (p >= splineStart && p > splineEnd && p - splineEnd > 0.01f) {
    EnableRenderers(false);
    passed = true;
  }
  UpdateFeature(packet);
}

void TrackFeature::SetAlpha(float value) {
  // The value is a share of the authored alpha: 0.5 on a material authored at 0.8 gives 0.4.
  alpha = Clamp01(value) * targetAlpha;
  baseColor.a = alpha;
  if (auto m = OwnMaterial()) m->SetColor(BASE_COLOR, baseColor);
}

void TrackFeature::ResetFeature(std::string_view, bool) { passed = false; }

// Boost pad.

void TrackBoost::Start() {
  TrackFeature::Start();
  // The authored colour and texture are kept because the flash overwrites both, and ResetFeature
  // puts them back for the next lap.
  material = OwnMaterial();
  if (material) {
    originalColor = material->GetColor(BASE_COLOR);
    originalTex = material->GetTexture("_FaderMap");
  }
}

void TrackBoost::Update() {
  offset -= Time::Delta();
  if (material) material->SetFloat("_FaderOffset", offset);
  // A timestamp of zero means no flash is running. The triggered flag outlives the flash, so the
  // landing texture is swapped in on the first frame only, and taking the pad again just restarts
  // the timing.
  if (triggeredTimestamp > 0) {
    if (!triggered && material) {
      if (auto landing = material->GetTexture("_LandingFader")) material->SetTexture("_FaderMap", landing);
    }
    triggered = true;
    float e = static_cast<float>(Time::Now() - triggeredTimestamp);
    // Alpha 6 for the first eighth of a second is the authored flash.
    Color flash = FEEDBACK_COLOR_ACTIVATED;
    flash.a = e <= 0.125f ? 6.0f : e;
    // At 0.1 s the flash alpha is 6 and the outline 1; at 0.2 s they are 0.2 and 2.
    outlineAlpha = e * 10;
    if (material) {
      material->SetColor(BASE_COLOR, flash);
      material->SetFloat("_OutlineAlpha", outlineAlpha);
    }
    // Ends the flash after a quarter of a second. The last colour and outline written stay on the
    // material until the local player's reset.
    if (e * 4 >= 1) triggeredTimestamp = 0;
  }
}

void TrackBoost::OnTriggered() { triggeredTimestamp = Time::Now(); }

void TrackBoost::ResetFeature(std::string_view playerId, bool localPlayer) {
  TrackFeature::ResetFeature(playerId, localPlayer);
  if (!localPlayer) return;
  triggered = false;
  triggeredTimestamp = 0;
  outlineAlpha = 0;
  if (material) {
    material->SetColor(BASE_COLOR, originalColor);
    material->SetTexture("_FaderMap", originalTex);
    material->SetFloat("_OutlineAlpha", 0);
  }
}

// Corner.

TrackCorner::Direction TrackCorner::GetDirection() const {
  if (!invertedDrift) return direction;
  // Left and Right are 1 and -1, so negating swaps them, while Undefined is 0 and stays as it is.
  return static_cast<Direction>(-static_cast<int>(direction));
}

bool TrackCorner::OnWrongDirection() {
  double now = Time::Now();
  // Returns true at most once per cooldown, and a refused call leaves the timestamp alone, so
  // repeated calls do not prolong the wait. The accepted time also starts the red flash in
  // UpdateFeature.
  if (now - wrongDirectionTimestamp < DRIFT_FAIL_COOLDOWN) return false;
  wrongDirectionTimestamp = now;
  return true;
}

void TrackCorner::OnDriftFailed(int logicId) {
  // Each id is stored once, however often its drift fails; CanStartDrift refuses the ids in this
  // list.
  if (std::find(failedDrifts.begin(), failedDrifts.end(), logicId) == failedDrifts.end()) failedDrifts.push_back(logicId);
}

bool TrackCorner::CanStartDrift(int logicId) const {
  return std::find(failedDrifts.begin(), failedDrifts.end(), logicId) == failedDrifts.end();
}

float TrackCorner::GetTrackOffsetTarget(float t) const {
  float span = splineEnd - splineStart;
  // For a range of 0.2 to 0.4, t = 0.25 gives f = 0.25; a line from -0.5 to 0.5 then has its
  // target at -0.25. Outside the range the nearer end's value holds, and an empty range uses the
  // start.
  float f = span != 0 ? Clamp01((t - splineStart) / span) : 0;
  return useCurve ? lineCurve.Evaluate(f) : lineStart + f * (lineEnd - lineStart);
}

void TrackCorner::FetchVisuals() {
  if (visualsFetched) return;
  visualsFetched = true;
  if (cornerEntryVisual) entryRenderer = cornerEntryVisual->Get<MeshRenderer>();
  if (cornerEdgeVisual) edgeRenderer = cornerEdgeVisual->Get<MeshRenderer>();
}

Ref<MeshRenderer> TrackCorner::CornerEntryRenderer() {
  FetchVisuals();
  return entryRenderer;
}

Ref<MeshRenderer> TrackCorner::CornerEdgeRenderer() {
  FetchVisuals();
  return edgeRenderer;
}

void TrackCorner::Start() {
  // Both materials are taken before the base Start. Asking for the own one also records the
  // authored colour, ahead of anything ApplyColor writes.
  localMat = OwnMaterial();
  if (auto edge = CornerEdgeRenderer(); edge && edge->SharedMaterial()) localEdgeMat = edge->Material();
  TrackFeature::Start();
}

void TrackCorner::EnableRenderers(bool value) {
  TrackFeature::EnableRenderers(value);
  if (auto edge = CornerEdgeRenderer()) edge->SetEnabled(value);
  if (auto entry = CornerEntryRenderer()) entry->SetEnabled(false);
}

void TrackCorner::ApplyColor(Color c) {
  color = c;
  if (localEdgeMat) localEdgeMat->SetColor(BASE_COLOR, c);
  if (localMat) localMat->SetColor(BASE_COLOR, c);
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
    // Kept from the first step inside the corner, also through a drift, so a drift that ends late
    // goes straight to the full no-drift colour. Leaving the range clears it and the next entry
    // blends from the start.
    if (!cornerEnterTimestamp) cornerEnterTimestamp = now;
    if (packet.drifting) {
      c = TrackProperties::CornerDriftColor();
      // The edge texture runs with the drift: slowly outward once it has succeeded, fast inward before.
      float sign = direction == Direction::Left ? 1.0f : -1.0f;
      scroll += (driftSuccess ? 1.5f : -3.0f) * sign * FixedStep();
      if (localEdgeMat) localEdgeMat->SetFloat("_FaderOffset", scroll);
    } else {
      // Halfway to the no-drift colour after 0.35 s, fully there from 0.7 s.
      c = LerpColor(c, TrackProperties::CornerNoDriftColor(), static_cast<float>((now - *cornerEnterTimestamp) / NO_DRIFT_LERP_DURATION));
    }
  } else {
    cornerEnterTimestamp.reset();
  }
  float a = baseAlpha.Value();
  float e = static_cast<float>(now - wrongDirectionTimestamp);
  if (e < DRIFT_FAIL_FLASH_DURATION) {
    // The sine peaks at 0.25 s, where the corner is fully red and opaque, and is back to zero at
    // 0.5 s. Its negative half is clamped away, so there is a single pulse.
    float k = Clamp01(std::sin(2 * PI * e));
    c = LerpColor(c, {1, 0, 0, c.a}, k);
    a = a + (1 - a) * k;
  }
  // Runs after the base fade's SetAlpha in the same step and replaces its colour, so the corner's
  // alpha is the plain fade value, not scaled by the authored alpha.
  ApplyColor({c.r, c.g, c.b, a});
}

void TrackCorner::ResetFeature(std::string_view playerId, bool localPlayer) {
  TrackFeature::ResetFeature(playerId, localPlayer);
  // The success and the colour are the local player's drift: a bot starting its next lap leaves them.
  if (!localPlayer) return;
  driftSuccess = false;
  ApplyColor(TrackProperties::CornerIdleColor());
}

// Downhill.

const Curve& TrackDownhill::LandingCurve() {
  // The gain climbs to its full 1 at 85% of the stretch and falls back to 0 at the end, so landing
  // late pays best but landing too late pays nothing.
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
  // The id does two jobs: it refuses a second bonus until this player's reset, and it tells
  // UpdateFeature to play the landing line when it is the local player's.
  boostedPlayers.emplace_back(playerId);
  return GetLandingGain(t);
}

void TrackDownhill::Start() {
  // The children are collected before the base Start, whose EnableRenderers(false) has to reach
  // them. The own renderer is left out because the base class already switches it.
  childRenderers.clear();
  for (auto& r : Owner().GetAllInChildren<MeshRenderer>())
    if (r != FeatureRenderer()) childRenderers.push_back(r);
  smoothAlpha = SmoothFloat(0.2f, 0);
  boostedPlayers.clear();
  TrackFeature::Start();
}

void TrackDownhill::EnableRenderers(bool value) {
  TrackFeature::EnableRenderers(value);
  for (auto& r : childRenderers)
    if (r) r->SetEnabled(value);
}

void TrackDownhill::SetLineAlpha(float value, bool activate) {
  if (activate) {
    // The timer starts once at 0.5 and then runs down through zero, taking the outline with it;
    // only the local player's reset clears it, so one landing fades once. Meanwhile the fill has
    // zero alpha, leaving the outline to show.
    if (!landingTimer) landingTimer = 0.5f;
    *landingTimer -= Time::Delta();
    lineColor = {1, 1, 1, 0};
  } else {
    lineColor = {1, 235 / 255.0f, 4 / 255.0f, value};
  }
  float outline = landingTimer ? *landingTimer : value;
  if (auto m = OwnMaterial()) {
    m->SetColor(BASE_COLOR, lineColor);
    m->SetFloat("_OutlineAlpha", outline);
  }
  for (auto& r : childRenderers)
    if (r && r->SharedMaterial()) {
      r->Material()->SetColor(BASE_COLOR, lineColor);
      r->Material()->SetFloat("_OutlineAlpha", outline);
    }
}

void TrackDownhill::Initialize() {
  TrackFeature::Initialize();
  if (auto root = TrackRoot::Instance()) {
    const Spline& s = root->Shape();
    // A stretch 250 m long repeats the texture 25 times.
    tiling = s.GetApproxDistance(s.FindClosestApproxIndex(splineStart), s.FindClosestApproxIndex(splineEnd)) / TILING_SCALE;
    if (auto m = OwnMaterial()) m->SetVector("_Scale", {1, tiling, 0, 0});
  }
}

void TrackDownhill::UpdateFeature(const UpdatePacket& packet) {
  float p = packet.splinePosition;
  // Holds from 0.1 before the start up to the end, but only in the air: the line is a landing aid
  // and fades out for a car on the ground unless its landing is playing.
  bool near = packet.airborne && p < splineEnd && splineStart - p < 0.1f;
  float target = near || landingTimer ? MAX_ALPHA : 0;
  if (smoothAlpha.Value() > 0.01f) {
    offset -= 2 * Time::Delta();
    if (auto m = OwnMaterial()) m->SetFloat("_FaderOffset", offset);
  }
  smoothAlpha.Update(target, 1.0f / 45.0f);
  // Decides visibility anew each step, overriding what the base fade-in has just switched on.
  EnableRenderers(smoothAlpha.Value() > 0 || (landingTimer && *landingTimer > -0.1f));
  bool activate = false;
  for (auto& id : boostedPlayers)
    if (id == packet.playerId) activate = true;
  SetLineAlpha(smoothAlpha.Value(), activate);
}

void TrackDownhill::ResetFeature(std::string_view playerId, bool localPlayer) {
  TrackFeature::ResetFeature(playerId, localPlayer);
  // Done for bots as well, before the local player check, so that every player can earn the bonus
  // again on the next lap.
  std::erase_if(boostedPlayers, [&](const std::string& id) { return id == playerId; });
  // The landing line is the local player's look: a bot starting its next lap must not flash it.
  if (!localPlayer) return;
  landingTimer.reset();
  smoothAlpha.ForceValue(0.2f);
}

// Mud pit.

// Mud pits show from the start: no fade-in. The tyre-track map is black until a wheel goes through.
void TrackMudpit::Start() {
  useDisplacement = Renderer::Exists() && Renderer::Get().SupportsTarget(PixelFormat::R16) && Renderer::Get().SupportsStamps();
  // Without a device that can paint tracks the material keeps its authored map and UpdateFeature
  // draws nothing; IsMuddy does not depend on it.
  if (!useDisplacement) return;
  constexpr int R = MUD_TRACK_RESOLUTION;
  renderTexture = Texture::RenderTarget(R, R, PixelFormat::R16, false, "MudTracks");
  Image black(1, 1, PixelFormat::R16);
  black.SetPixel(0, 0, Color::Black());
  Material copy(Shader::Find("blit"), "MudClear");
  Renderer::Get().Blit(std::make_shared<Texture>(std::move(black), "MudBlack"), renderTexture, copy);
  if (auto m = OwnMaterial()) m->SetTexture(SPLAT_MAP, renderTexture);
}

// The brush at a sixth of its size, centred on pixel (x, y) of the map; y counts along the pit.
void TrackMudpit::DrawBrush(float x, float y) {
  // Counted before the guard, so the count covers requested stamps, including those that cannot be
  // drawn.
  ++stampCount;
  if (!brushTexture || !renderTexture || !Renderer::Exists()) return;
  constexpr float R = MUD_TRACK_RESOLUTION;
  BrushStamp stamp;
  stamp.brush = brushTexture;
  stamp.center = {x / R, y / R};
  stamp.size = {static_cast<float>(brushTexture->Width()) / 6 / R, static_cast<float>(brushTexture->Height()) / 6 / R};
  Renderer::Get().Stamp(renderTexture, stamp);
}

bool TrackMudpit::IsMuddy(float t, float h) const {
  if (t < splineStart || t > splineEnd) return false;
  float span = splineEnd - splineStart;
  float w = mudpitWidth.Evaluate(span != 0 ? (t - splineStart) / span : 0);
  // The width curve gives the inner edge, and the pit reaches outward from it: with an edge at 0.2
  // on the right, 0.5 is muddy and 0.1 is not.
  return side == Side::Right ? h > w : h < w;
}

void TrackMudpit::UpdateFeature(const UpdatePacket& packet) {
  float p = packet.splinePosition;
  if (!useDisplacement || packet.airborne || p < splineStart || p > splineEnd) return;
  float span = splineEnd - splineStart;
  float h = packet.relativeHorizontalPosition;
  float v = span != 0 ? (p - splineStart) / span : 0;
  constexpr float R = MUD_TRACK_RESOLUTION;
  // Four overlapping stamps around the car's position, each about 5 pixels off on both axes. A
  // lane share of 0.5 maps to 0.75 across the map, pixel 384, so the stamps land near 379 and 389.
  for (Vec2 d : {Vec2{-0.01f, 0.01f}, Vec2{-0.01f, -0.01f}, Vec2{0.01f, 0.01f}, Vec2{0.01f, -0.01f}})
    DrawBrush((h * 0.5f + 0.5f + d.x) * R, (v + d.y) * R);
}

// Goal.

void TrackGoal::Awake() {
  // Follows the flag instead of simply hiding, because the target may be chosen before this runs.
  // SetTarget and SetGoalMesh can likewise come in either order.
  if (goalMesh) goalMesh->SetActive(isTarget);
}

void TrackGoal::SetTarget() {
  isTarget = true;
  if (goalMesh) goalMesh->SetActive(true);
}

void TrackGoal::SetGoalMesh(Ref<Object> mesh) {
  goalMesh = mesh;
  if (goalMesh) goalMesh->SetActive(isTarget);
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
  // Switches the whole object off, so later searches, which return active features only, no longer
  // find it.
  Owner().SetActive(false);
}

}  // namespace dravik
