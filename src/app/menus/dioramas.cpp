/*
 * Builds the menu's backdrops from code: a biome selects a Look of colours, counts and sky, and
 * BuildDiorama turns it into ground, podium, props, life and weather under one root object.
 * DioramaGround is the shared height function: the ground mesh and the props take their heights
 * from it and the life is handed it too, so a change there moves them together. Scene names come
 * from LookOf both when registering and when listing, which keeps the two in step.
 */
#include "app/menus/dioramas.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "visuals/world/diorama_life.h"

namespace dravik::menus {
namespace {

// The value also seeds the props in BuildProps, so reordering the biomes rearranges their rocks
// and trees.
enum class Biome { Desert, Arctic, Forest, Jungle };

struct Look {
  const char* name;
  // The ground blends from low to high as it rises, and high also tints the rocks and the apron.
  // In the desert, trunk and leaves are both cactus greens.
  Color low, high, podium, rock, trunk, leaves;
  int trees;
  int rocks;
  DioramaRenderSettings sky;
};

Look LookOf(Biome biome) {
  auto sky = [](uint32_t top, uint32_t horizon, uint32_t bottom, float intensity, uint32_t fog, float density) {
    DioramaRenderSettings s;
    s.skyTop = Color::Rgb(top);
    s.skyHorizon = Color::Rgb(horizon);
    s.skyBottom = Color::Rgb(bottom);
    s.skyboxIntensity = intensity;
    s.fogColor = Color::Rgb(fog);
    s.fogDensity = density;
    return s;
  };
  switch (biome) {
    case Biome::Desert:
      return {"Desert", Color::Rgb(0xd9a866), Color::Rgb(0xb9764a), Color::Rgb(0x8e7f70), Color::Rgb(0xa0674a),
              Color::Rgb(0x4f7d3a), Color::Rgb(0x5f9a45), 16, 26,
              sky(0x3f7fcf, 0xf3c98f, 0xc79467, 1.1f, 0xf0c48e, 0.006f)};
    case Biome::Arctic:
      return {"Arctic", Color::Rgb(0xe9f1f7), Color::Rgb(0xb9cde0), Color::Rgb(0x7d8a99), Color::Rgb(0x8d9aa8),
              Color::Rgb(0x5b4634), Color::Rgb(0x2f5d4a), 26, 22,
              sky(0x4a78b8, 0xd8e6f2, 0xa9b9c8, 1.2f, 0xd3e2ef, 0.007f)};
    case Biome::Forest:
      return {"Forest", Color::Rgb(0x6f9a4a), Color::Rgb(0x9c8a5a), Color::Rgb(0x857d74), Color::Rgb(0x8a8478),
              Color::Rgb(0x6b4a2e), Color::Rgb(0x3e8a3a), 40, 16,
              sky(0x2a64b8, 0xb4d0ea, 0x8a8678, 1.0f, 0xb4d0ea, 0.006f)};
    case Biome::Jungle:
      return {"Jungle", Color::Rgb(0x4f8a3c), Color::Rgb(0x6e6a3a), Color::Rgb(0x6f6a60), Color::Rgb(0x6b6a5a),
              Color::Rgb(0x5a3f28), Color::Rgb(0x2f7a36), 48, 14,
              sky(0x2f6e9a, 0xc8e0c0, 0x6a7a58, 0.95f, 0xb8d2b0, 0.009f)};
  }
  // Reached only by a value outside the enumerators, which then gets the desert.
  return LookOf(Biome::Desert);
}

constexpr float GROUND_SIZE = 90;
// 72 cells over 90 m make squares of 1.25 m, the finest detail the ground's shape and vertex
// colours can show.
constexpr int GROUND_CELLS = 72;
constexpr float PODIUM_RADIUS = 2.8f;

std::shared_ptr<Material> Lit(Color color) {
  auto m = std::make_shared<Material>(Shader::Find("lit"), "diorama");
  m->SetColor("color", color);
  return m;
}

// One colour per vertex, so the positions must be filled in first.
void Paint(Mesh& mesh, Color color) { mesh.colors.assign(mesh.positions.size(), color); }

// A low-poly shape: fewer segments and a seeded wobble, so no two rocks look alike.
void Wobble(Mesh& mesh, Random& random, float amount) {
  // Each vertex moves along its line from the mesh's origin: an amount of 0.22 scales it by 0.78
  // to 1.22. The normals are recomputed afterwards because the old ones no longer fit the shape.
  for (auto& p : mesh.positions) {
    float k = 1 + random.Range(-amount, amount);
    p *= k;
  }
  mesh.RecalculateNormals();
}

Ref<Object> Place(std::shared_ptr<Mesh> mesh, Vec3 at, float yaw, Ref<Object> parent, const char* name) {
  mesh->Changed();
  auto o = Object::Create(name, parent);
  o->SetLocalPosition(at);
  o->SetLocalEulerAngles({0, yaw, 0});
  // The material stays white because the colour is carried by the mesh's vertices.
  o->Add<MeshRenderer>(std::move(mesh), Lit(Color::White()));
  return o;
}

void BuildGround(const Look& look, Ref<Object> root) {
  auto mesh = shapes::Plane(Vec2(GROUND_SIZE), GROUND_CELLS, GROUND_CELLS);
  mesh->colors.resize(mesh->positions.size());
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    Vec3& p = mesh->positions[i];
    p.y = DioramaGround(p.x, p.z);
    // Heights of 0 and below take the low colour, 4.5 m and above the high one; 2.25 m is an even
    // mix.
    float crest = Clamp01(p.y / 4.5f);
    Color c = Lerp(look.low, look.high, crest);
    // A packed-earth apron around the podium, where cars have turned.
    float apron = Clamp01(1 - (std::sqrt(p.x * p.x + p.z * p.z) - PODIUM_RADIUS) / 4);
    // The apron is full out to the podium's rim at 2.8 m and gone at 6.8 m; even at full strength
    // it replaces only 55% of the ground colour.
    mesh->colors[i] = Lerp(c, Lerp(look.high, look.podium, 0.4f), apron * 0.55f);
  }
  mesh->RecalculateNormals();
  Place(mesh, Vec3(0), 0, root, "Ground");
}

void BuildPodium(const Look& look, Ref<Object> root) {
  auto base = shapes::Cylinder(PODIUM_RADIUS, PODIUM_TOP + 0.4f, 40);
  Paint(*base, look.podium);
  Place(base, {0, (PODIUM_TOP - 0.4f) * 0.5f, 0}, 0, root, "Podium");
  auto ring = shapes::Cylinder(PODIUM_RADIUS + 0.18f, 0.12f, 40);
  Paint(*ring, Color::Rgb(0xff7a1a));
  Place(ring, {0, PODIUM_TOP - 0.1f, 0}, 0, root, "PodiumRing");
}

void BuildProps(const Look& look, Biome biome, Ref<Object> root) {
  // A fixed seed per biome (desert 13, arctic 110) repeats the same layout on each build. All
  // draws share this one sequence, so adding, removing or reordering one changes everything placed
  // after it.
  Random random(static_cast<uint64_t>(biome) * 97 + 13);
  auto spot = [&](float minRadius, float maxRadius) {
    // All around the podium, thinning out near it.
    float angle = random.Range(0.0f, 360.0f) * DEG2RAD;
    float r = random.Range(minRadius, maxRadius);
    float x = std::cos(angle) * r, z = std::sin(angle) * r;
    return Vec3(x, DioramaGround(x, z), z);
  };
  for (int i = 0; i < look.rocks; ++i) {
    auto rock = shapes::Sphere(random.Range(0.4f, 1.6f), 7, 5);
    Wobble(*rock, random, 0.22f);
    Paint(*rock, Lerp(look.rock, look.high, random.Range(0.0f, 0.35f)));
    Vec3 at = spot(6, 26);
    // Sunk a little, so that a rock on a slope does not show a gap beneath its lower side.
    at.y -= 0.2f;
    Place(rock, at, random.Range(0.0f, 360.0f), root, "Rock")->SetLocalScale({1, random.Range(0.55f, 0.9f), 1});
  }
  for (int i = 0; i < look.trees; ++i) {
    Vec3 at = spot(9, 34);
    float height = random.Range(2.5f, 6.0f);
    auto tree = Object::Create("Tree", root);
    tree->SetLocalPosition(at);
    if (biome == Biome::Desert) {
      // Cacti: a trunk and two arms.
      auto trunk = shapes::Cylinder(0.28f, height * 0.6f, 8);
      Paint(*trunk, look.leaves);
      Place(trunk, {0, height * 0.3f, 0}, 0, tree, "Trunk");
      for (int side = -1; side <= 1; side += 2) {
        auto arm = shapes::Cylinder(0.18f, height * 0.25f, 8);
        Paint(*arm, look.trunk);
        Place(arm, {side * 0.45f, height * 0.38f, 0}, 0, tree, "Arm");
      }
      // A cactus ends here, without the trunk and crowns of the other biomes.
      continue;
    }
    auto trunk = shapes::Cylinder(0.16f, height * 0.45f, 6);
    Paint(*trunk, look.trunk);
    Place(trunk, {0, height * 0.22f, 0}, 0, tree, "Trunk");
    int tiers = biome == Biome::Jungle ? 1 : 3;
    for (int t = 0; t < tiers; ++t) {
      // Tiers shrink as they climb: a 5 m tree gets sizes 1.8, 1.4 and 1.0 at heights 2.75, 3.65
      // and 4.55 m. A jungle tree has one broad crown instead.
      float size = biome == Biome::Jungle ? height * 0.42f : height * (0.36f - 0.08f * t);
      auto crown = shapes::Sphere(size, 7, 5);
      Wobble(*crown, random, 0.12f);
      // Arctic crowns whiten by tier, 0, 35 and 70% towards snow, without a random draw; the
      // others shift by up to 25% towards a yellower green.
      Paint(*crown, Lerp(look.leaves, Color::Rgb(biome == Biome::Arctic ? 0xeef4f8 : 0x9fc25a),
                         biome == Biome::Arctic ? 0.35f * t : random.Range(0.0f, 0.25f)));
      auto c = Place(crown, {0, height * (0.55f + 0.18f * t), 0}, random.Range(0.0f, 360.0f), tree, "Crown");
      c->SetLocalScale({1, biome == Biome::Jungle ? 0.7f : 0.85f, 1});
    }
  }
}

void BuildDiorama(Biome biome) {
  auto look = LookOf(biome);
  auto root = Object::Create(std::string("Diorama_") + look.name);
  BuildGround(look, root);
  BuildPodium(look, root);
  BuildProps(look, biome, root);
  BuildDioramaLife(Color::Rgb(0xff7a1a), &DioramaGround, root);
  BuildDioramaWeather({look.name, look.sky.skyTop, look.sky.skyHorizon, look.sky.skyBottom, look.sky.fogColor}, root);
}

}  // namespace

float DioramaGround(float x, float z) {
  float r = std::sqrt(x * x + z * z);
  float hills = 1.6f * std::sin(0.11f * x + 0.6f) * std::cos(0.09f * z) + 1.1f * std::sin(0.07f * z + 0.13f * x) +
                0.5f * std::cos(0.23f * x - 0.4f * std::sin(0.1f * z));
  // Flat around the podium, rising towards the edges as a bowl.
  float flat = Clamp01((r - PODIUM_RADIUS - 2) / 14);
  // Starts 16 m out and grows with the square of the distance: 0.4 m at 26 m, about 3.4 m at 45 m,
  // the middle of the ground's edge.
  float bowl = 0.004f * std::max(0.0f, r - 16) * std::max(0.0f, r - 16);
  // Within 4.8 m of the centre this is exactly -0.02 m, just under the podium's base line.
  // Squaring flat eases the hills in: halfway, at 11.8 m, they have a quarter of their height.
  return flat * flat * (hills + 1.2f) + bowl - 0.02f;
}

void RegisterDioramaScenes(SceneManager& scenes) {
  // The biome is captured by value, since the builder outlives this loop.
  for (auto biome : {Biome::Desert, Biome::Arctic, Biome::Forest, Biome::Jungle})
    scenes.Register(std::string("diorama_") + LookOf(biome).name, [biome](Scene&) { BuildDiorama(biome); });
}

std::vector<MainMenuDiorama::Diorama> DioramaList() {
  std::vector<MainMenuDiorama::Diorama> list;
  for (auto biome : {Biome::Desert, Biome::Arctic, Biome::Forest, Biome::Jungle})
    list.push_back({std::string("diorama_") + LookOf(biome).name, LookOf(biome).sky});
  return list;
}

}  // namespace dravik::menus
