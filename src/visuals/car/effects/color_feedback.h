// A car shows its driving state through glows that fade in and out on their own: a drift glow, light
// trails behind the wheels and the roof, a yellow flow over the body while nitro burns and a pulse
// when a nitro pickup is collected. Each driver is told every packet whether to emit and in which
// colour of its table; it blends the colour, fades the opacity with critically damped smoothing and
// switches its renderers off once faded out.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"

namespace dravik {

class RenderComponent;
class TrailRenderer;
class ParticleSystem;

class ColorFeedbackDriver : public Component {
 public:
  std::vector<Color> trailColors;  // by colour index

  // Starts (value true) toward the colour of the index, or lets the glow fade out.
  void Emit(bool value, int index);
  virtual void SetVisible(bool value);
  virtual std::vector<Ref<RenderComponent>> Renderers() const = 0;

  bool Emitting() const { return emitting; }
  bool Visible() const { return visible; }
  int ColorIndex() const { return colorIndex; }
  float Alpha() const { return alpha; }
  Color CurrentColor() const { return currentColor; }

 protected:
  // Moves the shown colour toward the target by the blend.
  void Blend(Color target, float dt);
  // One fade step toward the target (0 when not emitting); hides the driver once faded out.
  void Fade(float target, float smoothing, float dt);
  bool HasRenderers() const;

  int colorIndex = 0;
  bool emitting = false, visible = true;
  float alpha = 0, velocity = 0, lerpAmount = 0, lerpVelocity = 0;
  Color currentColor = Color::Clear();
};

// The glow meshes of a drift, and of air control for the local player.
class DriftFeedbackDriver : public ColorFeedbackDriver {
 public:
  static constexpr int COLOR_DOWNFORCE = 0, COLOR_DRIFT = 1;
  void Initialize(std::vector<Ref<RenderComponent>> renderers);
  std::vector<Ref<RenderComponent>> Renderers() const override { return glowRenderers; }
  void Update() override;

 private:
  std::vector<Ref<RenderComponent>> glowRenderers;
};

// Light trails behind the wheels (drift) or the roof (air control).
class TrailFeedbackDriver : public ColorFeedbackDriver {
 public:
  static constexpr int COLOR_DOWNFORCE = 0, COLOR_DRIFT = 1;
  void Initialize(float width, std::vector<Ref<TrailRenderer>> trails);
  void SetVisible(bool value) override;
  std::vector<Ref<RenderComponent>> Renderers() const override;
  void Update() override;

 private:
  std::vector<Ref<TrailRenderer>> trailRenderers;
};

// The yellow flow over the body while nitro burns.
class DoubleBoostFeedbackDriver : public ColorFeedbackDriver {
 public:
  static constexpr int COLOR_BOOST = 2;
  static constexpr Color FLOW_COLOR{1, 235.0f / 255, 4.0f / 255, 1};
  void Initialize(std::vector<Ref<RenderComponent>> renderers);
  std::vector<Ref<RenderComponent>> Renderers() const override { return flowRenderers; }
  void Update() override;
  Vec2 Flow() const { return flow; }

 private:
  std::vector<Ref<RenderComponent>> flowRenderers;
  Vec2 flow{0};
};

// A pulse of the flow meshes when nitro is collected (with a burst of particles) or burns.
class NitroCollectFeedbackDriver : public ColorFeedbackDriver {
 public:
  static constexpr int COLOR_NITRO = 1, COLOR_COLLECT = 2;
  void Initialize(std::vector<Ref<RenderComponent>> renderers, Ref<ParticleSystem> explosion);
  std::vector<Ref<RenderComponent>> Renderers() const override { return flowRenderers; }
  void Update() override;

 private:
  std::vector<Ref<RenderComponent>> flowRenderers;
  Ref<ParticleSystem> explosionParticles;
  Vec2 flow{-0.4f, -0.4f};
  bool emitted = false;
};

}  // namespace dravik
