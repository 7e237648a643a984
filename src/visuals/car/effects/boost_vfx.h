// Boost flames at the exhausts. A flame (BoostVfx) fades its line elements in and out; the car's
// VfxFeedbackDriver puts one flame on every boost emitter and switches them, with the boost particle
// systems that the chassis' VfxBinder collects, on and off with the boost.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace dravik {

class LineRenderer;
class ParticleSystem;

class BoostVfx : public Component {
 public:
  std::vector<Ref<LineRenderer>> elements;
  float fadeInDuration = 0.1f, fadeOutDuration = 0.25f;  // seconds

  void SetAlpha(float alpha);
  void SetActive(bool value);
  // Fades in (true) or out; a request for the fade already running changes nothing.
  void Emit(bool value);
  bool IsFadingIn() const { return fadeInRoutine.IsRunning(); }
  bool IsFadingOut() const { return fadeOutRoutine.IsRunning(); }
  float CurrentAlpha() const { return currentAlphaValue; }

  void Awake() override;

 private:
  Task task_FadeIn();
  Task task_FadeOut();
  TaskHandle fadeInRoutine, fadeOutRoutine;
  float currentAlphaValue = 0;
};

// Collects the boost particle systems of the chassis, stopped.
class VfxBinder : public Component {
 public:
  Ref<Object> boostEffect;
  const std::vector<Ref<ParticleSystem>>& VfxParticles() const { return vfxParticles; }
  void Awake() override;

 private:
  std::vector<Ref<ParticleSystem>> vfxParticles;
};

class VfxFeedbackDriver : public Component {
 public:
  // Builds one flame under a parent; the flame's object carries a BoostVfx.
  std::function<Ref<BoostVfx>(Ref<Object> parent)> vfxPrefab;

  // Only the first call counts: a flame on every anchor, and the binder's particle systems.
  void Initialize(const std::vector<Ref<Object>>& anchors, Ref<VfxBinder> binder);
  // Switches flames and particles; repeats of the same value do nothing unless forced.
  void Emit(bool value, bool force = false);
  bool Active() const { return activeValue; }
  const std::vector<Ref<BoostVfx>>& Flames() const { return vfxElements; }

 private:
  std::vector<Ref<ParticleSystem>> particles;
  std::vector<Ref<BoostVfx>> vfxElements;
  bool activeValue = false, initialized = false;
};

}  // namespace dravik
