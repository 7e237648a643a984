// Flat pictures in the world: sprites against billboards, cut-out pixels, world-space text, terrain
// heights and detail settings, and the lens flare's fade behind a wall.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/lens_flare.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain.h"
#include "engine/text/text_mesh.h"

namespace dravik {
namespace {

class WorldPictures : public testing::RenderTest {
 protected:
  Color At(const Image& shot, Vec3 world) {
    Vec3 p = Camera::Main()->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Pixels of the picture near a colour, inside a rectangle of screen pixels.
  static int Count(const Image& shot, Color c, Vec2i lo, Vec2i hi) {
    int n = 0;
    for (int y = lo.y; y < hi.y; ++y)
      for (int x = lo.x; x < hi.x; ++x) n += Near(shot.GetPixel(x, y), c, 0.1f);
    return n;
  }
};

TEST_F(WorldPictures, BillboardsFaceTheCameraWhereSpritesKeepTheirPose) {
  PlainCamera();
  // Both turned edge-on to the camera: only the billboard turns back to face it.
  auto sprite = Object::Create("Sign");
  sprite->SetPosition({0, 1.2f, 6});
  sprite->SetLocalEulerAngles({0, 90, 0});
  auto s = sprite->Add<SpriteRenderer>();
  s->color = Color::Rgb(0xff0000);
  auto tree = Object::Create("Tree");
  tree->SetPosition({0, -1.2f, 6});
  tree->SetLocalEulerAngles({0, 90, 0});
  auto b = tree->Add<BillboardRenderer>();
  b->color = Color::Rgb(0x0000ff);
  // A cut-out picture, transparent on its left half, facing the camera below them.
  Image half(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) half.SetPixel(x, y, x < 4 ? Color::Clear() : Color::Rgb(0x00ff00));
  auto cut = Object::Create("Cut");
  cut->SetPosition({1.5f, 0, 6});
  auto c = cut->Add<SpriteRenderer>();
  c->texture = std::make_shared<Texture>(std::move(half), "half");
  c->texture->filter = TextureFilter::Nearest;
  c->blend = SpriteBlend::Cutout;

  Image shot = Shot();
  EXPECT_TRUE(Near(At(shot, {0, 1.2f, 6}), Color::Black()));
  EXPECT_TRUE(Near(At(shot, {0, -1.2f, 6}), Color::Rgb(0x0000ff)));
  EXPECT_TRUE(Near(At(shot, {1.25f, 0, 6}), Color::Black()));
  EXPECT_TRUE(Near(At(shot, {1.75f, 0, 6}), Color::Rgb(0x00ff00)));
  // Flipped, the picture's opaque half moves to the left.
  c->flipX = true;
  shot = Shot();
  EXPECT_TRUE(Near(At(shot, {1.25f, 0, 6}), Color::Rgb(0x00ff00)));
  EXPECT_TRUE(Near(At(shot, {1.75f, 0, 6}), Color::Black()));
}

TEST_F(WorldPictures, TextMeshDrawsItsLayoutInTheWorldAndCanFaceTheCamera) {
  PlainCamera();
  auto label = Object::Create("Name");
  label->SetPosition({0, 0, 6});
  auto text = label->Add<TextMesh>();
  text->style.size = 64;
  text->style.weight = FontWeight::Bold;
  text->style.color = Color::Rgb(0xffd040);
  text->metresPerPixel = 0.012f;
  text->SetText("MIKA");
  EXPECT_GT(text->Size().x, text->Size().y);

  auto bounds = [&] {
    Vec2 half = text->Size() * 0.5f;
    Vec3 lo = Camera::Main()->WorldToScreenPoint(Vec3(-half, 6)), hi = Camera::Main()->WorldToScreenPoint(Vec3(half, 6));
    return std::pair{Vec2i(lo), Vec2i(hi)};
  };
  auto [lo, hi] = bounds();
  Image shot = Shot();
  int lit = Count(shot, Color::Rgb(0xffd040), lo, hi);
  int box = (hi.x - lo.x) * (hi.y - lo.y);
  EXPECT_GT(lit, box / 10);  // glyphs cover a good part of their box...
  EXPECT_LT(lit, box * 9 / 10);  // ...but not all of it
  EXPECT_EQ(Count(shot, Color::Rgb(0xffd040), {0, 0}, {270, lo.y - 2}), 0);

  // Turned edge-on it vanishes, unless it faces the camera.
  label->SetLocalEulerAngles({0, 90, 0});
  EXPECT_EQ(Count(Shot(), Color::Rgb(0xffd040), lo, hi), 0);
  text->faceCamera = true;
  EXPECT_GT(Count(Shot(), Color::Rgb(0xffd040), lo, hi), box / 10);
  // A new text is laid out again.
  text->SetText("MIKA MIKA");
  EXPECT_GT(text->Size().x, (hi.x - lo.x) * 0.012f);
}

TEST_F(WorldPictures, TerrainHeightsAndDetailSettings) {
  auto cam = PlainCamera();
  cam->Owner().SetPosition({0, 2, -10});
  auto ground = Object::Create("Terrain");
  auto terrain = ground->Add<Terrain>();
  auto height = [](float x, float z) { return 0.1f * x + 0.05f * z * z; };
  terrain->details.perSquareMetre = 2;
  terrain->SetHeights(21, {20, 20}, height);
  // On grid points it is the function; between them it follows the mesh's triangles.
  EXPECT_NEAR(terrain->HeightAt(3, -4), height(3, -4), 1e-4);
  EXPECT_NEAR(terrain->HeightAt(2.5f, 0), height(2.5f, 0), 1e-4);  // linear along x
  EXPECT_NEAR(terrain->HeightAt(99, 0), height(10, 0), 1e-4);      // the edge outside

  Shot();
  int all = terrain->DetailsDrawn();
  EXPECT_GT(all, 300);  // 800 scattered, those within 35 m of the camera
  terrain->details.density = 0.5f;
  Shot();
  EXPECT_NEAR(terrain->DetailsDrawn(), all / 2.0, all / 8.0);
  terrain->details.density = 1;
  terrain->details.distance = 8;
  Shot();
  EXPECT_LT(terrain->DetailsDrawn(), all / 3);
  terrain->details.distance = 0;
  Shot();
  EXPECT_EQ(terrain->DetailsDrawn(), 0);
}

TEST_F(WorldPictures, LensFlareShowsTheSunAndFadesBehindAWall) {
  PhysicsWorld physics(app.GetWorld());
  auto cam = PlainCamera();
  auto sun = Object::Create("Sun");
  sun->SetLocalEulerAngles({180, 0, 0});  // shining back towards the camera, the sun straight ahead
  sun->Add<Light>();
  auto flare = sun->Add<LensFlare>();
  flare->fadeSpeed = 10;
  EXPECT_TRUE(flare->SunVisible(*cam));
  Image shot;
  for (int i = 0; i < 10; ++i) shot = Shot();
  EXPECT_FLOAT_EQ(flare->Visibility(), 1);
  EXPECT_GT(shot.GetPixel(135, 240).r, 0.3f);  // the glow at the centre, where the sun is
  EXPECT_TRUE(Near(shot.GetPixel(2, 2), Color::Black()));

  auto wall = Object::Create("Wall");
  wall->SetPosition({0, 0, 20});
  wall->Add<BoxCollider>()->SetSize({10, 10, 1});
  Shot();
  EXPECT_FALSE(flare->SunVisible(*cam));
  EXPECT_LT(flare->Visibility(), 1);
  for (int i = 0; i < 10; ++i) shot = Shot();
  EXPECT_FLOAT_EQ(flare->Visibility(), 0);
  EXPECT_TRUE(Near(shot.GetPixel(135, 240), Color::Black()));
}

}  // namespace
}  // namespace dravik
