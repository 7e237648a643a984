/*
 * Assembles a car's object tree from the named nodes of its model and fills in the CombineInfo and
 * Chassis that the rest of the car reads. Wheel nodes give the radius and the pivots; from these
 * follow the dampers, the collider corners and the sizes passed to AddRigEffects. Parts under the
 * chassis joint are placed relative to the wheel centres, so model heights have the wheel radius
 * taken off. The rig stays inactive until everything is attached, then
 * CarVisualization::task_Initialize picks up its components and streams the parts into the slots.
 */
#include <cmath>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite_renderer.h"
#include "visuals/car/car_effects.h"
#include "visuals/car/car_visualization.h"
#include "visuals/car/paint_config.h"
#include "visuals/car/suspension_scaler.h"

namespace dravik {
namespace {

// A soft round glow, bright in the middle: the picture of every lamp flare.
std::shared_ptr<Texture> FlareGlow() {
  static std::weak_ptr<Texture> shared;
  // The weak pointer shares one texture among the flares while any of them holds it, lets it go
  // with the last one, and has it drawn again on the next call.
  if (auto glow = shared.lock()) return glow;
  constexpr int SIZE = 32;
  Image picture(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      // Maps pixel centres to -1..1 across the picture: x = 0 becomes -0.969 and x = 31 becomes
      // 0.969.
      Vec2 d = (Vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / static_cast<float>(SIZE) * 2.0f - 1.0f;
      float r = glm::length(d);
      // A wide halo reaching zero at r = 1 plus a core that ends near r = 0.45. At r = 0.5 only
      // the halo is left, about 0.22; in the middle the sum exceeds 1 and is clamped. Clamping
      // before pow matters, as a negative base with a fractional power gives NaN.
      float k = std::pow(Clamp01(1 - r), 2.2f) + 0.6f * std::pow(Clamp01(1 - r * 2.2f), 2.0f);
      picture.SetPixel(x, y, Color{1, 1, 1, Clamp01(k)});
    }
  auto glow = std::make_shared<Texture>(std::move(picture), "lamp flare");
  shared = glow;
  return glow;
}

// A lamp's flare, facing the camera, hidden until the chassis shows its props.
Ref<Object> AddLampFlare(Ref<Object> joint, Vec3 at, bool front) {
  auto flare = Object::CreateInactive(front ? "FlareFront" : "FlareRear", joint);
  flare->SetLocalPosition(at);
  auto sprite = flare->Add<BillboardRenderer>();
  sprite->upright = false;
  sprite->texture = FlareGlow();
  sprite->blend = SpriteBlend::Additive;
  sprite->size = front ? Vec2(0.75f) : Vec2(0.5f);
  sprite->color = front ? Color::Rgb(0xfff2d6, 0.35f) : Color::Rgb(0xff3a24, 0.35f);
  sprite->castShadows = sprite->receiveShadows = false;
  return flare;
}

// Reads {"paints": [{"id", "flakeTiling": [x, y]}], "decals": [{"id", "scale"}]}; entries without an
// id are left out, missing values keep their defaults.
void ReadPaintConfig(const Json& table, PaintConfig& out) {
  // A missing entry and one that is not a number both give the fallback.
  auto number = [](const Json* j, float fallback) {
    auto v = j ? j->GetDouble() : std::nullopt;
    return v ? static_cast<float>(*v) : fallback;
  };
  if (const Json* paints = table.Find("paints"); paints && paints->Items())
    for (const Json& p : *paints->Items()) {
      const Json* id = p.Find("id");
      if (!id || !id->GetString()) continue;
      PaintConfig::PaintValues values{*id->GetString()};
      // A list shorter than two keeps the default tiling. In a longer one the first two count, and
      // one that is not a number becomes 1: [4, "x"] gives 4 and 1.
      if (const Json* tiling = p.Find("flakeTiling"); tiling && tiling->Items() && tiling->Size() >= 2)
        values.flakeTiling = {number(&(*tiling->Items())[0], 1), number(&(*tiling->Items())[1], 1)};
      // Appends without clearing or checking for duplicates, so tables from several nodes add up.
      out.paints.push_back(std::move(values));
    }
  if (const Json* decals = table.Find("decals"); decals && decals->Items())
    for (const Json& d : *decals->Items()) {
      const Json* id = d.Find("id");
      if (!id || !id->GetString()) continue;
      out.decals.push_back({*id->GetString(), number(d.Find("scale"), PaintConfig::DEFAULT_DECAL_SCALE)});
    }
}

Vec3 NodePosition(const Model& model, std::string_view name, Vec3 fallback) {
  // The first node of that name wins; the fallback lets a model without it still get a complete
  // rig.
  for (auto& n : model.nodes)
    if (n.name == name) return n.position;
  return fallback;
}

// A cylinder from z = 0 to z = 1, stretched to its length by its node's scale, as a damper stretched
// by its scaler expects.
std::shared_ptr<Mesh> UnitStrut(float radius) {
  auto mesh = shapes::Cylinder(radius, 1, 8);
  // Turns the cylinder's y axis onto z and shifts it by half its length, so y from -0.5 to 0.5
  // becomes z from 0 to 1. This is a pure rotation and keeps the winding; normals get the same
  // turn without the shift.
  for (auto& p : mesh->positions) p = {p.x, -p.z, p.y + 0.5f};
  for (auto& n : mesh->normals) n = {n.x, -n.z, n.y};
  mesh->Changed();
  return mesh;
}

std::shared_ptr<Material> StrutMaterial(const char* name, Color color, float reflectivity) {
  auto m = std::make_shared<Material>(Shader::Find("lit"), name);
  m->SetColor("color", color);
  m->SetFloat("reflectivity", reflectivity);
  return m;
}

// The struts' meshes and materials, one of each for every car on the track while any is: the
// renderer draws all shafts and all coils in one draw each.
struct StrutParts {
  std::shared_ptr<Mesh> shaft, coil;
  std::shared_ptr<Material> shaftMaterial, coilMaterial;
};
StrutParts SharedStrutParts() {
  static std::weak_ptr<Mesh> shaft, coil;
  static std::weak_ptr<Material> shaftMaterial, coilMaterial;
  StrutParts parts{shaft.lock(), coil.lock(), shaftMaterial.lock(), coilMaterial.lock()};
  // The strong pointer in parts must take the new mesh as well: held by the static weak pointer
  // alone, it would be freed at once.
  if (!parts.shaft) shaft = parts.shaft = UnitStrut(0.03f);
  if (!parts.coil) coil = parts.coil = UnitStrut(0.065f);
  if (!parts.shaftMaterial) shaftMaterial = parts.shaftMaterial = StrutMaterial("damper shaft", Color::Rgb(0x9aa2aa), 0.4f);
  if (!parts.coilMaterial) coilMaterial = parts.coilMaterial = StrutMaterial("damper coil", Color::Rgb(0xf2a818), 0.15f);
  return parts;
}

// A damper from the body to each wheel hub, its coil spring at the body end. The struts sit under the
// rig's suspension root, hidden with the rest of the car until its parts are in.
void AddDampers(Ref<Object> root, CombineInfo& info, Ref<Object> joint, const Ref<Object> (&pivots)[4], float radius) {
  auto suspension = Object::Create("Suspension", root);
  info.suspensionRoot = suspension;
  auto parts = SharedStrutParts();
  for (int i = 0; i < 4; ++i) {
    Vec3 at = pivots[i]->LocalPosition();
    float side = at.x < 0 ? -1.0f : 1.0f;
    auto mount = Object::Create(pivots[i]->Name() + "_DamperTop", joint);
    // The upper end sits inwards and above the wheel, the lower end 0.16 inside it. For a wheel at
    // x 0.8 and a radius of 0.42, the mount is at (0.44, 0.441) and the hub at (0.64, 0), about
    // 0.48 apart.
    mount->SetLocalPosition({at.x * 0.55f, radius * 1.05f, at.z});
    auto hub = Object::Create(pivots[i]->Name() + "_DamperHub", pivots[i]);
    hub->SetLocalPosition({-side * 0.16f, 0, 0});
    auto strut = Object::Create(pivots[i]->Name() + "_Damper", suspension);
    auto scaler = strut->Add<SuspensionScaler>();
    scaler->targetStart = mount;
    scaler->targetEnd = hub;
    // Needs both targets set first. The length it finds sizes the shaft and coil below; if it is
    // not positive, the strut gets no meshes.
    scaler->RefreshReferenceLength();
    float length = scaler->referenceLength;
    if (length <= 0) continue;
    auto strutPart = [&](const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                         float partLength) {
      auto node = Object::Create(name, strut);
      // Only z is stretched, so the strut keeps its thickness at any length.
      node->SetLocalScale({1, 1, partLength});
      auto r = node->Add<MeshRenderer>(mesh, material);
      r->castShadows = false;
    };
    strutPart("Shaft", parts.shaft, parts.shaftMaterial, length);
    strutPart("Coil", parts.coil, parts.coilMaterial, length * 0.55f);
    // Run once by hand to pose the strut now, while the rig is still inactive.
    scaler->LateUpdate();
  }
}

}  // namespace

Ref<Object> BuildCarRig(const Model& model, Ref<Object> parent) {
  auto root = Object::CreateInactive("Rig", parent);
  auto info = root->Add<CombineInfo>();
  auto chassis = root->Add<Chassis>();
  Vec3 lf = NodePosition(model, "WHEEL_LF", {-0.8f, 0.42f, 1.2f});
  Vec3 lb = NodePosition(model, "WHEEL_LB", {-0.8f, 0.42f, -1.2f});
  Vec3 rf = NodePosition(model, "WHEEL_RF", {0.8f, 0.42f, 1.2f});
  Vec3 rb = NodePosition(model, "WHEEL_RB", {0.8f, 0.42f, -1.2f});
  // The left front wheel's height serves as the radius of all four; the heights of the other wheel
  // nodes are not used.
  float radius = lf.y;
  auto flip = Object::Create("FlipTransform", root);
  auto lift = Object::Create("ChassisLift", flip);  // the chassis lifts it to the wheel centres
  auto joint = Object::Create("ChassisJoint", lift);
  auto body = Object::Create("BODY", joint);
  body->SetLocalPosition(NodePosition(model, "BODY", Vec3(0)) - Vec3(0, radius, 0));
  auto seat = Object::Create("DRIVER", joint);
  seat->SetLocalPosition(NodePosition(model, "DRIVER", {0, 0.5f, 0}) - Vec3(0, radius, 0));
  auto top = Object::Create("TopTrail", joint);
  top->SetLocalPosition({0, 1.2f - radius, lb.z});
  info->driverJoint = seat;
  info->topTrail = top;
  info->backTrail = top;
  info->combinerTargets.push_back({TargetType::Body, body});

  struct WheelSpec {
    const char* key;
    TargetType type;
    Vec3 at;
    bool front;
  };
  // The order is relied on elsewhere: the pivot assignments below and the wheel trail anchors in
  // InitializeSurfaceParticles both go by these indexes.
  const WheelSpec wheels[] = {{"RF", TargetType::WheelRF, rf, true},
                              {"LF", TargetType::WheelLF, lf, true},
                              {"RB", TargetType::WheelRB, rb, false},
                              {"LB", TargetType::WheelLB, lb, false}};
  Ref<Object> pivots[4], axles[4];
  for (int i = 0; i < 4; ++i) {
    auto& w = wheels[i];
    auto pivot = Object::Create(std::string("Pivot_") + w.key, lift);
    // Height is zero because the chassis lifts the parent to the wheel centres.
    pivot->SetLocalPosition({w.at.x, 0, w.at.z});
    auto axle = Object::Create(std::string("Axle_") + w.key, pivot);
    Ref<Object> holder = axle;
    // Front wheels get one more node between axle and slot, which the chassis keeps in
    // frontWheelPivots; rear wheels hang straight from the axle.
    if (w.front) {
      holder = Object::Create(std::string("Spin_") + w.key, axle);
      chassis->frontWheelPivots.push_back(holder);
    }
    auto slot = Object::Create(std::string("WHEEL_") + (w.key[0] == 'R' ? "R" : "L") + (w.front ? "F" : "B"), holder);
    info->combinerTargets.push_back({w.type, slot});
    auto trail = Object::Create(std::string("Trail_") + w.key, pivot);
    // Sits 5 cm above the road and hangs from the pivot, not the axle, so turning the axle does
    // not carry it round.
    trail->SetLocalPosition({0, -radius + 0.05f, 0});
    info->wheelTrails.push_back(trail);
    pivots[i] = pivot;
    axles[i] = axle;
  }
  AddDampers(root, *info, joint, pivots, radius);
  chassis->frontPivotR = pivots[0];
  chassis->frontPivotL = pivots[1];
  chassis->rearPivotR = pivots[2];
  chassis->rearPivotL = pivots[3];
  chassis->frontWheelAxleR = axles[0];
  chassis->frontWheelAxleL = axles[1];
  chassis->rearWheelAxleR = axles[2];
  chassis->rearWheelAxleL = axles[3];
  chassis->chassisJoint = joint;
  chassis->flipTransform = flip;
  chassis->wheelRadius = radius;
  chassis->wheelTravel = 0.3f;
  chassis->rideHeight = 0.02f;
  // Landing bounce: 1 at touch-down, a small swing below, at rest by the end.
  chassis->landingImpactCurve = Curve::Linear(0, 1, 1, 0);
  // Corners of a box around the car, taken from the right front wheel on the assumption of a
  // symmetric car: wheels at 0.8 and 1.2 give 1.0 and 1.7. Heights here are measured from the
  // ground, without the radius taken off.
  float halfX = std::abs(rf.x) + 0.2f, halfZ = std::abs(rf.z) + 0.5f;
  for (float y : {radius * 0.6f, radius * 2.6f})
    for (float x : {-halfX, halfX})
      for (float z : {-halfZ, halfZ}) chassis->colliderMesh.push_back({x, y, z});
  std::vector<Vec3> exhausts;
  for (auto& n : model.nodes)
    if (n.name == "EXHAUST") exhausts.push_back(n.position);
  AddRigEffects(*chassis, joint, {std::abs(rf.x), 0, std::abs(rf.z)}, radius, exhausts);
  for (auto& n : model.nodes) {
    bool front = n.name == "FLARE_FRONT";
    if (!front && n.name != "FLARE_REAR") continue;
    auto flare = AddLampFlare(joint, n.position - Vec3(0, radius, 0), front);
    (front ? chassis->flaresFront : chassis->flaresRear).push_back(flare);
  }
  // The body's paint table, as its model carries it.
  auto paints = root->GetOrAdd<PaintConfig>();
  for (auto& n : model.nodes)
    if (const Json* table = n.extras.Find("paintConfig")) ReadPaintConfig(*table, *paints);
  root->SetActive(true);
  return root;
}

}  // namespace dravik
