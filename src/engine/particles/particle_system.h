// Particle effects: a ParticleSystem emits camera-facing quads (dust, sparks, smoke, spray) at a rate
// and in bursts, moves them under speed, gravity and drag, and colours and sizes them over their life.
// Play and Stop reach the systems under it too. Each system fills one dynamic mesh, within the capacity
// it reserved, so a steady frame allocates nothing.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/random.h"
#include "engine/render/color_gradient.h"
#include "engine/render/render_component.h"

namespace dravik {

// A value picked between min and max for each particle; equal ends give a constant.
struct FloatRange {
  float min = 0;
  float max = 0;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}  // NOLINT(google-explicit-constructor)
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour picked between two for each particle.
struct ColorRange {
  Color a = Color::White();
  Color b = Color::White();
  ColorRange() = default;
  ColorRange(Color c) : a(c), b(c) {}  // NOLINT(google-explicit-constructor)
  ColorRange(Color from, Color to) : a(from), b(to) {}
  Color Pick(Random& random) const;
};

// count particles at time (seconds into the cycle), repeated cycles times, interval seconds apart.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.1f;
};

enum class SimulationSpace {
  Local,  // particles move with the system's object
  World,  // particles stay where they were emitted
};

enum class EmitShape {
  Point,
  Sphere,  // from inside a ball of shapeRadius, outwards
  Cone,    // from a disc of shapeRadius, along +z, spreading by shapeAngle
};

struct Particle {
  Vec3 position{0};  // in the simulation space
  Vec3 velocity{0};  // m/s
  Color color = Color::White();
  float size = 1;
  float age = 0;
  float lifetime = 1;
  float rotation = 0;  // degrees, about the view axis
};

class ParticleSystem : public RenderComponent {
 public:
  ParticleSystem();

  // Timing: one cycle lasts duration seconds; a looping system starts the next one.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;

  // What each particle starts with.
  FloatRange startLifetime{1.5f};  // seconds
  FloatRange startSpeed{3};        // m/s, along the shape's direction
  FloatRange startSize{0.3f};      // metres
  FloatRange startRotation{0};     // degrees
  ColorRange startColor;
  // Multiplies the world's gravity (9.81 m/s² down).
  float gravity = 0;
  // Share of speed lost per second (0: none).
  float drag = 0;
  // Share of the emitter's own velocity that new particles take.
  float inheritVelocity = 0;
  SimulationSpace space = SimulationSpace::Local;

  // Emission: particles per second times the multiplier, per metre the emitter moves, and bursts.
  float rate = 10;
  float rateMultiplier = 1;
  float ratePerMetre = 0;
  std::vector<ParticleBurst> bursts;

  EmitShape shape = EmitShape::Cone;
  float shapeAngle = 25;  // degrees from the axis
  float shapeRadius = 0.1f;

  // Over the life (0 at birth, 1 at death): size times the curve (none: 1), colour times the gradient.
  Curve sizeOverLifetime;
  ColorGradient colorOverLifetime;

  // Drawing: additive (glow) or alpha blended; texture null draws a soft round dot.
  bool additive = true;
  std::shared_ptr<Texture> texture;
  // A material of its own instead (its shader reads vertex colours); null uses the built-in one.
  std::shared_ptr<dravik::Material> material;

  // Where capacity goes: particles beyond it are not emitted. Changing it reallocates once.
  void SetMaxParticles(int count);
  int MaxParticles() const { return maxParticles; }

  // Starts (or resumes) emitting here and in the systems below.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless clear is set.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  bool IsPlaying() const { return playing; }
  // Playing, or with particles still alive.
  bool IsAlive() const { return playing || count > 0; }

  // Emits now with the start values.
  void Emit(int particles);
  // Emits one particle with values given here in place of the start values. The position is in world
  // space, the velocity in m/s in world space.
  struct EmitOverride {
    std::optional<Vec3> position;
    std::optional<Vec3> velocity;
    std::optional<Color> color;
    std::optional<float> size;
    std::optional<float> lifetime;
  };
  void Emit(const EmitOverride& values, int particles = 1);

  // Advances the system by seconds (the frame step does this with game time).
  void Simulate(float seconds);
  int ParticleCount() const { return count; }
  std::span<const Particle> Particles() const { return {particles.data(), static_cast<size_t>(count)}; }
  float Time() const { return cycleTime; }

  // The soft round dot that systems without a texture draw.
  static std::shared_ptr<Texture> DefaultTexture();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  void EmitOne(const EmitOverride* values);
  void StartParticle(Particle& p, const EmitOverride* values);
  std::vector<ParticleSystem*> Family(bool withChildren);
  const dravik::Material& DrawMaterial() const;

  int maxParticles = 500;
  std::vector<Particle> particles;
  int count = 0;
  bool playing = false;
  float cycleTime = 0;
  float emitDebt = 0;  // fractional particles owed by the rate
  std::vector<int> burstsDone;
  Vec3 lastPosition{0};
  Vec3 emitterVelocity{0};
  bool placed = false;
  Random random;
  Bounds bounds;
  mutable std::shared_ptr<Mesh> mesh;
  mutable std::shared_ptr<dravik::Material> builtIn;
};

}  // namespace dravik
