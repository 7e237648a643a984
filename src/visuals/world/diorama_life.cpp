/*
 * Builds two object trees for a menu diorama from generated meshes, materials and textures: the
 * sky with its weather, and the moving props around the podium. BuildDioramaWeather turns a table
 * of three moods into weather settings, hands them to Weather and lets TimedWeather choose among
 * them by index. StarField listens for weather changes and adds its star mesh under the dome once,
 * at the first night for which the container is found. BuildDioramaLife assembles its props mostly
 * with Lit, Painted and Part, then attaches the components that move them.
 */
#include "visuals/world/diorama_life.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "visuals/world/scene_scripts.h"
#include "visuals/world/sky.h"
#include "visuals/world/weather.h"
#include "visuals/world/world_dressing.h"

namespace dravik {
namespace {

// Divided out again on the star object: 250 times 1/250 is 1, which keeps STAR_DISTANCE in metres.
constexpr float DOME_SCALE = 250;      // inside the menu camera's far plane
constexpr float STAR_DISTANCE = 140;   // metres from the dome's middle; nearer than the night's haze
constexpr int STAR_COUNT = 700;

// Makes a new material on every call, so a caller may change culling or blending on its own copy
// without touching other parts.
std::shared_ptr<Material> Lit(Color color) {
  auto m = std::make_shared<Material>(Shader::Find("lit"), "diorama");
  m->SetColor("color", color);
  return m;
}

// Puts the colour into the vertices, so that differently coloured parts can share one white
// material. It changes the mesh it is given and returns the same one, so pass a mesh that nothing
// else uses.
std::shared_ptr<Mesh> Painted(std::shared_ptr<Mesh> mesh, Color color) {
  mesh->colors.assign(mesh->positions.size(), color);
  mesh->Changed();
  return mesh;
}

Ref<Object> Part(const char* name, Ref<Object> parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                 Vec3 at) {
  auto o = Object::Create(name, parent);
  o->SetLocalPosition(at);
  o->Add<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// White throughout, with the shape in the alpha: it falls with the square of the distance from the
// middle, so halfway out it is 0.5 * 0.5 * 1.6 = 0.4.
std::shared_ptr<Texture> SoftDisc(const char* name) {
  Image image(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float d = glm::length(Vec2((static_cast<float>(x) - 15.5f) / 15.5f, (static_cast<float>(y) - 15.5f) / 15.5f));
      // The clamp has to come before the squaring. In a corner d is about 1.41, and squaring the
      // unclamped -0.41 would leave a visible alpha of about 0.27 instead of 0.
      image.SetPixel(x, y, Color{1, 1, 1, Clamp01(1 - d) * Clamp01(1 - d) * 1.6f});
    }
  return std::make_shared<Texture>(std::move(image), name);
}

// Fills the night's star container once the weather has set a night: small points on a sphere, a
// few brighter, in the container's axes so that they turn with the hour.
class StarField final : public Component, public IWeatherChangeListener {
 public:
  std::string ListenerName() const override { return Owner().Name(); }
  void OnWeatherSettingsChanged() override {
    // Later nights find the mesh already there. If the dome or its container is not found below,
    // filled stays false and the next weather change tries again.
    if (!Weather::NightTime() || filled) return;
    auto dome = Weather::SkyDome();
    auto container = dome ? dome->Find("StarsContainer") : Ref<Object>();
    if (!container) return;
    filled = true;
    auto mesh = std::make_shared<Mesh>("Stars");
    // The fixed seed gives the same sky on each visit.
    Random random(71);
    for (int i = 0; i < STAR_COUNT; ++i) {
      // Half of them low over the hills, where a menu's view meets the sky; the rest over the dome.
      float y = i % 2 ? random.Range(0.03f, 0.25f) : random.Range(0.25f, 1.0f), a = random.Range(0.0f, 2 * PI);
      // Radius of the horizontal ring at height y on the unit sphere: y = 0.6 gives 0.8. The max
      // keeps rounding near y = 1 from putting a negative number under the root.
      float r = std::sqrt(std::max(0.0f, 1 - y * y));
      Vec3 dir{r * std::cos(a), y, r * std::sin(a)};
      // Near the zenith the direction is almost parallel to UP and their cross product shrinks
      // towards zero, so there RIGHT serves as the helper axis.
      Vec3 side = Normalize(glm::cross(dir, std::abs(dir.y) > 0.9f ? axis::RIGHT : axis::UP));
      Vec3 up = glm::cross(side, dir);
      // Half the edge of the star's square, since the corners lie at plus and minus one: a bright
      // star is 1 m across, the others 0.4 to 0.64 m.
      float size = random.Chance(0.1f) ? 0.5f : random.Range(0.2f, 0.32f);
      float brightness = random.Range(0.5f, 1.0f);
      // A slight blue tint: brightness 0.8 gives blue 0.88, and from about 0.91 upwards blue stays
      // at 1.
      Color c{brightness, brightness, std::min(1.0f, brightness * 1.1f), 1};
      Vec3 centre = dir * STAR_DISTANCE;
      // Read before the four corners are pushed, so it is the index of the star's first vertex:
      // star 3 starts at 12 and uses triangles 12, 13, 14 and 12, 14, 15.
      auto base = static_cast<uint32_t>(mesh->positions.size());
      for (Vec2 k : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
        mesh->positions.push_back(centre + (side * k.x + up * k.y) * size);
        mesh->normals.push_back(-dir);
        mesh->uv.push_back(k * 0.5f + Vec2(0.5f));
        mesh->colors.push_back(c);
      }
      mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->Changed();
    auto material = std::make_shared<Material>(Shader::Find("unlit"), "Stars");
    material->SetTexture("mainTex", SoftDisc("Star"));
    // Additive light gives the same sum in whatever order the quads are drawn, so the stars need
    // no sorting.
    material->blend = BlendMode::Additive;
    material->depthWrite = false;
    material->cull = CullMode::Off;
    // One step after the dome's queue; drawn before it, the stars would be painted over.
    material->renderQueue = render_queue::BACKGROUND + 1;
    auto stars = Object::Create("Stars", container);
    // The container's parent is scaled with the dome; the stars keep their own metres.
    stars->SetLocalScale(Vec3(1.0f / DOME_SCALE));
    auto r = stars->Add<MeshRenderer>(mesh, material);
    r->castShadows = false;
    r->receiveShadows = false;
  }
  // Weather is given a bare pointer to this component, so OnDestroy has to take it back before the
  // component is gone.
  void Awake() override { Weather::AddChangeListener(this); }
  void OnDestroy() override { Weather::RemoveChangeListener(this); }

 private:
  bool filled = false;
};

// One row of the mood table in BuildDioramaWeather, which copies it into a WeatherSettings and a
// sun position.
struct Variant {
  const char* suffix;
  Color top, horizon, bottom, fog, sun;
  float altitude, azimuth, sunIntensity, ambient, fogStart;
  bool night;
};

}  // namespace

// Returns the weather object; the sky dome is its sibling under root, so removing the returned
// object alone leaves the dome standing.
Ref<Object> BuildDioramaWeather(const DioramaDaylight& day, Ref<Object> root) {
  auto skyObject = Object::Create("SkyDome", root);
  skyObject->SetTag("Sky");
  skyObject->SetLocalScale(Vec3(DOME_SCALE));
  auto domeMat = std::make_shared<Material>(Shader::Find("sky_dome"), "SkyDome");
  domeMat->SetFloat("_Exposure", 1);
  // The camera stands inside the sphere and sees the back of its faces, so the front ones are
  // culled.
  domeMat->cull = CullMode::Front;
  // Drawn first and without writing depth, so that the dome cannot hide anything drawn after it.
  domeMat->depthWrite = false;
  domeMat->renderQueue = render_queue::BACKGROUND;
  auto dome = Object::Create("Dome", skyObject);
  auto domeRenderer = dome->Add<MeshRenderer>(shapes::Sphere(1, 24, 12), domeMat);
  domeRenderer->castShadows = false;
  domeRenderer->receiveShadows = false;
  skyObject->Add<Sky>();

  // No reflection probe: nothing in a diorama mirrors the scene, and a bake on every visit to the menu
  // would hold capture targets for nothing.

  auto weatherObject = Object::CreateInactive("Weather", root);
  auto sun = Object::Create("Sun", weatherObject)->Add<Light>();
  sun->shadowStrength = 0.7f;
  auto probeCamera = Object::Create("ProbeCamera", weatherObject)->Add<Camera>();
  probeCamera->SetEnabled(false);
  auto weather = weatherObject->Add<Weather>();
  weather->sun = sun;
  weather->probeCamera = probeCamera;
  weatherObject->Add<Stars>();
  weatherObject->Add<StarField>();

  // The row order is a contract with the timetable below: 0 is day, 1 evening, 2 night. The day
  // takes its sky and fog colours from the caller, the evening half of its bottom colour, the
  // night none.
  const Variant variants[] = {
      {"Day", day.top, day.horizon, day.bottom, day.fog, Color::Rgb(0xfff1da), 44, -48, 1.15f, 1.0f, 60, false},
      {"Evening", Color::Rgb(0x3e5a9a), Color::Rgb(0xf3b07a), Lerp(day.bottom, Color::Rgb(0x6a4a3a), 0.5f),
       Color::Rgb(0xe8b48c), Color::Rgb(0xffb878), 16, -80, 1.0f, 0.85f, 50, false},
      {"Night", Color::Rgb(0x0a1430), Color::Rgb(0x2a3a5e), Color::Rgb(0x1a2230), Color::Rgb(0x1e2a44),
       Color::Rgb(0x9fb8ff), 38, -25, 0.55f, 0.6f, 160, true},
  };
  for (auto& v : variants) {
    // A diorama named "Harbour" gives "DioramaHarbourNight". The name must differ between
    // dioramas, as it is also the key of the sky in the library.
    std::string name = "Diorama" + day.name + v.suffix;
    auto sky = GradientSky(v.top, v.horizon, v.bottom);
    // Registered under the same path that skyAssetPath gets below; the two strings have to stay
    // equal for the settings to find their sky.
    SkyLibrary::Add("Skies/" + name, sky);
    auto s = std::make_shared<WeatherSettings>();
    s->name = name;
    s->skyAssetPath = "Skies/" + name;
    s->sun.color = v.sun;
    s->sun.intensity = v.sunIntensity;
    // Scaled down to 0.6 by day, 0.51 in the evening and 0.36 at night.
    s->environmentLight = {v.ambient * 0.6f, 1};
    s->fog.startDistance = v.fogStart;
    s->fog.exponent = 1.2f;
    s->fog.primaryColor = v.fog;
    s->fog.horizonColorLeft = v.horizon;
    // The haze leans three tenths towards the sun's colour on this side and towards the upper sky
    // at the back, so the horizon is not one flat ring.
    s->fog.horizonColorRight = Lerp(v.horizon, v.sun, 0.3f);
    s->fog.horizonColorBack = Lerp(v.horizon, v.top, 0.3f);
    s->fog.sunDiscColor = v.night ? Color::Rgb(0xdfe8ff) : v.sun;
    s->fog.sunDiscSpread = v.night ? 40 : 8;
    s->nightTime = v.night;
    s->showStars = v.night;
    s->colorCorrectionLut = WeatherGrade(v.night ? Color::Rgb(0xa8c0ff) : v.sun, v.night ? 0.85f : 1.05f, 1.04f);
    s->colorCorrectionStrength = 0.55f;
    weather->weatherVariants.push_back({s, v.altitude, v.azimuth, 1});
  }
  // By the player's clock: night until six, day until six in the evening, evening until nine.
  auto timed = weatherObject->Add<TimedWeather>();
  // Pairs of a starting hour and indices into weatherVariants: 19:30 lies between 18 and 21 and
  // gives 1, the evening. Night stands at both ends because the list starts again at midnight.
  timed->settings = {{0, {2}}, {6, {0}}, {18, {1}}, {21, {2}}};
  // Comes last, after everything the components read has been set.
  weatherObject->SetActive(true);
  return weatherObject;
}

// Everything stands beyond the tab cameras' orbits (up to 22 m out), so that nothing comes between a
// camera and the podium.
void BuildDioramaLife(Color accent, float (*groundAt)(float, float), Ref<Object> root) {
  auto life = Object::Create("Life", root);
  auto white = Lit(Color::White());
  // The points serve as local positions in Part and as world positions in SetPosition, which agree
  // while root sits at the origin, unturned and unscaled.
  auto ground = [&](float x, float z) { return Vec3(x, groundAt(x, z), z); };
  Color steel = Color::Rgb(0x5a6270), pale = Color::Rgb(0xe8ecf0);

  // A sign turning on its mast, the lamp on top swinging round with it.
  auto mast = Part("SignMast", life, Painted(shapes::Cylinder(0.09f, 4.4f, 8), steel), white, ground(-20, 16) + Vec3(0, 2.2f, 0));
  // Heights here count from the mast's middle, 2.2 m up, so the sign hangs at 4.2 m and the lamp
  // at 4.8 m.
  auto sign = Part("Sign", mast, Painted(shapes::Box({2.6f, 0.8f, 0.12f}), accent), white, {0, 2.0f, 0});
  sign->Add<class Rotate>();
  auto lamp = Part("SignLamp", mast, Painted(shapes::Box({0.5f, 0.22f, 0.22f}), Color::Rgb(0xfff2b0)), white, {0, 2.6f, 0});
  auto copy = lamp->Add<CopyTransform>();
  copy->copyFromTransform = sign;
  // With the position left out, the lamp stays above the sign instead of jumping into it.
  copy->pos = false;

  // A string of pennants between two poles.
  Vec3 a = ground(15, 19), b = ground(24, 9);
  auto poleA = Part("FlagPole", life, Painted(shapes::Cylinder(0.06f, 3.4f, 6), pale), white, a + Vec3(0, 1.7f, 0));
  auto poleB = Part("FlagPole", life, Painted(shapes::Cylinder(0.06f, 3.4f, 6), pale), white, b + Vec3(0, 1.7f, 0));
  // 1.6 m above the pole's middle at 1.7 m is 3.3 m over the ground, the height the pennants use
  // below. Change both together, or the flags leave the cable.
  auto topA = Object::Create("Top", poleA), topB = Object::Create("Top", poleB);
  topA->SetLocalPosition({0, 1.6f, 0});
  topB->SetLocalPosition({0, 1.6f, 0});
  // Placed at zero because AlignObjectBetweenTwoPoints lays it between the two nodes.
  auto cable = Part("Cable", life, Painted(shapes::Box({0.2f, 0.2f, 1}), Color::Rgb(0x2a2e34)), white, Vec3(0));
  auto align = cable->Add<AlignObjectBetweenTwoPoints>();
  align->StartNode = topA;
  align->EndNode = topB;
  auto pennants = std::make_shared<Mesh>("Pennants");
  Vec3 from = a + Vec3(0, 3.3f, 0), to = b + Vec3(0, 3.3f, 0);
  // Eleven pennants, with both ends of the cable left free. The first runs from 0.083 to 0.133 of
  // the way, the last from 0.917 to 0.967, and a gap of about 0.033 separates neighbours.
  for (int i = 1; i < 12; ++i) {
    float t0 = static_cast<float>(i) / 12, t1 = t0 + 0.05f;
    Vec3 p0 = Lerp(from, to, t0), p1 = Lerp(from, to, t1), tip = Lerp(p0, p1, 0.5f) - Vec3(0, 0.5f, 0);
    auto base = static_cast<uint32_t>(pennants->positions.size());
    Color c = i % 2 ? accent : pale;
    for (Vec3 p : {p0, p1, tip}) {
      pennants->positions.push_back(p);
      pennants->colors.push_back(c);
    }
    pennants->indices.insert(pennants->indices.end(), {base, base + 1, base + 2});
  }
  // Needs the finished triangles, and has to run before Changed announces the mesh.
  pennants->RecalculateNormals();
  pennants->Changed();
  // A material of its own: the flat triangles must show from both sides, and switching culling off
  // on the shared white one would change the other props too.
  auto flagMat = Lit(Color::White());
  flagMat->cull = CullMode::Off;
  life->Add<MeshRenderer>(pennants, flagMat)->castShadows = false;

  // A round board on a post that keeps its face to the camera.
  Part("BoardPost", life, Painted(shapes::Cylinder(0.06f, 2.0f, 6), steel), white, ground(-18, -16) + Vec3(0, 1, 0));
  auto board = Part("Board", life, Painted(shapes::Cylinder(0.7f, 0.08f, 16), pale), white, ground(-18, -16) + Vec3(0, 2.5f, 0));
  board->SetLocalEulerAngles({90, 0, 0});
  // The board's quarter turn stays on the child while LookAtCamera turns this parent, so the two
  // rotations do not overwrite each other. Both share one centre, so the board turns on the spot.
  auto face = Object::Create("Face", life);
  face->SetPosition(ground(-18, -16) + Vec3(0, 2.5f, 0));
  board->SetParent(face, true);
  face->Add<LookAtCamera>();

  // A ticker of chevrons running along a board on two legs.
  Image stripes(16, 4);
  // Slanted bands four pixels wide, each row shifted by one. The pattern repeats every 8 pixels
  // and the image is 16 wide, so it scrolls past its edge without a seam.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) stripes.SetPixel(x, y, ((x + y) / 4) % 2 ? accent : Color::Rgb(0x1c1f24));
  auto stripeTex = std::make_shared<Texture>(std::move(stripes), "Ticker");
  auto tickerMat = Lit(Color::White());
  tickerMat->SetTexture("mainTex", stripeTex);
  tickerMat->SetVector("mainTexScale", {3, 1, 0, 0});
  tickerMat->SetColor("emissionColor", Color{0.15f, 0.08f, 0.02f, 1});
  Vec3 tickerAt = ground(21, -11);
  for (float side : {-1.4f, 1.4f})
    Part("TickerLeg", life, Painted(shapes::Box({0.1f, 1.2f, 0.1f}), steel), white, tickerAt + Vec3(side, 0.6f, 0));
  // The board reaches from 1.1 to 1.7 m, overlapping the 1.2 m legs by 0.1 m.
  auto ticker = Part("Ticker", life, Painted(shapes::Box({3.2f, 0.6f, 0.06f}), Color::White()), tickerMat,
                     tickerAt + Vec3(0, 1.4f, 0));
  ticker->SetLocalEulerAngles({0, -35, 0});
  ticker->Add<Velmora_UVScroller>()->speedX = 0.35f;

  // A plane circling high above, a banner on a line behind it.
  auto plane = Object::Create("Plane", life);
  plane->SetPositionAndRotation({26, 8.5f, 0}, LookRotation({0, 0, -1}));  // just over the hills in the menu's views
  Part("Fuselage", plane, Painted(shapes::Box({0.5f, 0.5f, 2.6f}), pale), white, Vec3(0));
  Part("Wing", plane, Painted(shapes::Box({4.2f, 0.08f, 0.7f}), accent), white, {0, 0.1f, 0.2f});
  Part("Tail", plane, Painted(shapes::Box({1.4f, 0.5f, 0.4f}), accent), white, {0, 0.25f, -1.2f});
  plane->Add<RotateAround>();
  // The fuselage ends at -1.3, so the line starts just behind it.
  auto tailHook = Object::Create("Hook", plane);
  tailHook->SetLocalPosition({0, 0, -1.4f});
  auto banner = Object::Create("Banner", life);
  auto follow = banner->Add<FollowObject>();
  follow->ObjectToFollow = plane;
  // In the plane's own axes. The cloth is 4.5 m long, so its front edge, where the banner's hook
  // sits, is at -7.5 + 2.25 = -5.25, leaving nearly 4 m of line.
  follow->LocalOffset = {0, -0.4f, -7.5f};
  follow->MatchRotation = true;
  auto bannerMat = Lit(Color::White());
  bannerMat->cull = CullMode::Off;
  Part("Cloth", banner, Painted(shapes::Box({0.04f, 1.3f, 4.5f}), pale), bannerMat, Vec3(0));
  // Slightly thicker than the cloth, so it stands out 0.01 m on both faces and does not flicker
  // against it.
  Part("Stripe", banner, Painted(shapes::Box({0.06f, 0.35f, 4.5f}), accent), bannerMat, Vec3(0));
  auto bannerHook = Object::Create("Hook", banner);
  bannerHook->SetLocalPosition({0, 0.3f, 2.25f});
  auto line = Part("TowLine", life, Painted(shapes::Box({0.1f, 0.1f, 1}), Color::Rgb(0x2a2e34)), white, Vec3(0));
  auto tow = line->Add<AlignObjectBetweenTwoPoints>();
  tow->StartNode = tailHook;
  tow->EndNode = bannerHook;

  // A drone hovering by the podium with a see-through water tank that sloshes as it drifts.
  auto drone = Object::Create("TankDrone", life);
  drone->SetPosition(ground(4, 7) + Vec3(0, 3.4f, 0));
  Part("Body", drone, Painted(shapes::Box({0.8f, 0.16f, 0.8f}), Color::Rgb(0x2a2e34)), white, Vec3(0));
  for (int k = 0; k < 4; ++k) {
    auto rotor = Part("Rotor", drone, Painted(shapes::Box({0.7f, 0.02f, 0.08f}), pale), white,
                      {k % 2 ? 0.45f : -0.45f, 0.12f, k < 2 ? 0.45f : -0.45f});
    // Rotors 0 and 3 turn one way, 1 and 2 the other: diagonal pairs match and neighbours oppose.
    rotor->Add<RotateConstantSpeed>()->speed = k % 3 ? -1100 : 1100;
  }
  auto glass = Lit(Color{0.8f, 0.9f, 1.0f, 0.25f});
  glass->blend = BlendMode::Alpha;
  // With depth written, the glass could hide the water inside it, depending on which is drawn
  // first.
  glass->depthWrite = false;
  Part("Tank", drone, shapes::Cylinder(0.3f, 0.7f, 14), glass, {0, -0.5f, 0})->Get<MeshRenderer>()->castShadows = false;
  auto liquidMat = std::make_shared<Material>(Shader::Find("liquid"), "Water");
  liquidMat->SetColor("color", Color{0.3f, 0.65f, 0.95f, 0.85f});
  liquidMat->blend = BlendMode::Alpha;
  // Fits inside the tank: radius 0.27 against 0.3, and from -0.82 to -0.42 where the tank spans
  // -0.85 to -0.15.
  auto liquid = Part("Liquid", drone, Painted(shapes::Cylinder(0.27f, 0.4f, 14), Color::White()), liquidMat, {0, -0.62f, 0});
  liquid->Add<LiquidWobble>()->MaxWobble = 0.01f;
  auto hover = drone->Add<AirVehicleFloat>();
  hover->frequency = 0.5f;
  hover->movementRange = 1.2f;
  hover->rotateIntoMovement = 0.6f;
  hover->dipIntoMovement = 10;
  hover->dipCurve = Curve({{0, 0}, {0.5f, 1}, {1, 0}});

  // Clouds: shown only while their spot is in view, and turned to the camera by its batcher.
  auto cloudTex = SoftDisc("Cloud");
  auto bounds = shapes::Box(Vec3(12, 6, 12));
  Random random(29);
  for (int i = 0; i < 9; ++i) {
    // Nine steps of 40 degrees close the circle. The shift of up to 12 either way keeps neighbours
    // at least 16 degrees apart: cloud 2 lies between 68 and 92.
    float angle = static_cast<float>(i) * 40 + random.Range(-12.0f, 12.0f);
    float r = random.Range(70.0f, 95.0f);
    // The holder carries the visibility test and the container, the child quad the picture, so
    // turning the quad leaves the tested box alone.
    auto holder = Object::Create("Cloud", life);
    holder->SetPosition({std::cos(angle * DEG2RAD) * r, random.Range(20.0f, 30.0f), std::sin(angle * DEG2RAD) * r});
    auto spot = holder->Add<MeshRenderer>(bounds, nullptr);  // draws nothing: it only tells when the spot is seen
    spot->castShadows = false;
    auto quad = Object::Create("Quad", holder);
    quad->SetLocalPosition(Vec3(0));
    auto sprite = quad->Add<SpriteRenderer>();
    sprite->texture = cloudTex;
    sprite->size = {random.Range(16.0f, 24.0f), random.Range(6.0f, 9.0f)};
    sprite->color = Color{1, 1, 1, 0.8f};
    sprite->lit = true;  // grey at night
    sprite->castShadows = false;
    sprite->receiveShadows = false;
    quad->Add<Billboard>();
    holder->Add<BillboardContainer>();
  }
}

}  // namespace dravik
