/*
 * Turns emit requests into colours and opacity fades, written to materials and trails frame by
 * frame. Emit only records the wish, picks the colour index and shows the renderers; each driver's
 * Update then advances the state. Once emitting is false the opacity sinks towards zero, and
 * SetVisible(false) ends the cycle when it is low enough. A hidden driver draws nothing new until
 * Emit shows it again.
 */
#include "visuals/car/effects/color_feedback.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"

namespace dravik {
namespace {

constexpr float BLEND_SMOOTHING = 0.1f;  // seconds
constexpr float HIDE_BELOW = 0.01f;

// The material of a mesh renderer that this car may change: its own copy.
std::shared_ptr<Material> OwnMaterial(const Ref<RenderComponent>& renderer) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer.Get())) return mesh->Material();
  return nullptr;
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace

void ColorFeedbackDriver::Emit(bool value, int index) {
  emitting = value;
  if (!value) return;
  SetVisible(true);
  if (index == colorIndex) return;
  lerpAmount = 0;
  // An index outside the table keeps the former colour, so the lookups in Update stay in range.
  if (index >= 0 && index < static_cast<int>(trailColors.size())) colorIndex = index;
}

void ColorFeedbackDriver::SetVisible(bool value) {
  visible = value;
  // Hiding also ends the emission; otherwise a driver shown again would resume glowing without a
  // new Emit.
  if (!value) emitting = false;
  for (auto& r : Renderers())
    if (r) r->SetEnabled(value);
}

// Counts entries, not live references, so the loops still check each one.
bool ColorFeedbackDriver::HasRenderers() const { return !Renderers().empty(); }

void ColorFeedbackDriver::Blend(Color target, float dt) {
  if (Approximately(lerpAmount, 1)) return;
  // The growing factor is applied to the already moved colour, so the steps compound: 0.5 and then
  // 0.8 leave a tenth of the original distance. Near 1 the blend stops until Emit picks another
  // index and resets it.
  lerpAmount = SmoothDamp(lerpAmount, 1, lerpVelocity, BLEND_SMOOTHING, dt);
  float f = Clamp01(lerpAmount);
  currentColor = Color{currentColor.r + (target.r - currentColor.r) * f, currentColor.g + (target.g - currentColor.g) * f,
                       currentColor.b + (target.b - currentColor.b) * f, currentColor.a + (target.a - currentColor.a) * f};
}

void ColorFeedbackDriver::Fade(float target, float smoothing, float dt) {
  alpha = SmoothDamp(alpha, emitting ? target : 0.0f, velocity, smoothing, dt);
  // Smoothing only creeps towards zero, hence the threshold. The emitting check keeps a fade-in,
  // which also starts near zero, from being hidden at once.
  if (!emitting && alpha <= HIDE_BELOW) SetVisible(false);
}

void DriftFeedbackDriver::Initialize(std::vector<Ref<RenderComponent>> renderers) {
  if (!renderers.empty()) glowRenderers = std::move(renderers);
}

void DriftFeedbackDriver::Update() {
  if (!visible || !HasRenderers() || trailColors.empty()) return;
  float dt = Time::Delta();
  Color target = trailColors[static_cast<size_t>(colorIndex)];
  Blend(target, dt);
  Fade(currentColor.a, 0.4f, dt);
  // Opacity under 0.1 is drawn as zero, while the fade itself runs on down to HIDE_BELOW.
  float shown = alpha < 0.1f ? 0.0f : alpha;
  for (auto& r : glowRenderers)
    if (auto m = OwnMaterial(r)) m->SetColor("_BaseColor", WithAlpha(currentColor, shown));
}

void TrailFeedbackDriver::Initialize(float width, std::vector<Ref<TrailRenderer>> trails) {
  trailRenderers = std::move(trails);
  for (auto& t : trailRenderers)
    if (t) t->style.widthMultiplier = width;
}

void TrailFeedbackDriver::SetVisible(bool value) {
  ColorFeedbackDriver::SetVisible(value);
  for (auto& t : trailRenderers)
    if (t) t->emitting = value;
}

std::vector<Ref<RenderComponent>> TrailFeedbackDriver::Renderers() const {
  std::vector<Ref<RenderComponent>> out;
  out.reserve(trailRenderers.size());
  for (auto& t : trailRenderers) out.push_back(t);
  return out;
}

void TrailFeedbackDriver::Update() {
  if (!visible || trailRenderers.empty() || trailColors.empty()) return;
  float dt = Time::Delta();
  Blend(trailColors[static_cast<size_t>(colorIndex)], dt);
  // One fade step per trail: the more trails, the quicker the fade.
  for (auto& t : trailRenderers) {
    // All trails share alpha and velocity: with three trails, a 0.02 second frame advances the
    // fade by 0.06 seconds, and later trails get a later value.
    alpha = SmoothDamp(alpha, emitting ? currentColor.a : 0.0f, velocity, 0.2f, dt);
    if (t) t->style.colors = ColorGradient(WithAlpha(currentColor, alpha));
    if (!emitting && alpha <= HIDE_BELOW) {
      SetVisible(false);
      break;
    }
  }
}

void DoubleBoostFeedbackDriver::Initialize(std::vector<Ref<RenderComponent>> renderers) {
  if (!renderers.empty()) flowRenderers = std::move(renderers);
}

void DoubleBoostFeedbackDriver::Update() {
  if (!visible || !HasRenderers()) return;
  float dt = Time::Delta();
  // The colour is fixed, so this driver works with an empty colour table.
  Blend(FLOW_COLOR, dt);
  Fade(0.9f, 0.2f, dt);
  float shown = alpha < HIDE_BELOW ? 0.0f : alpha;
  flow += Vec2(1.5f * dt);
  for (size_t i = 0; i < flowRenderers.size(); ++i) {
    auto m = OwnMaterial(flowRenderers[i]);
    if (!m) continue;
    Color c = WithAlpha(currentColor, shown);
    // Meshes after the first go halfway to white, opacity included: 0.9 becomes 0.95.
    if (i > 0) c = Color{c.r + (1 - c.r) * 0.5f, c.g + (1 - c.g) * 0.5f, c.b + (1 - c.b) * 0.5f, c.a + (1 - c.a) * 0.5f};
    m->SetColor("_BaseColor", c);
    m->SetVector("_Offset", Vec4(flow.x, flow.y + 0.5f * static_cast<float>(i + 1), 0, 0));
  }
}

void NitroCollectFeedbackDriver::Initialize(std::vector<Ref<RenderComponent>> renderers, Ref<ParticleSystem> explosion) {
  if (!renderers.empty()) flowRenderers = std::move(renderers);
  if (explosion) {
    explosionParticles = explosion;
    explosion->Stop();
    explosion->SetEnabled(false);
  }
}

void NitroCollectFeedbackDriver::Update() {
  if (!visible || !HasRenderers()) {
    flow = {-0.4f, -0.4f};
    // Rearms the burst, which therefore fires at most once per showing, not on each Emit.
    emitted = false;
    if (explosionParticles) explosionParticles->SetEnabled(false);
    return;
  }
  if (!emitted) {
    if (explosionParticles) {
      explosionParticles->Stop();
      if (colorIndex != COLOR_NITRO) {
        explosionParticles->SetEnabled(true);
        explosionParticles->Play();
      }
    }
    emitted = true;
  }
  if (trailColors.empty()) return;
  float dt = Time::Delta();
  currentColor = trailColors[static_cast<size_t>(colorIndex)];
  Fade(currentColor.a, 0.2f, dt);
  float shown = alpha < HIDE_BELOW ? 0.0f : alpha;
  flow.x -= 1.5f * dt;
  // Going from -0.4 to -2 at 1.5 per second takes about 1.07 seconds, then the flow starts over.
  if (flow.x < -2) flow = {-0.4f, -0.4f};
  for (size_t i = 0; i < flowRenderers.size(); ++i)
    if (auto m = OwnMaterial(flowRenderers[i])) {
      m->SetColor("_BaseColor", WithAlpha(currentColor, shown));
      m->SetVector("_Offset", Vec4(flow.x, flow.y + 0.5f * static_cast<float>(i + 1), 0, 0));
    }
}

}  // namespace dravik
