#include "devtools/showcase/showcase_world.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"

namespace dravik::devtools {
namespace {

constexpr float GROUND_SIZE = 60;  // metres a side
constexpr int GROUND_CELLS = 96;
constexpr float BALL_RADIUS = 0.45f;
const Vec3 FIGURE_AT{2.6f, 0, 1.5f};

std::shared_ptr<Material> Lit(Color color) {
  auto m = std::make_shared<Material>(Shader::Find("lit"), "showcase");
  m->SetColor("color", color);
  return m;
}

Ref<Object> Part(const char* name, Ref<Object> parent, std::shared_ptr<Mesh> mesh, Color color, Vec3 at) {
  auto o = Object::Create(name, parent);
  o->SetLocalPosition(at);
  o->Add<MeshRenderer>(std::move(mesh), Lit(color));
  return o;
}

// A joint: an empty pivot with a limb hanging below it (or standing above it for a positive length).
Ref<Object> Limb(const char* name, Ref<Object> parent, Vec3 at, float length, float radius, Color color) {
  auto joint = Object::Create(name, parent);
  joint->SetLocalPosition(at);
  Part("Mesh", joint, shapes::Cylinder(radius, std::abs(length), 12), color, {0, length * 0.5f, 0});
  return joint;
}

void BuildGround() {
  auto mesh = shapes::Plane(Vec2(GROUND_SIZE), GROUND_CELLS, GROUND_CELLS);
  mesh->colors.resize(mesh->positions.size());
  const Color grass = Color::Rgb(0x6f9a4a), dry = Color::Rgb(0xb59a62), track = Color::Rgb(0x9a7a56);
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    Vec3& p = mesh->positions[i];
    p.y = GroundHeight(p.x, p.z);
    // A dirt track along the ball's path, dry crests and grassy hollows elsewhere.
    float crest = Clamp01((p.y - GroundHeight(p.x, 8.0f) + 1.2f) / 2.4f);
    Color c = Lerp(grass, dry, crest * 0.6f);
    float onTrack = Clamp01(1.6f - std::abs(p.z - 1) * 0.9f);
    mesh->colors[i] = Lerp(c, track, onTrack);
  }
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
    mesh->colors[i] = (p.x * p.y >= 0) == (p.z >= 0) ? Color::Rgb(0xff7a1a) : Color::Rgb(0xf3f5f8);
  }
  mesh->Changed();
  auto ball = Object::Create("Ball");
  Vec3 start{9, GroundHeight(9, 1) + BALL_RADIUS + 0.2f, 1};
  ball->SetPosition(start);
  ball->Add<MeshRenderer>(mesh, Lit(Color::White()));
  ball->Add<SphereCollider>()->SetRadius(BALL_RADIUS);
  auto body = ball->Add<Rigidbody>();
  body->SetMass(2);
  body->SetContinuousCollision(true);
  body->SetNeverSleep(true);
  body->SetAngularDrag(0.05f);
  auto roll = ball->Add<RollingBall>();
  roll->start = start;
  return roll;
}

// The driver: helmet, suit and boots built from generated shapes on named joints, which FigureMotion
// turns. A skinned model takes its place here once models with skins can be loaded.
Ref<Object> BuildFigure() {
  const Color suit = Color::Rgb(0xff7a1a), dark = Color::Rgb(0x222b38), skin = Color::Rgb(0xe0b48c),
              white = Color::Rgb(0xf3f5f8);
  auto root = Object::Create("Figure");
  root->SetPosition({FIGURE_AT.x, GroundHeight(FIGURE_AT.x, FIGURE_AT.z), FIGURE_AT.z});
  root->SetLocalEulerAngles({0, 200, 0});  // faces the camera, turned a little towards the ball
  auto hips = Object::Create("Hips", root);
  hips->SetLocalPosition({0, 0.95f, 0});
  Part("Pelvis", hips, shapes::Box({0.42f, 0.2f, 0.26f}), dark, {0, 0, 0});
  auto torso = Object::Create("Torso", hips);
  torso->SetLocalPosition({0, 0.1f, 0});
  Part("Chest", torso, shapes::Box({0.5f, 0.58f, 0.3f}), suit, {0, 0.3f, 0});
  Part("Stripe", torso, shapes::Box({0.52f, 0.08f, 0.32f}), white, {0, 0.36f, 0});
  auto head = Object::Create("Head", torso);
  head->SetLocalPosition({0, 0.68f, 0});
  Part("Neck", head, shapes::Cylinder(0.07f, 0.12f, 10), skin, {0, -0.04f, 0});
  Part("Helmet", head, shapes::Sphere(0.19f, 20, 14), white, {0, 0.16f, 0});
  Part("Visor", head, shapes::Box({0.26f, 0.1f, 0.08f}), dark, {0, 0.17f, 0.15f});
  for (int side : {-1, 1}) {
    float s = static_cast<float>(side);
    auto shoulder = Limb(side < 0 ? "LeftArm" : "RightArm", torso, {0.31f * s, 0.54f, 0}, -0.3f, 0.07f, suit);
    auto elbow = Limb("Elbow", shoulder, {0, -0.3f, 0}, -0.28f, 0.06f, suit);
    Part("Glove", elbow, shapes::Sphere(0.07f, 12, 8), dark, {0, -0.31f, 0});
    shoulder->SetLocalEulerAngles({0, 0, 8 * s});
    auto thigh = Limb(side < 0 ? "LeftLeg" : "RightLeg", hips, {0.12f * s, -0.05f, 0}, -0.44f, 0.09f, dark);
    auto knee = Limb("Knee", thigh, {0, -0.44f, 0}, -0.42f, 0.075f, dark);
    Part("Boot", knee, shapes::Box({0.14f, 0.1f, 0.26f}), suit, {0, -0.43f, 0.05f});
  }
  return root;
}

}  // namespace

float GroundHeight(float x, float z) {
  // Rolling hills, flattened along the track (z near 1), which runs downhill towards -x in a shallow
  // gully with small bumps: the ball always finds its way down.
  float hills = 0.9f * std::sin(0.35f * x + 0.4f) * std::cos(0.23f * z) + 0.5f * std::sin(0.19f * z + 0.7f * x) +
                0.6f * std::cos(0.11f * z - 0.3f);
  float away = Clamp01(std::abs(z - 1) / 7);
  float across = (z - 1) * (z - 1) / 9;
  float track = 0.12f * x + 0.08f * std::sin(0.7f * x) + 0.6f * across / (1 + across);
  return track + hills * (0.05f + 0.95f * away * away);
}

void RollingBall::Kick() {
  auto body = Owner().Get<Rigidbody>();
  body->AddForce({-6, 2.5f, 0}, ForceMode::VelocityChange);
}

void RollingBall::FixedUpdate() {
  auto body = Owner().Get<Rigidbody>();
  Vec3 p = body->Position();
  if (p.x > resetBelowX && p.y > -20 && std::abs(p.z) < GROUND_SIZE * 0.5f) return;
  body->SetPosition(start);
  body->SetVelocity(Vec3(0));
  body->SetAngularVelocity(Vec3(0));
}

void FigureMotion::Update() {
  phase += Time::Delta();
  auto& o = Owner();
  float wave = std::sin(phase * 5.0f);
  float sway = std::sin(phase * 1.6f);
  if (auto arm = o.FindDeep("RightArm")) arm->SetLocalEulerAngles({0, 0, 150 + 18 * wave});
  if (auto elbow = o.Find("Hips/Torso/RightArm/Elbow")) elbow->SetLocalEulerAngles({0, 0, 25 + 20 * wave});
  if (auto arm = o.FindDeep("LeftArm")) arm->SetLocalEulerAngles({10 * sway, 0, -10});
  if (auto torso = o.FindDeep("Torso")) torso->SetLocalEulerAngles({3, 6 * sway, -4 * sway});
  if (auto leg = o.FindDeep("LeftLeg")) leg->SetLocalEulerAngles({8 * sway, 0, -3});
  if (auto leg = o.FindDeep("RightLeg")) leg->SetLocalEulerAngles({-8 * sway, 0, 3});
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
  Vec3 inView = glm::normalize(Vec3(spot.x * tanY * camera->Aspect(), spot.y * tanY, 1));
  Quat toTarget = LookRotation(glm::normalize(target - eye));
  Owner().SetRotation(toTarget * glm::inverse(LookRotation(inView)));
}

ShowcaseWorld BuildShowcaseWorld() {
  auto& look = RenderSettings::Current();
  look = {};
  look.fog = FogMode::Linear;
  look.fogStart = 18;
  look.fogEnd = 70;
  look.skyTop = Color::Rgb(0x2a64b8);
  look.skyHorizon = Color::Rgb(0xb4d0ea);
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
  world.figure = BuildFigure();
  world.figure->Add<FigureMotion>();
  // Particles join the stage here: dust behind the ball, once the engine draws them.

  auto camera = Object::Create("Camera");
  camera->Add<Camera>()->farClip = 200;
  auto stage = camera->Add<StageCamera>();
  stage->target = {1, GroundHeight(1, 1) + 1, 1};
  return world;
}

}  // namespace dravik::devtools
