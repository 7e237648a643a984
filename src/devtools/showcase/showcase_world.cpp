/*
 * Builds the stage behind the dialog and runs what moves on it. GroundHeight is the one source of
 * the terrain: the ground mesh and its collider, the ball's start, the figure, the sign, the
 * camera's target and the dropped balls all take their height from it, so a change to the hills
 * moves them together. The rolling ball runs down the track under physics, raises dust from Update
 * while it touches ground, and is put back at its start from FixedUpdate. The dialog acts on this
 * world through the ball and the dropper that BuildShowcaseWorld returns.
 */
#include "devtools/showcase/showcase_world.h"

#include "toolbox/text/font_asset_3d_authoring.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/text/text_object_3d.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"

namespace dravik::devtools {
namespace {

// The ground is centred on the origin, so it reaches 30 m each way, and 96 cells a side make each
// 0.625 m wide.
constexpr float GROUND_SIZE = 60;  // metres a side
constexpr int GROUND_CELLS = 96;
constexpr float BALL_RADIUS = 0.45f;
// The height is left at 0 and is not used; BuildShowcaseWorld asks GroundHeight for it.
const Vec3 FIGURE_AT{2.6f, 0, 1.5f};

// Makes a new material on each call, so colouring one object leaves the others alone.
std::shared_ptr<Material> Lit(Color color) {
  auto m = std::make_shared<Material>(Shader::Find("lit"), "showcase");
  m->SetColor("color", color);
  return m;
}

void BuildGround() {
  auto mesh = shapes::Plane(Vec2(GROUND_SIZE), GROUND_CELLS, GROUND_CELLS);
  mesh->colors.resize(mesh->positions.size());
  const Color grass = Color::Rgb(0x6f9a4a), dry = Color::Rgb(0xb59a62), track = Color::Rgb(0x9a7a56);
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    Vec3& p = mesh->positions[i];
    // Written through the reference into the mesh itself. The collider is made from these same
    // positions further down, so the ball rolls on the surface that is drawn.
    p.y = GroundHeight(p.x, p.z);
    // A dirt track along the ball's path, dry crests and grassy hollows elsewhere.
    float crest = Clamp01((p.y - GroundHeight(p.x, 8.0f) + 1.2f) / 2.4f);
    Color c = Lerp(grass, dry, crest * 0.6f);
    // Full track colour within about 0.67 m of z = 1, fading to none at about 1.78 m.
    float onTrack = Clamp01(1.6f - std::abs(p.z - 1) * 0.9f);
    mesh->colors[i] = Lerp(c, track, onTrack);
  }
  // The plane's normals were for flat ground, so they are worked out again from the raised
  // vertices.
  mesh->RecalculateNormals();
  mesh->Changed();
  auto ground = Object::Create("Ground");
  ground->Add<MeshRenderer>(mesh, Lit(Color::White()));
  MeshShape shape{mesh->positions, mesh->indices, {}};
  ground->Add<MeshCollider>()->SetMesh(std::move(shape));
}

Ref<RollingBall> BuildBall() {
  auto mesh = shapes::Sphere(BALL_RADIUS, 24, 16);
  // Coloured quarters, so that the roll shows.
  mesh->colors.resize(mesh->positions.size());
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    Vec3 p = mesh->positions[i];
    // Crossing any of the three axis planes flips this test, so neighbouring eighths of the sphere
    // differ in colour.
    mesh->colors[i] = (p.x * p.y >= 0) == (p.z >= 0) ? Color::Rgb(0xff7a1a) : Color::Rgb(0xf3f5f8);
  }
  mesh->Changed();
  auto ball = Object::Create("Ball");
  // Starts 0.2 m clear of the ground and drops onto it. RollingBall keeps the same point for its
  // resets.
  Vec3 start{9, GroundHeight(9, 1) + BALL_RADIUS + 0.2f, 1};
  ball->SetPosition(start);
  ball->Add<MeshRenderer>(mesh, Lit(Color::White()));
  ball->Add<SphereCollider>()->SetRadius(BALL_RADIUS);
  auto body = ball->Add<Rigidbody>();
  body->SetMass(2);
  body->SetContinuousCollision(true);
  body->SetNeverSleep(true);
  body->SetAngularDrag(0.05f);
  auto trail = ball->Add<TrailRenderer>();
  trail->time = 0.5f;
  trail->style.startWidth = 0.5f;
  trail->style.endWidth = 0.05f;
  trail->style.colors = {{0, Color::Rgb(0xfff4e0, 0.55f)}, {1, Color::Rgb(0xffb060, 0)}};
  trail->style.additive = false;
  auto roll = ball->Add<RollingBall>();
  roll->start = start;

  // Dust stays where it was raised: a world-space system that the ball feeds by hand.
  auto dust = Object::Create("Dust")->Add<ParticleSystem>();
  // Nothing comes out by itself: RollingBall::Update emits each puff.
  dust->rate = 0;
  dust->space = SimulationSpace::World;
  dust->additive = false;
  dust->startLifetime = {0.8f, 1.4f};
  dust->startSize = {0.25f, 0.5f};
  dust->startColor = {Color::Rgb(0xc8ab82, 0.55f), Color::Rgb(0xa88a62, 0.4f)};
  dust->sizeOverLifetime = Curve{{0, 0.5f}, {1, 1.8f}};
  dust->colorOverLifetime = {{0, Color::White()}, {1, Color::Rgb(0xffffff, 0)}};
  dust->drag = 1.5f;
  dust->gravity = -0.05f;
  dust->SetMaxParticles(200);
  roll->dust = dust;
  auto sparkle = Object::Create("Sparkle")->Add<ParticleSystem>();
  sparkle->rate = 0;
  sparkle->looping = false;
  sparkle->space = SimulationSpace::World;
  sparkle->shape = EmitShape::Sphere;
  sparkle->shapeRadius = 0.2f;
  sparkle->startSpeed = {1.5f, 3.5f};
  sparkle->startLifetime = {0.5f, 0.9f};
  sparkle->startSize = {0.15f, 0.32f};
  sparkle->startColor = {Color::Rgb(0xfff2a0), Color::Rgb(0xffa040)};
  sparkle->colorOverLifetime = {{0, Color::White()}, {1, Color::Rgb(0xffffff, 0)}};
  sparkle->gravity = 0.6f;
  sparkle->SetMaxParticles(80);
  roll->sparkle = sparkle;
  return roll;
}

}  // namespace

float GroundHeight(float x, float z) {
  // Rolling hills, flattened along the track (z near 1), which runs downhill towards -x in a shallow
  // gully with small bumps: the ball always finds its way down.
  float hills = 0.9f * std::sin(0.35f * x + 0.4f) * std::cos(0.23f * z) + 0.5f * std::sin(0.19f * z + 0.7f * x) +
                0.6f * std::cos(0.11f * z - 0.3f);
  // Runs from 0 on the track to 1 at 7 m from it, where the hills have their full height. On the
  // track 5 percent of them is left, too little to undo the slope: the track rises by at least
  // 0.064 per metre of x, and the hills take away at most about 0.033.
  float away = Clamp01(std::abs(z - 1) / 7);
  // Shapes the gully's sides: they rise steeply at first and level off below 0.6 m, with 0.3 m
  // reached 3 m from the centre line.
  float across = (z - 1) * (z - 1) / 9;
  float track = 0.12f * x + 0.08f * std::sin(0.7f * x) + 0.6f * across / (1 + across);
  return track + hills * (0.05f + 0.95f * away * away);
}

void DroppedBall::Start() {
  Vec3 p = Owner().Position();
  // Only ever lifts the ball: one dropped high keeps its height, one that would start in a hill is
  // raised. With a radius of 0.25 the centre is at least 0.55 above the ground.
  Owner().SetPosition({p.x, std::max(p.y, GroundHeight(p.x, p.z) + radius + 0.3f), p.z});
}

void DroppedBall::FixedUpdate() {
  if (Owner().Position().x < removeBelowX) Object::Destroy(OwnerRef());
}

void RollingBall::Kick() {
  auto body = Owner().Get<Rigidbody>();
  // A velocity change leaves mass out of it: the ball gains 6 m/s towards -x and 2.5 m/s upwards
  // whatever it weighs.
  body->AddForce({-6, 2.5f, 0}, ForceMode::VelocityChange);
  if (sparkle) {
    // The sparkle is an object of its own, so it is brought to the ball before the burst.
    sparkle->Owner().SetPosition(Owner().Position());
    sparkle->Emit(40);
  }
}

void RollingBall::Update() {
  if (!dust) return;
  auto body = Owner().Get<Rigidbody>();
  Vec3 at = Owner().Position(), velocity = body->Velocity();
  float speed = glm::length(velocity);
  if (speed < 0.6f) return;
  // The ray starts inside the ball: its own collider is skipped.
  std::optional<RaycastHit> ground;
  // The ray runs 0.6 m down from the centre, 0.15 m past the ball's surface, so a ball well off
  // the ground raises no dust.
  for (auto& hit : Physics::RaycastAll(at, -axis::UP, BALL_RADIUS + 0.15f, Layers::ALL, 4))
    if (hit.body != body) {
      ground = hit;
      break;
    }
  if (!ground) return;
  // More puffs the faster it rolls; each is thrown up and back from the contact point.
  dustDebt += std::min(speed, 12.0f) * 3 * Time::Delta();
  // The debt carries fractions of a puff from frame to frame, so the rate does not depend on the
  // frame rate. At 4 m/s it grows by 12 a second: at 60 frames a second that is 0.2 a frame, one
  // puff every fifth frame. Above 12 m/s it stays at 36 a second.
  for (; dustDebt >= 1; dustDebt -= 1) {
    ParticleSystem::EmitOverride puff;
    puff.position = ground->point + Vec3(0, 0.08f, 0);
    puff.velocity = -velocity * 0.15f + Vec3(0, 0.6f, 0);
    dust->Emit(puff);
  }
}

void RollingBall::FixedUpdate() {
  auto body = Owner().Get<Rigidbody>();
  Vec3 p = body->Position();
  // The ball is left alone while all three hold; running past the end, falling or leaving the
  // ground's side edges sends it back.
  if (p.x > resetBelowX && p.y > -20 && std::abs(p.z) < GROUND_SIZE * 0.5f) return;
  body->SetPosition(start);
  // Both speeds are cleared, or the ball would carry on from the start with the motion it had.
  body->SetVelocity(Vec3(0));
  body->SetAngularVelocity(Vec3(0));
}

void StageCamera::LateUpdate() {
  auto camera = Owner().Get<Camera>();
  // Where on screen the target should sit, in -1..1 of the view: above the dialog in portrait,
  // left of it in landscape.
  bool landscape = camera->Aspect() > 1;
  Vec2 spot = landscape ? Vec2(-0.48f, 0.1f) : Vec2(0, 0.52f);
  float away = landscape ? distance * 0.7f : distance;
  Vec3 eye = target + Vec3(landscape ? -2 : 0, 3.2f, -away);
  Owner().SetPosition(eye);
  float tanY = std::tan(camera->fieldOfView * 0.5f * DEG2RAD);
  // The direction, in the camera's own space, of a point at the wanted spot: half the view's
  // height at distance 1 is tanY, and the aspect widens it for x.
  Vec3 inView = glm::normalize(Vec3(spot.x * tanY * camera->Aspect(), spot.y * tanY, 1));
  Quat toTarget = LookRotation(glm::normalize(target - eye));
  // Read from the right: the inverse turns that direction onto straight ahead, and toTarget turns
  // straight ahead onto the target. So the target lands on the spot and not in the centre; in
  // portrait 0.52 puts it 76 percent of the way up the screen.
  Owner().SetRotation(toTarget * glm::inverse(LookRotation(inView)));
}

ShowcaseWorld BuildShowcaseWorld() {
  auto& look = RenderSettings::Current();
  // The settings are shared, so they go back to their defaults first and nothing set before this
  // scene stays in force.
  look = {};
  look.fog = FogMode::Linear;
  look.fogStart = 18;
  look.fogEnd = 70;
  look.skyTop = Color::Rgb(0x2a64b8);
  look.skyHorizon = Color::Rgb(0xb4d0ea);
  // The same colour as the horizon, so that distant ground fades into the sky without an edge.
  look.fogColor = look.skyHorizon;
  look.ambient = Color::Rgb(0x56606e);

  auto sun = Object::Create("Sun");
  sun->SetLocalEulerAngles({48, -35, 0});
  auto light = sun->Add<Light>();
  light->shadows = ShadowMode::Soft;
  light->intensity = 1.15f;
  light->color = Color::Rgb(0xfff1da);
  light->shadowDistance = 40;

  BuildGround();
  ShowcaseWorld world;
  world.ball = BuildBall();
  world.figure = BuildFigure({FIGURE_AT.x, GroundHeight(FIGURE_AT.x, FIGURE_AT.z), FIGURE_AT.z});
  // Small balls dropped over the top of the slope, one a kick.
  auto dropper = Object::Create("MoreBalls");
  world.moreBalls = dropper->Add<MoreBalls>();
  world.moreBalls->xPos = 6;
  world.moreBalls->yPos = 3;
  // Called for each extra ball. It is made inactive and returned that way, with the radius that
  // DroppedBall::Start reads already set.
  world.moreBalls->ball = [](Ref<Object> parent) {
    constexpr float RADIUS = 0.25f;
    auto ball = Object::CreateInactive("ExtraBall", parent);
    ball->Add<MeshRenderer>(shapes::Sphere(RADIUS, 16, 10), Lit(Color::Rgb(0x3aa0ff)));
    ball->Add<SphereCollider>()->SetRadius(RADIUS);
    auto body = ball->Add<Rigidbody>();
    body->SetMass(0.5f);
    body->SetContinuousCollision(true);
    ball->Add<DroppedBall>()->radius = RADIUS;
    return ball;
  };

  // A title standing behind the figure: letter models in a language that has them, else a flat label.
  auto sign = Object::CreateInactive("Sign");
  sign->SetLocalPosition({FIGURE_AT.x - 1.2f, GroundHeight(FIGURE_AT.x, FIGURE_AT.z + 3) + 2.4f, FIGURE_AT.z + 3});
  sign->SetLocalEulerAngles({90, 180, 0});
  auto title = sign->Add<TextObject3D>();
  // The sign stays inactive until its letter set, materials, box and text tag are in place;
  // SetActive comes last.
  title->fontAssetManager = letter_sets::Shared();
  for (int part = 0; part < 2; ++part) {
    auto letters = std::make_shared<Material>(Shader::Find("lit"), part == 0 ? "sign letters" : "sign rim");
    letters->SetColor("color", Color::White());  // the models carry their colours
    part == 0 ? title->SetPrimaryMaterial(letters) : title->SetSecondaryMaterial(letters);
  }
  title->boxWidth = 4;
  title->boxHeight = 0.7f;
  sign->Add<TextLocalizedBase<TextObject3D>>()->SetTag("DEV_SHOWCASE_SIGN");
  sign->SetActive(true);

  auto camera = Object::Create("Camera");
  camera->Add<Camera>()->farClip = 200;
  auto stage = camera->Add<StageCamera>();
  // Aims 1 m above the track, a little to the figure's left; StageCamera places itself from this
  // point each frame.
  stage->target = {1, GroundHeight(1, 1) + 1, 1};
  return world;
}

}  // namespace dravik::devtools
