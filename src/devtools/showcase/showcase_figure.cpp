// The showcase's driver: one generated mesh skinned to a few bones (hips, spine, head, arms, legs),
// with the arms bending smoothly at the elbows, waved by an animator.
#include <glm/gtc/matrix_transform.hpp>

#include <array>

#include "devtools/showcase/showcase_world.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace dravik::devtools {
namespace {

// The values are indices into JOINTS, the bones made in BuildFigure, and the mesh's bone names and
// bind poses, so all of them share this order. Each forearm must directly follow its arm, because
// FigureMesh reaches it as arm + 1.
enum Bone : uint16_t { Hips, Spine, Head, LeftArm, LeftForearm, RightArm, RightForearm, LeftLeg, RightLeg };
// The parent is an index into the same table, or -1 for the joint that hangs from the figure's
// root.
struct Joint {
  const char* name;
  int parent;
  Vec3 at;  // in the mesh's space at bind time, metres
};
// A parent has to stand before its children: BuildFigure makes the bones in one pass and looks the
// parent up among those already made.
const std::array<Joint, 9> JOINTS = {{{"Hips", -1, {0, 0.95f, 0}},
                                      {"Spine", Hips, {0, 1.05f, 0}},
                                      {"Head", Spine, {0, 1.73f, 0}},
                                      {"LeftArm", Spine, {-0.31f, 1.59f, 0}},
                                      {"LeftForearm", LeftArm, {-0.31f, 1.29f, 0}},
                                      {"RightArm", Spine, {0.31f, 1.59f, 0}},
                                      {"RightForearm", RightArm, {0.31f, 1.29f, 0}},
                                      {"LeftLeg", Hips, {-0.12f, 0.9f, 0}},
                                      {"RightLeg", Hips, {0.12f, 0.9f, 0}}}};

// Appends a shape, moved to at, to the figure's mesh, every vertex on one bone.
void Add(Mesh& figure, const Mesh& part, Vec3 at, Color color, uint16_t bone) {
  // The part's indices count from its own first vertex, so they are shifted by the vertices
  // already there: after 24 vertices, the part's index 3 becomes 27.
  auto base = static_cast<uint32_t>(figure.positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    figure.positions.push_back(part.positions[i] + at);
    figure.normals.push_back(part.normals[i]);
    figure.colors.push_back(color);
    // The full weight is on one bone, so the part moves rigidly with it. The five vertex arrays
    // must grow together, one entry each per vertex.
    figure.boneWeights.emplace_back(1, 0, 0, 0);
    figure.boneIndices.emplace_back(bone, 0, 0, 0);
  }
  for (uint32_t i : part.indices) figure.indices.push_back(base + i);
}

// A tube hanging down from top, length metres, its rings passing from bone a to bone b around the
// joint at bendAt metres below the top: a limb that bends smoothly.
void Limb(Mesh& figure, Vec3 top, float length, float radius, Color color, uint16_t a, uint16_t b, float bendAt) {
  // Nine rings make eight bands; on an arm of 0.62 m they lie about 0.08 m apart.
  constexpr int SIDES = 10, RINGS = 9;
  auto base = static_cast<uint32_t>(figure.positions.size());
  for (int r = 0; r < RINGS; ++r) {
    float down = length * static_cast<float>(r) / (RINGS - 1);
    // The share of bone b rises from 0 to 1 over 12 cm centred on the joint. With bendAt 0.33 it
    // is 0 at 0.27 m down, 0.5 at 0.33 and 1 at 0.39, so the skin curves at the elbow and does not
    // fold.
    float w = Clamp01((down - bendAt + 0.06f) / 0.12f);
    // Narrows evenly to 80 percent at the lower end: an arm goes from 7 cm to 5.6 cm.
    float taper = radius * (1 - 0.2f * down / length);
    for (int s = 0; s < SIDES; ++s) {
      float angle = 2 * PI * static_cast<float>(s) / SIDES;
      Vec3 n(std::cos(angle), 0, std::sin(angle));
      figure.positions.push_back(top + Vec3(0, -down, 0) + n * taper);
      figure.normals.push_back(n);
      figure.colors.push_back(color);
      figure.boneWeights.emplace_back(1 - w, w, 0, 0);
      figure.boneIndices.emplace_back(a, b, 0, 0);
    }
  }
  for (uint32_t r = 0; r + 1 < RINGS; ++r)
    for (uint32_t s = 0; s < SIDES; ++s) {
      // The modulo joins the last side back to the first: side 9 is paired with side 0. Only the
      // wall is made, and both ends stay open.
      uint32_t i0 = base + r * SIDES + s, i1 = base + r * SIDES + (s + 1) % SIDES;
      uint32_t j0 = i0 + SIDES, j1 = i1 + SIDES;
      figure.indices.insert(figure.indices.end(), {i0, j0, j1, i0, j1, i1});
    }
}

std::shared_ptr<Mesh> FigureMesh() {
  const Color suit = Color::Rgb(0xff7a1a), dark = Color::Rgb(0x222b38), skin = Color::Rgb(0xe0b48c),
              white = Color::Rgb(0xf3f5f8);
  auto m = std::make_shared<Mesh>("driver");
  Add(*m, *shapes::Box({0.42f, 0.2f, 0.26f}), {0, 0.95f, 0}, dark, Hips);
  Add(*m, *shapes::Box({0.5f, 0.58f, 0.3f}), {0, 1.35f, 0}, suit, Spine);
  Add(*m, *shapes::Box({0.52f, 0.08f, 0.32f}), {0, 1.41f, 0}, white, Spine);
  Add(*m, *shapes::Cylinder(0.07f, 0.12f, 10), {0, 1.69f, 0}, skin, Head);
  Add(*m, *shapes::Sphere(0.19f, 16, 12), {0, 1.89f, 0}, white, Head);
  Add(*m, *shapes::Box({0.26f, 0.1f, 0.08f}), {0, 1.9f, 0.15f}, dark, Head);
  for (int side : {-1, 1}) {
    float s = static_cast<float>(side);
    auto arm = static_cast<uint16_t>(side < 0 ? LeftArm : RightArm);
    // The bend falls on the forearm joint: 1.62 - 0.33 = 1.29, the height given in JOINTS. If
    // either changes, the elbow no longer turns where the skin bends. The arm ends at 1.00, inside
    // the hand's sphere at 0.98.
    Limb(*m, {0.31f * s, 1.62f, 0}, 0.62f, 0.07f, suit, arm, static_cast<uint16_t>(arm + 1), 0.33f);
    Add(*m, *shapes::Sphere(0.075f, 10, 8), {0.31f * s, 0.98f, 0}, dark, static_cast<uint16_t>(arm + 1));
    auto leg = static_cast<uint16_t>(side < 0 ? LeftLeg : RightLeg);
    // Both bones are the same leg, so the weights add up to one bone and the leg stays straight
    // wherever the bend is put.
    Limb(*m, {0.12f * s, 0.92f, 0}, 0.86f, 0.09f, dark, leg, leg, 1);
    Add(*m, *shapes::Box({0.14f, 0.1f, 0.26f}), {0.12f * s, 0.05f, 0.05f}, suit, leg);
  }
  for (auto& j : JOINTS) {
    m->boneNames.emplace_back(j.name);
    // Moves a vertex from mesh space into the joint's own space: the helmet's centre at 1.89 lies
    // 0.16 above the head joint at 1.73. A plain translation is enough because BuildFigure makes
    // the bones without any rotation.
    m->bindPoses.push_back(glm::translate(Mat4(1), -j.at));
  }
  m->Changed();
  return m;
}

// One looping clip: the right arm waves above the head, the left swings, the body sways.
std::shared_ptr<AnimatorController> Waving() {
  // Every curve ends on the value it starts with, so the loop closes without a jump. The arm
  // reaches its high point four times in the 1.6 seconds, while the body sways over and back once.
  auto clip = std::make_shared<AnimationClip>("Wave", 1.6f);
  auto wave = [](float lo, float hi) {
    return Curve{{0, lo}, {0.2f, hi}, {0.4f, lo}, {0.6f, hi}, {0.8f, lo}, {1.0f, hi}, {1.2f, lo}, {1.4f, hi}, {1.6f, lo}};
  };
  auto sway = [](float a) { return Curve{{0, -a}, {0.8f, a}, {1.6f, -a}}; };
  // The paths are the bone names from the figure's root down, so renaming or moving a joint in
  // JOINTS means changing them here. The arm hangs down at rest: 135 degrees about Z points it up
  // and outwards, and 180 would be straight up.
  clip->Track("Hips/Spine/RightArm", Channel::RotationZ, wave(135, 165));
  clip->Track("Hips/Spine/RightArm/RightForearm", Channel::RotationZ, wave(5, 45));
  clip->Track("Hips/Spine/LeftArm", Channel::RotationX, sway(10));
  clip->Track("Hips/Spine/LeftArm", Channel::RotationZ, Curve::Constant(-10));
  clip->Track("Hips/Spine", Channel::RotationY, sway(6));
  clip->Track("Hips/Spine", Channel::RotationZ, sway(3));
  clip->Track("Hips/Spine/Head", Channel::RotationZ, sway(-5));
  // The legs get opposite signs, so one goes forward as the other goes back.
  clip->Track("Hips/LeftLeg", Channel::RotationX, sway(6));
  clip->Track("Hips/RightLeg", Channel::RotationX, sway(-6));
  auto c = std::make_shared<AnimatorController>();
  c->State("Wave", clip).Loop();
  return c;
}

}  // namespace

Ref<Object> BuildFigure(Vec3 at) {
  auto root = Object::Create("Figure");
  root->SetPosition(at);
  root->SetLocalEulerAngles({0, 200, 0});  // faces the camera, turned a little towards the ball
  std::array<Ref<Object>, JOINTS.size()> bones;
  for (size_t i = 0; i < JOINTS.size(); ++i) {
    const Joint& j = JOINTS[i];
    Ref<Object> parent = j.parent < 0 ? root : bones[static_cast<size_t>(j.parent)];
    bones[i] = Object::Create(j.name, parent);
    // The table holds positions in mesh space, but a bone wants its offset from the parent: the
    // right forearm gets 1.29 - 1.59 = -0.30 in height. The offsets add up to the table's
    // positions again, which the bind poses depend on.
    bones[i]->SetLocalPosition(j.at - (j.parent < 0 ? Vec3(0) : JOINTS[static_cast<size_t>(j.parent)].at));
  }
  auto material = std::make_shared<Material>(Shader::Find("lit"), "driver");
  material->cull = CullMode::Off;  // the limbs are open tubes
  auto skin = root->Add<SkinnedMeshRenderer>(FigureMesh(), material);
  // Matches the mesh's bone names to the objects below the root, so the bones have to exist by
  // now.
  skin->BindBonesByName(root);
  skin->rootBone = bones[Hips];
  root->Add<Animator>(Waving());
  return root;
}

}  // namespace dravik::devtools
