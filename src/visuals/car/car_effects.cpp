/*
 * Builds one car's visual effects in code: materials, flat meshes, particle systems and the
 * drivers that switch them. AddCarEffects makes the parts that need no rig and runs from
 * CarVisualization::Awake; AddRigEffects hangs meshes, sparks and anchors on the chassis joint
 * once BuildCarRig knows the wheel positions. The two halves meet in
 * CarVisualization::InitializeEffects, which hands the renderers and emitters stored in the
 * Chassis to the drivers held in CarEffects. Flames and surface sprays are passed on as functions,
 * so their drivers decide when to build them. The particle systems have playOnAwake off and wait
 * to be started.
 */
#include "visuals/car/car_effects.h"

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"
#include "visuals/car/chassis.h"

namespace dravik {
namespace {

// Each call makes a new material, so one panel can be recoloured or scrolled without touching
// another. It starts at a clear colour and zero offset, and a driver has to write a colour before
// the panel is meant to show.
std::shared_ptr<Material> Glow(bool flow) {
  auto m = std::make_shared<Material>(Shader::Find("glow"), flow ? "car flow" : "car glow");
  m->SetKeyword("FLOW", flow);
  m->blend = BlendMode::Additive;
  m->depthWrite = false;
  m->cull = CullMode::Off;
  m->SetColor("_BaseColor", Color::Clear());
  m->SetVector("_Offset", Vec4(0));
  return m;
}

std::shared_ptr<Material> Skid(const char* name, Color tint) {
  auto m = std::make_shared<Material>(Shader::Find("skid"), name);
  m->blend = BlendMode::Alpha;
  m->depthWrite = false;
  m->cull = CullMode::Off;
  m->SetColor("_Color", tint);
  return m;
}

// A quad from four corners, uv (0,0) at a and (1,1) at c.
std::shared_ptr<Mesh> Quad(const char* name, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // The corner order carries meaning: u runs from a to b and v from a to d, so the side panels
  // below have v running nose to tail. The normal comes from a, b and d, which must not lie on one
  // line. The materials used with these quads have culling off, so they show from both sides
  // whichever way the corners wind.
  auto mesh = std::make_shared<Mesh>(name);
  mesh->positions = {a, b, c, d};
  Vec3 n = Normalize(glm::cross(b - a, d - a));
  mesh->normals.assign(4, n);
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->Changed();
  return mesh;
}

// One flame: a long orange plume and a short white-hot core, both facing the camera.
Ref<BoostVfx> Flame(Ref<Object> parent) {
  // Created inactive and switched on last, so the fade times and the element list are complete
  // before the flame goes live.
  auto root = Object::CreateInactive("Flame", parent);
  auto vfx = root->Add<BoostVfx>();
  vfx->fadeInDuration = 0.1f;
  vfx->fadeOutDuration = 0.25f;
  struct Element {
    float length, width;
    Color head, tail;
  };
  const Element elements[] = {{0.95f, 0.34f, Color::Rgb(0xffb040, 0.95f), Color::Rgb(0xff3a10, 0)},
                              {0.45f, 0.16f, Color::Rgb(0xfff4d0, 1), Color::Rgb(0x60c8ff, 0)}};
  for (const auto& e : elements) {
    auto object = Object::Create("Plume", root);
    auto line = object->Add<LineRenderer>();
    line->worldSpace = false;
    // The line runs backwards along -z and bends up slightly: the plume's points lie at z 0,
    // -0.475 and -0.95, with its tip 0.05 up. Its width shrinks from 0.34 to 0.119. Local space
    // keeps it attached to the exhaust.
    line->points = {Vec3(0), {0, 0.02f, -e.length * 0.5f}, {0, 0.05f, -e.length}};
    line->style.startWidth = e.width;
    line->style.endWidth = e.width * 0.35f;
    line->style.colors = ColorGradient({{0, e.head}, {1, e.tail}});
    auto m = std::make_shared<Material>(Shader::Find("flame"), "boost flame");
    m->blend = BlendMode::Additive;
    m->depthWrite = false;
    m->cull = CullMode::Off;
    // Starts at zero alpha, and each line has its own material, so one flame can fade without
    // changing another.
    m->SetFloat("_Alpha", 0);
    line->style.material = m;
    vfx->elements.push_back(line);
  }
  root->SetActive(true);
  return vfx;
}

// Spray behind a wheel: a puff cone pointing back and up, in world space so it stays where it was thrown.
struct Spray {
  // The two ends of the start colour range, not distances.
  Color near, far;
  float size, speed, lifetime, gravity, rate;
  bool additive = false;
};

// Returns a recipe rather than a particle system. The spray is captured by value because the
// returned function outlives the local constants in AddCarEffects.
SurfaceParticleEffect::Template SprayOf(Spray s, bool front) {
  return [s, front](Ref<Object> parent) {
    auto object = Object::Create(front ? "SprayFront" : "SprayRear", parent);
    // Thrown up and out whichever way the car heads; the car's own speed leaves it behind.
    object->SetRotation(LookRotation(axis::UP, axis::FORWARD));
    auto p = object->Add<ParticleSystem>();
    p->playOnAwake = false;
    p->space = SimulationSpace::World;
    p->shape = EmitShape::Cone;
    p->shapeAngle = 55;
    p->shapeRadius = 0.15f;
    p->startLifetime = {s.lifetime * 0.6f, s.lifetime};
    p->startSpeed = {s.speed * 0.5f, s.speed};
    // Front wheels throw smaller and fewer puffs than rear ones: dust of size 0.9 starts at 0.54
    // to 0.81 in front and 0.72 to 1.08 behind, at 15.6 against 26 per second.
    p->startSize = {s.size * (front ? 0.6f : 0.8f), s.size * (front ? 0.9f : 1.2f)};
    p->startRotation = {0, 360};
    p->startColor = ColorRange(s.near, s.far);
    p->gravity = s.gravity;
    p->drag = 1.2f;
    p->rate = s.rate * (front ? 0.6f : 1.0f);
    p->additive = s.additive;
    // Multiplies the start size, so a puff swells to three times its first size while the colour
    // gradient fades it out.
    p->sizeOverLifetime = Curve::Linear(0, 0.6f, 1, 1.8f);
    p->colorOverLifetime = ColorGradient({{0, Color{1, 1, 1, 0.9f}}, {0.6f, Color{1, 1, 1, 0.5f}}, {1, Color{1, 1, 1, 0}}});
    p->SetMaxParticles(front ? 160 : 240);
    return p;
  };
}

// Gives each driver a named child object of its own under the car.
template <class T>
Ref<T> Driver(Ref<Object> car, const char* name) {
  return Object::Create(name, car)->Add<T>();
}

}  // namespace

CarEffects AddCarEffects(Ref<Object> car) {
  CarEffects fx;
  // Air control in blue, drifts in orange, nitro and pickups in green-yellow.
  const std::vector<Color> colours = {Color::Rgb(0x4fc3ff, 0.85f), Color::Rgb(0xff8a1f, 0.8f), Color::Rgb(0xc6ff3a, 0.9f)};
  fx.tireFeedback = Driver<TrailFeedbackDriver>(car, "TireFeedback");
  fx.downforceFeedback = Driver<TrailFeedbackDriver>(car, "DownforceFeedback");
  fx.driftFeedback = Driver<DriftFeedbackDriver>(car, "DriftFeedback");
  fx.doubleBoostFeedback = Driver<DoubleBoostFeedbackDriver>(car, "DoubleBoostFeedback");
  fx.nitroCollectFeedback = Driver<NitroCollectFeedbackDriver>(car, "NitroCollectFeedback");
  // These four share one colour table, so changing its order or a colour affects them together.
  // The casts give the list a single element type. The pickup driver is left out because it gets
  // its own table below.
  for (ColorFeedbackDriver* d : {static_cast<ColorFeedbackDriver*>(fx.tireFeedback.Get()), static_cast<ColorFeedbackDriver*>(fx.downforceFeedback.Get()),
                                 static_cast<ColorFeedbackDriver*>(fx.driftFeedback.Get()), static_cast<ColorFeedbackDriver*>(fx.doubleBoostFeedback.Get())})
    d->trailColors = colours;
  // The pickup pulse: nitro burning in yellow, a collected can in white-green.
  fx.nitroCollectFeedback->trailColors = {Color::Rgb(0xffffff, 0), Color::Rgb(0xffeb04, 0.8f), Color::Rgb(0xd8ffb0, 0.9f)};
  fx.boostFeedback = Driver<VfxFeedbackDriver>(car, "BoostFeedback");
  // Only the function is stored. The exhaust anchors do not exist yet; they reach the driver
  // through chassis.boostEmitters in InitializeEffects.
  fx.boostFeedback->vfxPrefab = Flame;

  fx.driftTrail.startWidth = 0.45f;
  fx.driftTrail.endWidth = 0.05f;
  fx.driftTrail.additive = true;
  // Copies the drift style as it stands here, so shared settings must be written above this line
  // and differences below it.
  fx.downforceTrail = fx.driftTrail;
  fx.downforceTrail.startWidth = 0.35f;

  // Skid marks take the colour of the ground they darken; none on undefined ground (menus).
  fx.trailMaterials = car->GetOrAdd<TyreTrailMaterialConfig>();
  fx.trailMaterials->materials = {
      {Skid("marks gravel", Color::Rgb(0x3a342c, 0.3f)), MaterialType::Gravel},
      {Skid("marks dirt", Color::Rgb(0x2e2018, 0.3f)), MaterialType::Dirt},
      {Skid("marks tarmac", Color::Rgb(0x141414, 0.55f)), MaterialType::Tarmac},
      {Skid("marks sand", Color::Rgb(0x8a6238, 0.32f)), MaterialType::Sand},
      {Skid("marks snow", Color::Rgb(0x8d9fb0, 0.35f)), MaterialType::Snow},
      {Skid("marks mud", Color::Rgb(0x24170f, 0.6f)), MaterialType::Mud},
  };
  // Kept apart from the surface table: it is handed to the trail controller as a separate
  // argument, whatever ground the track has.
  fx.skidMaterial = Skid("marks skid", Color::Rgb(0x120c08, 0.45f));
  fx.tyreTrailController = Object::Create("TyreTrails", car)->Add<TyreTrailController>();

  // Dust on dry ground, clods in mud, white spray in water and powder on snow.
  fx.surfaceParticles = Object::Create("SurfaceParticles", car)->Add<SurfaceParticleDriver>();
  // Values are positional: two colours, size, speed, lifetime, gravity, rate. Slightly negative
  // gravity lets dust and sand hang and drift upwards, while mud is small, fast and heavy at 7.0
  // speed and 1.4 gravity.
  const Spray dust{Color::Rgb(0xb08a62, 0.55f), Color::Rgb(0xcfb591, 0.4f), 0.9f, 2.5f, 1.1f, -0.05f, 26};
  const Spray sand{Color::Rgb(0xd8b98a, 0.55f), Color::Rgb(0xe9d3a8, 0.4f), 1.0f, 2.8f, 1.2f, -0.05f, 30};
  const Spray mud{Color::Rgb(0x6b4a2e, 1), Color::Rgb(0x8a6440, 0.95f), 0.42f, 7.0f, 0.9f, 1.4f, 60};
  const Spray water{Color::Rgb(0xeaf6ff, 0.75f), Color::Rgb(0xb8dcf0, 0.55f), 0.55f, 5.0f, 0.7f, 1.1f, 45};
  const Spray snow{Color::Rgb(0xf4f8fc, 0.7f), Color::Rgb(0xdde8f2, 0.5f), 0.8f, 3.0f, 1.0f, 0.1f, 30};
  // Deep variants reuse the recipe of their shallow surface. A surface missing from this list,
  // such as tarmac, gets no effect registered.
  const std::pair<MaterialType, Spray> surfaces[] = {
      {MaterialType::Dirt, dust},   {MaterialType::Gravel, dust}, {MaterialType::Sand, sand},  {MaterialType::DeepSand, sand},
      {MaterialType::Mud, mud},     {MaterialType::DeepMud, mud}, {MaterialType::Water, water}, {MaterialType::Snow, snow},
      {MaterialType::DeepSnow, snow}};
  for (const auto& [type, spray] : surfaces) {
    auto effect = fx.surfaceParticles->AddEffect(type);
    effect->prefab_Front = SprayOf(spray, true);
    effect->prefab_Rear = SprayOf(spray, false);
    effect->waterEffect = type == MaterialType::Water;
  }
  return fx;
}

// Emits a steady stream while playing, not a single burst, so the caller both starts and stops it.
// At 90 per second and at most 0.4 s of life about 36 sparks are alive, which fits under the cap
// of 40. World space leaves them where they were struck.
Ref<ParticleSystem> BuildCollisionSparks(Ref<Object> parent) {
  auto object = Object::Create("CollisionSparks", parent);
  auto sparks = object->Add<ParticleSystem>();
  sparks->playOnAwake = false;
  sparks->space = SimulationSpace::World;
  sparks->shape = EmitShape::Sphere;
  sparks->shapeRadius = 0.15f;
  sparks->rate = 90;
  sparks->startLifetime = {0.15f, 0.4f};
  sparks->startSpeed = {3, 8};
  sparks->startSize = {0.06f, 0.14f};
  sparks->startColor = ColorRange(Color::Rgb(0xfff4c0, 1), Color::Rgb(0xff9a30, 1));
  sparks->gravity = 1.2f;
  sparks->drag = 1.2f;
  sparks->additive = true;
  sparks->sizeOverLifetime = Curve::Linear(0, 1, 1, 0.25f);
  sparks->colorOverLifetime = ColorGradient({{0, Color::White()}, {0.5f, Color{1, 0.85f, 0.5f, 0.9f}}, {1, Color{1, 0.4f, 0.2f, 0}}});
  sparks->castShadows = sparks->receiveShadows = false;
  sparks->SetMaxParticles(40);
  return sparks;
}

void AddRigEffects(Chassis& chassis, Ref<Object> joint, Vec3 half, float radius, const std::vector<Vec3>& exhausts) {
  // The joint's origin is at wheel-centre height, so the road lies at -radius. With a radius of
  // 0.42 this gives -0.36, 6 cm above the road, which keeps the flat quads clear of its surface.
  float ground = -radius + 0.06f;
  // The drift pool, a little wider and longer than the wheels stand.
  auto pool = Object::Create("DriftGlow", joint);
  // Wheels at x 0.8 and z 1.2 give half extents of 1.3 and 2.1, a pool 2.6 wide and 4.2 long.
  Vec3 p{half.x + 0.5f, ground, half.z + 0.9f};
  auto glow = pool->Add<MeshRenderer>(Quad("drift glow", {-p.x, p.y, -p.z}, {p.x, p.y, -p.z}, {p.x, p.y, p.z}, {-p.x, p.y, p.z}), Glow(false));
  glow->castShadows = glow->receiveShadows = false;
  chassis.driftRenderers.push_back(glow);
  // Two light panels along the flanks, just outside the wheels, for nitro and pickups.
  for (float side : {-1.0f, 1.0f}) {
    auto panel = Object::Create("NitroFlow", joint);
    // The top edge is 1.9 radii above the road, taken back into the joint's frame. For a radius of
    // 0.42 and half.x of 0.8 the panel stands at x 1.02 and reaches from -0.26 to 0.378.
    float x = side * (half.x + 0.22f), lo = ground + 0.1f, hi = radius * 1.9f - radius;
    auto flow = panel->Add<MeshRenderer>(Quad("nitro flow", {x, lo, half.z + 0.6f}, {x, hi, half.z + 0.6f}, {x, hi, -half.z - 0.9f}, {x, lo, -half.z - 0.9f}), Glow(true));
    flow->castShadows = flow->receiveShadows = false;
    chassis.doubleBoostRenderers.push_back(flow);
    auto pulse = Object::Create("CollectFlow", joint);
    // Scaling x by 1.04 moves this panel outwards on both sides, since x carries the sign of its
    // side. It lies about 4 cm outside the nitro panel and stands 0.15 taller, so the two never
    // share a plane.
    auto collect = pulse->Add<MeshRenderer>(Quad("collect flow", {x * 1.04f, lo, half.z + 0.6f}, {x * 1.04f, hi + 0.15f, half.z + 0.6f}, {x * 1.04f, hi + 0.15f, -half.z - 0.9f}, {x * 1.04f, lo, -half.z - 0.9f}), Glow(true));
    collect->castShadows = collect->receiveShadows = false;
    chassis.nitroCollectRenderers.push_back(collect);
  }
  // A collected can bursts into sparks around the car, once per pickup; they ride along with it.
  auto burstObject = Object::Create("NitroCollectBurst", joint);
  burstObject->SetLocalPosition({0, radius * 0.9f, 0});
  auto burst = burstObject->Add<ParticleSystem>();
  burst->playOnAwake = false;
  burst->looping = false;
  burst->duration = 0.7f;
  burst->rate = 0;
  // With the rate at zero, particles come from this burst alone; the cap of 32 below matches its
  // count, so raise both together.
  burst->bursts = {{0, 32, 1, 0}};
  burst->shape = EmitShape::Sphere;
  // A very narrow car still gets a sphere of half a metre.
  burst->shapeRadius = std::max(half.x, 0.5f);
  burst->startSpeed = {2.5f, 6};
  burst->startLifetime = {0.3f, 0.6f};
  burst->startSize = {0.16f, 0.34f};
  burst->startColor = ColorRange(Color::Rgb(0xd8ffb0, 1), Color::Rgb(0xfff27a, 1));
  burst->drag = 2.5f;
  burst->additive = true;
  burst->sizeOverLifetime = Curve::Linear(0, 1, 1, 0.2f);
  burst->colorOverLifetime = ColorGradient({{0, Color::White()}, {0.7f, Color{1, 1, 1, 0.6f}}, {1, Color{1, 1, 1, 0}}});
  burst->castShadows = burst->receiveShadows = false;
  burst->SetMaxParticles(32);
  chassis.nitroCollectParticles = burst;
  // The blob shadow grounds the car where the sun's shadow is thin; the headlight pools show at night.
  auto blob = [&](const char* name, bool light) {
    auto m = std::make_shared<Material>(Shader::Find("blob"), name);
    m->SetKeyword("LIGHT", light);
    m->blend = light ? BlendMode::Additive : BlendMode::Alpha;
    m->depthWrite = false;
    m->cull = CullMode::Off;
    m->SetColor("_Color", Color::Black());
    m->SetFloat("_Intensity", 0.45f);
    return m;
  };
  auto shadowObject = Object::Create("BlobShadow", joint);
  Vec3 s{half.x + 0.35f, ground - 0.01f, half.z + 0.7f};
  auto shadow = shadowObject->Add<MeshRenderer>(Quad("blob shadow", {-s.x, s.y, -s.z}, {s.x, s.y, -s.z}, {s.x, s.y, s.z}, {-s.x, s.y, s.z}), blob("blob shadow", false));
  shadow->castShadows = shadow->receiveShadows = false;
  chassis.blobShadow = shadow;
  auto lights = Object::Create("BlobLights", joint);
  float front = half.z + 0.6f;
  auto headlights = lights->Add<MeshRenderer>(Quad("light pool", {-1.6f, ground, front}, {1.6f, ground, front}, {2.4f, ground, front + 6}, {-2.4f, ground, front + 6}), blob("light pool", true));
  headlights->castShadows = headlights->receiveShadows = false;
  chassis.blobLights.push_back(lights);
  // Dark until the chassis is told otherwise through SetLightsActive, which PostInitialize calls
  // with the track's setting.
  lights->SetActive(false);
  // While boosting, each exhaust also spits hot sparks that the car leaves behind; the binder finds
  // them under the boost effect and keeps them stopped until a boost.
  auto boostEffect = exhausts.empty() ? Ref<Object>() : Object::Create("BoostEffect", joint);
  for (Vec3 e : exhausts) {
    auto anchor = Object::Create("BoostEmitter", joint);
    // Exhaust points are measured from the ground, the joint from the wheel centres, so the radius
    // comes off: a pipe at height 0.35 with a radius of 0.42 sits at -0.07. The sparks use the
    // same offset because their parent stays at the joint's origin.
    anchor->SetLocalPosition(e - Vec3(0, radius, 0));
    chassis.boostEmitters.push_back(anchor);
    auto sparksObject = Object::Create("BoostSparks", boostEffect);
    sparksObject->SetLocalPosition(e - Vec3(0, radius, 0));
    sparksObject->SetLocalRotation(AngleAxis(180, axis::UP));  // out of the pipe, backwards
    auto sparks = sparksObject->Add<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->space = SimulationSpace::World;
    sparks->shape = EmitShape::Cone;
    sparks->shapeAngle = 14;
    sparks->shapeRadius = 0.04f;
    sparks->rate = 36;
    sparks->startLifetime = {0.18f, 0.4f};
    sparks->startSpeed = {3, 6.5f};
    sparks->startSize = {0.05f, 0.11f};
    sparks->startColor = ColorRange(Color::Rgb(0xffe6a0, 1), Color::Rgb(0xff8a2a, 1));
    sparks->gravity = 0.8f;
    sparks->drag = 1.5f;
    sparks->additive = true;
    sparks->sizeOverLifetime = Curve::Linear(0, 1, 1, 0.3f);
    sparks->colorOverLifetime = ColorGradient({{0, Color::White()}, {0.6f, Color{1, 0.8f, 0.6f, 0.8f}}, {1, Color{1, 0.5f, 0.3f, 0}}});
    sparks->castShadows = sparks->receiveShadows = false;
    sparks->SetMaxParticles(20);
  }
  // Added even without exhausts, because the surface spray is also given this binder.
  chassis.vfxBinder = joint->Add<VfxBinder>();
  chassis.vfxBinder->boostEffect = boostEffect;
}

}  // namespace dravik
