/*
 * Builds the exhaust's particle systems in code and plays them on request. BuildExhaust fills in
 * the templates and then calls Initialize, which keeps the idle smoke as it is but makes two
 * copies of each backfire template. From then on the idle smoke is steered by rewriting its burst
 * counts, and each bang plays one set of copies and moves on to the other. Stopping switches the
 * whole object off, so StartSystem has to switch it on again.
 */
#include "visuals/car/exhaust_particles.h"

#include <cmath>

#include "engine/core/time.h"

namespace dravik {

// Scales the saved counts, not the current ones, so repeated calls don't compound. The result is
// cut to a whole number: a count of 3 gives 1 at pressure 0.5 and nothing below a third.
void ExhaustParticles::IdleExhaust::SetPressure(float pressure) {
  if (!source) return;
  pressure = std::max(pressure, 0.0f);
  // Stops at the shorter list, in case the source's bursts were replaced after Initialize.
  for (size_t i = 0; i < defaultBursts.size() && i < source->bursts.size(); ++i) {
    auto b = defaultBursts[i];
    b.count = static_cast<int>(pressure * static_cast<float>(defaultBursts[i].count));
    source->bursts[i] = b;
  }
}

// Copies the settings one by one onto a new sibling at the same local pose. A setting added to the
// templates must be added here too, or the copies keep its default. An empty source gives an empty
// reference, which TriggerBackfire skips.
Ref<ParticleSystem> ExhaustParticles::CreateInstance(const Ref<ParticleSystem>& source) {
  if (!source) return {};
  auto copy = Object::Create(source->Owner().Name() + "Copy", source->Owner().Parent());
  copy->SetLocalPose(source->Owner().LocalPosition(), source->Owner().LocalRotation());
  auto p = copy->Add<ParticleSystem>();
  const ParticleSystem& s = *source;
  p->duration = s.duration;
  p->looping = s.looping;
  p->playOnAwake = false;
  p->startLifetime = s.startLifetime;
  p->startSpeed = s.startSpeed;
  p->startSize = s.startSize;
  p->startRotation = s.startRotation;
  p->startColor = s.startColor;
  p->gravity = s.gravity;
  p->drag = s.drag;
  p->space = s.space;
  p->rate = s.rate;
  p->bursts = s.bursts;
  p->shape = s.shape;
  p->shapeAngle = s.shapeAngle;
  p->shapeRadius = s.shapeRadius;
  p->sizeOverLifetime = s.sizeOverLifetime;
  p->colorOverLifetime = s.colorOverLifetime;
  p->additive = s.additive;
  p->SetMaxParticles(s.MaxParticles());
  p->Stop(false, true);
  return p;
}

void ExhaustParticles::Initialize() {
  idleSystem.source = idleParticles;
  // Saved before the first SetPressure, which overwrites the counts in the source; taken later, a
  // scaled count would become the new full strength.
  if (idleParticles) idleSystem.defaultBursts = idleParticles->bursts;
  for (auto& o : overflowInstances) o = CreateInstance(overflowParticles);
  // Two sets let a second bang start while the particles of the first are still in the air.
  for (auto& b : backfireInstances)
    b = {CreateInstance(backfire.fireParticles), CreateInstance(backfire.streakParticles), CreateInstance(backfire.sparkParticles)};
  overflowIndex = backfireIndex = 0;
  particles = {idleSystem.source};
  for (auto& o : overflowInstances) particles.push_back(o);
  for (auto& b : backfireInstances) particles.insert(particles.end(), {b.fireParticles, b.streakParticles, b.sparkParticles});
}

void ExhaustParticles::StartSystem() {
  // Comes first because task_Stop leaves the object inactive.
  Owner().SetActive(true);
  overflowIndex = backfireIndex = 0;
  if (idleSystem.source) idleSystem.source->Play(false);
  idleSystem.SetPressure(1);  // full smoke again after a stop faded it out
}

void ExhaustParticles::StopSystem(float predelay) {
  // The fade runs as a task of this component, so it is started only while the object is active.
  if (Owner().ActiveInHierarchy()) StartTask(task_Stop(predelay));
}

Task ExhaustParticles::task_Stop(float predelay) {
  co_await Seconds(predelay);
  float timer = 0;
  while (timer < 1) {
    co_await EndOfFrame();
    timer += Time::Delta();
    // The last frame can carry the timer past 1, for example to 1.02; the clamp makes that exactly
    // zero pressure before the object goes inactive.
    idleSystem.SetPressure(1 - Clamp01(timer));
  }
  Owner().SetActive(false);
}

void ExhaustParticles::TriggerBackfire() {
  if (auto& o = overflowInstances[static_cast<size_t>(overflowIndex)]) o->Play(false);
  auto& b = backfireInstances[static_cast<size_t>(backfireIndex)];
  for (auto* p : {&b.sparkParticles, &b.fireParticles, &b.streakParticles})
    if (*p) (*p)->Play(false);
  // The indices go 0, 1, 0 and advance even when a copy is empty, so smoke and flames stay in
  // step.
  overflowIndex = (overflowIndex + 1) % static_cast<int>(overflowInstances.size());
  backfireIndex = (backfireIndex + 1) % static_cast<int>(backfireInstances.size());
}

namespace {

// The common base of the templates: with a rate of 0 they emit through bursts alone, and in world
// space the particles stay behind as the car drives off.
Ref<ParticleSystem> Template(Ref<Object> parent, const char* name) {
  auto object = Object::Create(name, parent);
  auto p = object->Add<ParticleSystem>();
  p->playOnAwake = false;
  p->space = SimulationSpace::World;
  p->shape = EmitShape::Cone;
  p->rate = 0;
  p->looping = false;
  p->duration = 0.3f;
  return p;
}

}  // namespace

Ref<ExhaustParticles> BuildExhaust(Ref<Object> pipe) {
  auto root = Object::Create("Exhaust", pipe);
  root->SetLocalRotation(AngleAxis(180, axis::UP));  // out of the back
  auto exhaust = root->Add<ExhaustParticles>();
  // Idle smoke: small grey puffs twice a second, grown by the pressure.
  auto idle = Template(root, "IdleSmoke");
  // The only looping system. Its particles live 0.8 to 1.3 s against a loop of 0.5 s, so
  // successive puffs overlap into a steady trail.
  idle->looping = true;
  idle->duration = 0.5f;
  idle->bursts = {{0, 3, 1, 0.1f}};
  idle->startLifetime = {0.8f, 1.3f};
  idle->startSpeed = {0.6f, 1.2f};
  idle->startSize = {0.18f, 0.3f};
  idle->startColor = ColorRange(Color::Rgb(0x9a9a9a, 0.35f), Color::Rgb(0xc8c8c8, 0.25f));
  // Negative gravity lets the smoke drift up, while the sparks below get 1 and fall.
  idle->gravity = -0.05f;
  idle->additive = false;
  idle->sizeOverLifetime = Curve::Linear(0, 0.6f, 1, 2.2f);
  idle->colorOverLifetime = ColorGradient({{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}});
  // A dark puff with each bang.
  auto puff = Template(root, "BackfireSmoke");
  puff->bursts = {{0, 8, 1, 0.1f}};
  puff->startLifetime = {0.5f, 0.9f};
  puff->startSpeed = {1.5f, 3};
  puff->startSize = {0.25f, 0.45f};
  puff->startColor = ColorRange(Color::Rgb(0x3a3a3a, 0.6f), Color::Rgb(0x5a5a5a, 0.5f));
  puff->additive = false;
  puff->sizeOverLifetime = Curve::Linear(0, 0.8f, 1, 2);
  puff->colorOverLifetime = ColorGradient({{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}});
  exhaust->idleParticles = idle;
  exhaust->overflowParticles = puff;
  // The bang: an orange flash, flame streaks and a spray of sparks.
  auto fire = Template(root, "BackfireFire");
  fire->bursts = {{0, 6, 1, 0.1f}};
  // The three flame systems differ mostly in cone and reach. Leaving drag aside, the flash gets at
  // most 4 * 0.15 = 0.6 from the pipe, the streaks 9 * 0.18 = 1.62 in a narrow cone, and the
  // sparks 8 * 0.5 = 4 in a wide one.
  fire->shapeAngle = 10;
  fire->startLifetime = {0.08f, 0.15f};
  fire->startSpeed = {2, 4};
  fire->startSize = {0.35f, 0.55f};
  fire->startColor = ColorRange(Color::Rgb(0xffb347), Color::Rgb(0xff5a1f));
  auto streak = Template(root, "BackfireStreak");
  streak->bursts = {{0, 4, 1, 0.1f}};
  streak->shapeAngle = 6;
  streak->startLifetime = {0.1f, 0.18f};
  streak->startSpeed = {6, 9};
  streak->startSize = {0.12f, 0.2f};
  streak->startColor = ColorRange(Color::Rgb(0xfff0b0), Color::Rgb(0xffa040));
  auto sparks = Template(root, "BackfireSparks");
  sparks->bursts = {{0, 12, 1, 0.1f}};
  sparks->shapeAngle = 30;
  sparks->startLifetime = {0.25f, 0.5f};
  sparks->startSpeed = {4, 8};
  sparks->startSize = {0.03f, 0.06f};
  sparks->gravity = 1;
  sparks->startColor = ColorRange(Color::Rgb(0xffe08a), Color::Rgb(0xffffff));
  exhaust->backfire = {fire, streak, sparks};
  // Must follow the assignments above: Initialize copies the templates as they are now, and later
  // changes to them don't reach the copies.
  exhaust->Initialize();
  return exhaust;
}

}  // namespace dravik
