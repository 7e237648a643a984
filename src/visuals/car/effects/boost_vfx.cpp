/*
 * Fades flame elements through one shared alpha, so a flame reversed midway carries on from its
 * present brightness. Emit stops the opposite fade before starting its own, which keeps the two
 * tasks from pulling that alpha both ways. VfxBinder gathers and stops its particle systems on
 * waking; VfxFeedbackDriver copies that list once, then passes every accepted switch to flames and
 * particles alike.
 */
#include "visuals/car/effects/boost_vfx.h"

#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

namespace dravik {

void BoostVfx::Awake() {
  SetAlpha(0);
  SetActive(false);
}

void BoostVfx::SetAlpha(float alpha) {
  currentAlphaValue = alpha;
  for (auto& e : elements)
    if (e && e->style.material) e->style.material->SetFloat("_Alpha", alpha);
}

void BoostVfx::SetActive(bool value) {
  for (auto& e : elements)
    if (e) e->Owner().SetActive(value);
}

void BoostVfx::Emit(bool value) {
  // An inactive owner ignores the request, so neither fade starts.
  if (!Owner().ActiveInHierarchy()) return;
  if (value) {
    if (IsFadingIn()) return;
    fadeOutRoutine.Stop();
    fadeInRoutine = StartTask(task_FadeIn());
  } else {
    if (IsFadingOut()) return;
    fadeInRoutine.Stop();
    fadeOutRoutine = StartTask(task_FadeOut());
  }
}

Task BoostVfx::task_FadeIn() {
  SetActive(true);
  if (fadeInDuration <= 0) {
    SetAlpha(1);
    co_return;
  }
  while (true) {
    if (currentAlphaValue >= 0.99f) {
      SetAlpha(1);
      co_return;
    }
    // With the default 0.1 seconds, a 0.02 second frame adds 0.2.
    SetAlpha(Clamp01(currentAlphaValue + Time::Delta() / fadeInDuration));
    co_await NextFrame();
  }
}

Task BoostVfx::task_FadeOut() {
  if (fadeOutDuration > 0) {
    while (currentAlphaValue > 0.01f) {
      SetAlpha(Clamp01(currentAlphaValue - Time::Delta() / fadeOutDuration));
      co_await NextFrame();
    }
  }
  SetAlpha(0);
  SetActive(false);
}

void VfxBinder::Awake() {
  vfxParticles.clear();
  if (!boostEffect) return;
  for (auto& p : boostEffect->GetAllInChildren<ParticleSystem>()) {
    p->Stop();
    vfxParticles.push_back(p);
  }
}

void VfxFeedbackDriver::Initialize(const std::vector<Ref<Object>>& anchors, Ref<VfxBinder> binder) {
  if (initialized) return;
  initialized = true;
  if (vfxPrefab)
    for (auto& anchor : anchors)
      if (anchor)
        if (auto flame = vfxPrefab(anchor)) vfxElements.push_back(flame);
  // This is a copy, so the binder must have woken before this call.
  if (binder) particles = binder->VfxParticles();
}

void VfxFeedbackDriver::Emit(bool value, bool force) {
  if (value == activeValue && !force) return;
  // Stored even if an inactive flame ignores the call; a later repeat then needs force to reach
  // it.
  activeValue = value;
  for (auto& flame : vfxElements)
    if (flame) flame->Emit(value);
  for (auto& p : particles) {
    if (!p) continue;
    if (value)
      p->Play();
    else
      p->Stop();
  }
}

}  // namespace dravik
