/*
 * Fades a flare in and out and builds its glows as camera-facing quads. LateUpdate moves the
 * visibility towards 1 or 0 by testing the sun against the main camera; Submit then uses that one
 * value for whichever camera it is given, placing the glows from that camera's own view. The mesh
 * and material are made on first use and kept between submissions.
 */
#include "engine/render/lens_flare.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace dravik {

LensFlare::LensFlare() {
  castShadows = false;
  receiveShadows = false;
  elements = {{0, 0.45f, Color::Rgb(0xfff0d0, 0.55f)},
              {0.45f, 0.05f, Color::Rgb(0xa0c8ff, 0.35f)},
              {0.8f, 0.09f, Color::Rgb(0xffc080, 0.25f)},
              {1.3f, 0.04f, Color::Rgb(0xc0ffd0, 0.3f)},
              {1.7f, 0.14f, Color::Rgb(0x90a8ff, 0.18f)}};
}

// A light's forward is the way its light travels, so the sun lies the opposite way. Without a sun,
// this object's own forward is used the same way.
Vec3 LensFlare::TowardsSun() const {
  Ref<Light> sun = RenderSettings::Sun();
  return sun ? -sun->Owner().Forward() : -Owner().Forward();
}

bool LensFlare::SunVisible(const Camera& camera) const {
  Vec3 eye = camera.Owner().Position(), toSun = TowardsSun();
  // The sun is only a direction, so a point half the far distance along it stands in for its place
  // on screen.
  Vec3 p = camera.WorldToViewportPoint(eye + toSun * camera.farClip * 0.5f);
  if (p.z <= 0 || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) return false;
  // Without a physics world nothing can hide the sun.
  if (!PhysicsWorld::Exists()) return true;
  return !Physics::Raycast(eye, toSun, camera.farClip, occluders).has_value();
}

void LensFlare::LateUpdate() {
  Ref<Camera> camera = Camera::Main();
  float target = camera && SunVisible(*camera) ? 1.0f : 0.0f;
  float step = fadeSpeed * Time::UnscaledDelta();
  // Moves by at most one step and stops at the target; at fadeSpeed 5 a full fade takes 0.2
  // seconds, whatever the time scale.
  visibility = target > visibility ? std::min(target, visibility + step) : std::max(target, visibility - step);
}

void LensFlare::Submit(DrawList& out, const Camera& camera) const {
  if (visibility <= 0 || brightness <= 0 || elements.empty()) return;
  Vec3 eye = camera.Owner().Position();
  Vec3 sun = camera.WorldToViewportPoint(eye + TowardsSun() * camera.farClip * 0.5f);
  // Only a sun behind the camera is dropped here; one just past the screen's edge still draws
  // while it fades out.
  if (sun.z <= 0) return;
  // Glows sit just beyond the near plane, sized against the view's height there.
  float depth = camera.nearClip * 2;
  // With a 60 degree field of view and a near plane of 0.1, depth is 0.2 and the height about
  // 0.23.
  float viewHeight = camera.orthographic ? 2 * camera.orthographicSize
                                         : 2 * depth * std::tan(camera.fieldOfView * 0.5f * DEG2RAD);
  Vec3 right = camera.Owner().Right(), up = camera.Owner().Up();
  if (!mesh) mesh = std::make_shared<Mesh>("lens flare");
  mesh->positions.clear();
  mesh->uv.clear();
  mesh->colors.clear();
  mesh->indices.clear();
  for (const Element& e : elements) {
    // With the sun at (0.9, 0.7), position 2 gives (0.1, 0.3), its mirror image across the centre.
    Vec2 s = Vec2(sun) + (Vec2(0.5f) - Vec2(sun)) * e.position;
    Vec3 centre = camera.ViewportToWorldPoint(Vec3(s, depth));
    float half = e.size * viewHeight * 0.5f;
    Color c = e.color;
    c.a *= visibility * brightness;
    auto base = static_cast<uint32_t>(mesh->positions.size());
    for (Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
      mesh->positions.push_back(centre + (right * corner.x + up * corner.y) * half);
      mesh->uv.push_back(corner * 0.5f + 0.5f);
      mesh->colors.push_back(c);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  }
  mesh->Changed();
  auto tex = texture ? texture : ParticleSystem::DefaultTexture();
  // Rebuilt only when the texture in use changes.
  if (!builtIn || builtIn->GetTexture("mainTex") != tex) {
    builtIn = std::make_shared<dravik::Material>(Shader::Find("sprite"), "lens flare");
    builtIn->blend = BlendMode::Additive;
    builtIn->depthTest = false;
    builtIn->depthWrite = false;
    builtIn->cull = CullMode::Off;
    builtIn->renderQueue = render_queue::OVERLAY;
    builtIn->SetTexture("mainTex", tex);
  }
  // The draw list gets raw pointers; this component keeps ownership.
  out.Add({.mesh = mesh.get(), .material = builtIn.get(), .castShadows = false, .receiveShadows = false});
}

}  // namespace dravik
