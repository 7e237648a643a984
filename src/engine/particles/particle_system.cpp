/*
 * Steps a pool of particles, emits new ones and turns the live ones into quads for drawing. Live
 * particles fill the first count slots of a vector sized to maxParticles, so emission writes at
 * the end and death moves the last one into the gap. Update feeds game time to Simulate, which
 * measures the emitter's movement, ages and moves the particles, then emits by rate and bursts
 * through EmitOne. Each step rebuilds the bounds in the simulation space and each emission widens
 * them. Submit reads this state and writes vertices facing the given camera.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/ribbon.h"

namespace dravik {
namespace {
constexpr float WORLD_GRAVITY = 9.81f;  // m/s²

// A margin of the particle's full size holds its quad at any rotation when the size curve gives 1:
// a corner lies about 0.71 of the size from the centre.
void Grow(Vec3& lo, Vec3& hi, Vec3 p, float margin) {
  lo = glm::min(lo, p - Vec3(margin));
  hi = glm::max(hi, p + Vec3(margin));
}
}  // namespace

// One draw serves all channels, so the result lies on the line between the two colours. Equal ends
// use up no random number.
Color ColorRange::Pick(Random& random) const {
  if (a == b) return a;
  return Lerp(a, b, random.Value());
}

ParticleSystem::ParticleSystem() {
  castShadows = false;
  receiveShadows = false;
  particles.resize(static_cast<size_t>(maxParticles));
}

void ParticleSystem::SetMaxParticles(int value) {
  maxParticles = std::max(value, 0);
  particles.resize(static_cast<size_t>(maxParticles));
  // Live particles sit at the front, so a smaller capacity drops those in the last slots.
  count = std::min(count, maxParticles);
}

void ParticleSystem::Awake() {
  if (World::Exists()) random.Seed(World::Get().Rng().Next());
  // Only this system starts here; those below it go by their own playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
  RenderComponent::OnEnable();
  placed = false;  // no jump in emitter velocity after a pause in activity
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  std::vector<ParticleSystem*> out;
  if (!withChildren) {
    out.push_back(this);
    return out;
  }
  for (auto& r : Owner().GetAllInChildren<ParticleSystem>(true))
    if (r) out.push_back(r.Get());
  // The system itself is in the list even if the search did not return it.
  if (std::find(out.begin(), out.end(), this) == out.end()) out.insert(out.begin(), this);
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  for (auto* s : Family(withChildren)) {
    // A system already playing keeps its cycle, so repeated calls neither restart it nor fire its
    // bursts again.
    if (s->playing) continue;
    s->playing = true;
    s->cycleTime = 0;
    s->emitDebt = 0;
    std::fill(s->burstsDone.begin(), s->burstsDone.end(), 0);
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (auto* s : Family(withChildren)) {
    s->playing = false;
    if (clear) s->count = 0;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (auto* s : Family(withChildren)) s->count = 0;
}

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitOverride& values, int n) {
  for (int i = 0; i < n; ++i) EmitOne(&values);
}

void ParticleSystem::EmitOne(const EmitOverride* values) {
  // At capacity the request is dropped, not postponed.
  if (count >= maxParticles) return;
  Particle& p = particles[static_cast<size_t>(count)];
  StartParticle(p, values);
  // An empty system's bounds are left over from earlier particles, so they restart at this one.
  if (count == 0) bounds = Bounds::FromMinMax(p.position, p.position);
  Vec3 lo = bounds.Min(), hi = bounds.Max();
  Grow(lo, hi, p.position, p.size);
  bounds = Bounds::FromMinMax(lo, hi);
  ++count;
}

// Writes every field, since the slot may hold a dead particle. Overrides come last and replace the
// picked values, an inherited velocity included.
void ParticleSystem::StartParticle(Particle& p, const EmitOverride* values) {
  Vec3 at{0};
  Vec3 dir = axis::FORWARD;
  switch (shape) {
    case EmitShape::Point: dir = random.OnUnitSphere(); break;
    case EmitShape::Sphere: {
      dir = random.OnUnitSphere();
      // The cube root spreads particles evenly through the volume: a draw of 0.125 gives half the
      // radius, and the ball within that holds an eighth of the volume.
      at = dir * shapeRadius * std::cbrt(random.Value());
      break;
    }
    case EmitShape::Cone: {
      // The same point sets both place and lean: particles at the centre go straight along +z,
      // those at the rim lean by the full shapeAngle. The clamp to 89 degrees keeps the tangent
      // finite.
      Vec2 d = random.InsideUnitCircle();
      at = Vec3(d * shapeRadius, 0);
      float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * DEG2RAD);
      dir = glm::normalize(Vec3(d.x * spread, d.y * spread, 1));
      break;
    }
  }
  float speed = startSpeed.Pick(random);
  const Object& o = Owner();
  bool local = space == SimulationSpace::Local;
  Vec3 inherited = emitterVelocity * inheritVelocity;
  if (local) {
    p.position = at;
    p.velocity = dir * speed + o.InverseTransformDirection(inherited);
  } else {
    p.position = o.TransformPoint(at);
    p.velocity = o.TransformDirection(dir) * speed + inherited;
  }
  p.color = startColor.Pick(random);
  p.size = startSize.Pick(random);
  // The floor of a millisecond keeps the division by lifetime in Submit from meeting zero.
  p.lifetime = std::max(startLifetime.Pick(random), 1e-3f);
  p.rotation = startRotation.Pick(random);
  p.age = 0;
  if (values) {
    if (values->position) p.position = local ? o.InverseTransformPoint(*values->position) : *values->position;
    if (values->velocity) p.velocity = local ? o.InverseTransformDirection(*values->velocity) : *values->velocity;
    if (values->color) p.color = *values->color;
    if (values->size) p.size = *values->size;
    if (values->lifetime) p.lifetime = std::max(*values->lifetime, 1e-3f);
  }
}

void ParticleSystem::Update() { Simulate(Time::Delta()); }

void ParticleSystem::Simulate(float dt) {
  // Also guards the division by dt below.
  if (dt <= 0) return;
  const Object& o = Owner();
  Vec3 here = o.Position();
  float moved = 0;
  // On the first step after enabling there is no earlier position to compare with, so the emitter
  // counts as still.
  if (placed) {
    moved = glm::distance(here, lastPosition);
    emitterVelocity = (here - lastPosition) / dt;
  } else {
    emitterVelocity = Vec3(0);
  }
  lastPosition = here;
  placed = true;

  // Age and move; the dead are replaced by the last live particle.
  Vec3 g(0, -WORLD_GRAVITY * gravity, 0);
  if (space == SimulationSpace::Local) g = o.InverseTransformDirection(g);
  // With drag 0.5 and a step of 0.1 s, 0.95 of the velocity stays. The floor at zero makes a long
  // step stop the particle instead of reversing it.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  Vec3 lo(0), hi(0);
  bool any = false;
  for (int i = 0; i < count;) {
    Particle& p = particles[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle moved in here has not been stepped yet.
      p = particles[static_cast<size_t>(--count)];
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    // Starting from the first survivor keeps the origin out of the box.
    if (!any) lo = hi = p.position;
    any = true;
    Grow(lo, hi, p.position, p.size);
    ++i;
  }
  bounds = Bounds::FromMinMax(lo, hi);

  // A stopped system has still aged and moved its particles by now.
  if (!playing) return;
  // The burst list is public and may have changed length since the last step.
  if (burstsDone.size() != bursts.size()) burstsDone.resize(bursts.size(), 0);
  cycleTime += dt;
  emitDebt += std::max(rate * rateMultiplier, 0.0f) * dt + std::max(ratePerMetre, 0.0f) * moved;
  // The fraction carries over: at rate 10 and steps of 0.25 s, 2.5 are owed, 2 are emitted and 0.5
  // stays, so the next step emits 3.
  auto owed = static_cast<int>(emitDebt);
  emitDebt -= static_cast<float>(owed);
  Emit(owed);
  for (size_t b = 0; b < bursts.size(); ++b) {
    // A long step catches up: with time 1, interval 0.5 and 3 cycles, going from 0.9 to 1.6 s
    // fires the repeats due at 1 and 1.5.
    const ParticleBurst& burst = bursts[b];
    while (burstsDone[b] < std::max(burst.cycles, 1) &&
           cycleTime >= burst.time + static_cast<float>(burstsDone[b]) * burst.interval) {
      Emit(burst.count);
      ++burstsDone[b];
    }
  }
  if (cycleTime >= duration) {
    if (looping) {
      // The overshoot is kept, so 5.02 s of a 5 s cycle becomes 0.02 and loops do not drift.
      cycleTime = duration > 0 ? std::fmod(cycleTime, duration) : 0;
      std::fill(burstsDone.begin(), burstsDone.end(), 0);
    } else {
      playing = false;
    }
  }
}

std::optional<Bounds> ParticleSystem::WorldBounds() const {
  if (count == 0) return Bounds{Owner().Position(), Vec3(0)};
  return space == SimulationSpace::Local ? bounds.Transformed(Owner().LocalToWorld()) : bounds;
}

std::shared_ptr<Texture> ParticleSystem::DefaultTexture() {
  static std::shared_ptr<Texture> dot = [] {
    constexpr int SIZE = 64;
    Image img(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / SIZE * 2 - 1;
        float r2 = std::min(dx * dx + dy * dy, 1.0f);
        // Opacity falls smoothly from 1 at the centre to 0 at the rim, with 0.5625 halfway out.
        float a = (1 - r2) * (1 - r2);
        img.SetPixel(x, y, {1, 1, 1, a});
      }
    auto t = std::make_shared<Texture>(std::move(img), "soft dot");
    t->filter = TextureFilter::Trilinear;
    return t;
  }();
  return dot;
}

const Material& ParticleSystem::DrawMaterial() const {
  if (material) return *material;
  return EffectMaterial(builtIn, additive, texture ? texture : DefaultTexture(), "particles");
}

void ParticleSystem::Submit(DrawList& out, const Camera& camera) const {
  if (count == 0) return;
  if (!mesh) {
    mesh = std::make_shared<Mesh>("particles");
    auto cap = static_cast<size_t>(maxParticles) * 4;
    mesh->positions.reserve(cap);
    mesh->uv.reserve(cap);
    mesh->colors.reserve(cap);
  }
  auto n = static_cast<size_t>(count);
  // Indices cover the capacity once; the submesh draws the live part.
  if (mesh->indices.size() < n * 6) {
    size_t quads = static_cast<size_t>(maxParticles);
    mesh->indices.resize(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
      auto v = static_cast<uint32_t>(q * 4);
      uint32_t* i = &mesh->indices[q * 6];
      // Two triangles share the diagonal from corner 0 to 2; the second quad gets 4, 5, 6 and 4,
      // 6, 7.
      i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
    mesh->submeshes.resize(1);
  }
  mesh->positions.resize(n * 4);
  mesh->uv.resize(n * 4);
  mesh->colors.resize(n * 4);
  const Object& cam = camera.Owner();
  Vec3 right = cam.Right(), up = cam.Up();
  bool local = space == SimulationSpace::Local;
  const Mat4& toWorld = Owner().LocalToWorld();
  // Vertices sit relative to the emitter, so blended draws sort by its distance.
  Vec3 origin = Owner().Position();
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles[i];
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float half = p.size * 0.5f * (sizeOverLifetime.Empty() ? 1.0f : sizeOverLifetime.Evaluate(t));
    Color c = p.color * colorOverLifetime.Evaluate(t);
    Vec3 centre = (local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position) - origin;
    Vec3 r = right * half, u = up * half;
    if (p.rotation != 0) {
      float s = std::sin(p.rotation * DEG2RAD), k = std::cos(p.rotation * DEG2RAD);
      // The second line still needs the unturned r, hence the temporary. At 90 degrees right
      // becomes up and up becomes minus right.
      Vec3 r2 = r * k + u * s;
      u = u * k - r * s;
      r = r2;
    }
    Vec3* v = &mesh->positions[i * 4];
    v[0] = centre - r - u, v[1] = centre - r + u, v[2] = centre + r + u, v[3] = centre + r - u;
    Vec2* uv = &mesh->uv[i * 4];
    uv[0] = {0, 0}, uv[1] = {0, 1}, uv[2] = {1, 1}, uv[3] = {1, 0};
    Color* col = &mesh->colors[i * 4];
    col[0] = col[1] = col[2] = col[3] = c;
  }
  mesh->submeshes[0] = {0, static_cast<uint32_t>(n * 6)};
  Bounds b = WorldBounds().value_or(Bounds{});
  mesh->SetFixedBounds({b.center - origin, b.extents});
  mesh->Changed();
  Mat4 model(1);
  // Only a translation: the emitter's rotation and scale are already in the centres of local
  // particles.
  model[3] = Vec4(origin, 1);
  out.Add({.mesh = mesh.get(),
           .material = &DrawMaterial(),
           .model = model,
           .castShadows = false,
           .receiveShadows = false});
}

}  // namespace dravik
