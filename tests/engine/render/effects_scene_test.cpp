// Draws the effects together off screen: a two-bone figure bent by its upper bone, a particle
// fountain, a trail behind a moving ball and a line, and checks where each must show.
#include <cstdlib>

#include "engine/particles/particle_system.h"
#include "engine/render/image_io.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_fixture.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace dravik {
namespace {

// A square column 2 m tall; vertices below 1 m follow bone 0, above it bone 1, blended near the joint.
std::shared_ptr<Mesh> TwoBoneColumn() {
  auto mesh = std::make_shared<Mesh>("column");
  constexpr int RINGS = 9;
  const Vec2 corners[4] = {{-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, 0.2f}, {0.2f, -0.2f}};
  for (int r = 0; r < RINGS; ++r) {
    float y = 2.0f * static_cast<float>(r) / (RINGS - 1);
    float upper = std::clamp((y - 0.8f) / 0.4f, 0.0f, 1.0f);
    for (auto c : corners) {
      mesh->positions.emplace_back(c.x, y, c.y);
      mesh->normals.push_back(glm::normalize(Vec3(c.x, 0, c.y)));
      mesh->boneWeights.emplace_back(1 - upper, upper, 0, 0);
      mesh->boneIndices.emplace_back(0, 1, 0, 0);
    }
  }
  for (uint32_t r = 0; r + 1 < RINGS; ++r)
    for (uint32_t s = 0; s < 4; ++s) {
      uint32_t a = r * 4 + s, b = r * 4 + (s + 1) % 4, c = a + 4, d = b + 4;
      mesh->indices.insert(mesh->indices.end(), {a, d, c, a, b, d});
    }
  // Bind: bone 0 at the foot, bone 1 at the knee (1 m up); bind poses take mesh space to bone space.
  mesh->bindPoses = {Mat4(1), glm::translate(Mat4(1), Vec3(0, -1, 0))};
  mesh->boneNames = {"Lower", "Upper"};
  mesh->Changed();
  return mesh;
}

class EffectsScene : public testing::RenderTest {};

TEST_F(EffectsScene, FigureFountainTrailAndLine) {
  auto& s = RenderSettings::Current();
  s.ambient = Color::Rgb(0x505a68);
  auto camera = Object::Create("Camera");
  camera->SetPosition({0, 2.5f, -7});
  camera->SetLocalEulerAngles({12, 0, 0});
  auto cam = camera->Add<Camera>();
  auto sun = Object::Create("Sun");
  sun->SetLocalEulerAngles({50, 40, 0});
  auto light = sun->Add<Light>();
  light->shadows = ShadowMode::Hard;

  Place("Ground", shapes::Plane({40, 40}), Colored("lit", Color::Rgb(0x6a8050)), {0, 0, 0});

  // The figure, left of centre, bent 50 degrees to the right at the knee.
  auto figure = Object::Create("Figure");
  figure->SetPosition({-1.6f, 0, 0});
  auto lower = Object::Create("Lower", figure);
  auto upper = Object::Create("Upper", lower);
  upper->SetLocalPosition({0, 1, 0});
  auto skin = figure->Add<SkinnedMeshRenderer>(TwoBoneColumn(), Colored("lit", Color::Rgb(0xe07030)));
  skin->BindBonesByName(figure);
  skin->rootBone = lower;
  upper->SetLocalEulerAngles({0, 0, -50});  // negative z roll leans the top towards +x

  // A fountain in the middle.
  auto fountain = Object::Create("Fountain");
  fountain->SetPosition({0.4f, 0, 1});
  fountain->SetLocalEulerAngles({-90, 0, 0});  // +z points up
  auto ps = fountain->Add<ParticleSystem>();
  ps->rate = 120;
  ps->startSpeed = {4.5f, 5.5f};
  ps->startLifetime = 1.1f;
  ps->startSize = {0.15f, 0.3f};
  ps->shapeAngle = 18;
  ps->gravity = 1;
  ps->startColor = {Color::Rgb(0x3080ff, 0.5f), Color::Rgb(0x80d0ff, 0.7f)};
  ps->colorOverLifetime = ColorGradient::Fade(Color::White(), Color(1, 1, 1, 0));
  ps->space = SimulationSpace::World;

  // A ball moving right leaves a trail; a line lies on the ground in front.
  auto ball = Place("Ball", shapes::Sphere(0.25f), Colored("lit", Color::Rgb(0xf0f0f0)), {1.2f, 0.6f, -1});
  auto trail = ball->Add<TrailRenderer>();
  trail->time = 2;
  trail->style.startWidth = 0.4f;
  trail->style.endWidth = 0.05f;
  trail->style.colors = ColorGradient::Fade(Color::Rgb(0xff3060), Color(1, 0.9f, 0.2f, 0));
  trail->minVertexDistance = 0.05f;
  auto line = Object::Create("Line")->Add<LineRenderer>();
  line->points = {{-3, 0.02f, -3}, {-1, 0.02f, -2.5f}, {1, 0.02f, -3}, {3, 0.02f, -2.5f}};
  line->style.startWidth = line->style.endWidth = 0.15f;
  line->style.normal = Vec3(0, 1, 0);
  line->style.colors = ColorGradient::Fade(Color::Rgb(0x20ff60), Color::Rgb(0x2060ff));

  Image shot;
  for (int f = 0; f < 60; ++f) {
    float t = static_cast<float>(f) / 60;
    ball->SetPosition({-0.2f + t * 2.6f, 0.45f + 0.3f * std::sin(t * 6), -1});
    shot = Shot();
  }
  if (const char* out = std::getenv("DRAVIK_EFFECTS_SHOT")) WritePng(out, shot);
  ASSERT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
  EXPECT_GT(ps->ParticleCount(), 100);
  EXPECT_GT(trail->PositionCount(), 10);

  auto at = [&](Vec3 world) {
    Vec3 p = cam->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  Color groundRef = at({2.5f, 0, 4});
  // The bent top of the figure is orange where the straight column would not be, and the straight
  // place above the knee shows ground or sky.
  Vec3 bentTop = figure->Position() + Vec3(std::sin(50 * DEG2RAD) * 0.75f, 1 + std::cos(50 * DEG2RAD) * 0.75f, 0);
  Color top = at(bentTop);
  EXPECT_GT(top.r, top.b + 0.2f) << "bent top";
  Color straight = at(figure->Position() + Vec3(0, 1.9f, 0));
  EXPECT_LT(straight.r - straight.b, 0.15f) << "nothing where the unbent top would be";
  // The fountain's column is bright blue over the ground.
  Color water = at(fountain->Position() + Vec3(0, 1.2f, 0));
  EXPECT_GT(water.b, groundRef.b + 0.1f);
  EXPECT_GT(water.b, water.r);
  // The trail behind the ball is reddish; the line is green at its start.
  Color streak = at({1.6f, 0.45f + 0.3f * std::sin(0.7f * 6), -1});
  EXPECT_GT(streak.r, streak.g + 0.1f) << "trail";
  Color lineStart = at({-1, 0.02f, -2.5f});
  EXPECT_GT(lineStart.g, lineStart.r + 0.2f) << "line";
}

}  // namespace
}  // namespace dravik
