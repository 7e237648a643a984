/*
 * Builds a seated driver's skeleton, hangs simple solids on its bones and writes the result as a
 * skinned glTF model. MakeDriverPart makes the bones, lets either BareBody or Dress fill an
 * Outfit, then turns bones and parts into scene nodes for WriteGltf. Joint numbers stored on the
 * vertices are positions in Outfit::joints, not bone or node numbers, so that list must reach the
 * scene in the same order. The left side is at negative x.
 */
#include "tools/generator/drivers.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/generator/kit/gltf_writer.h"
#include "tools/generator/kit/solids.h"

namespace dravik::kit {
namespace {

using Json = nlohmann::json;

// The seated pose, in the driver's space: hips at the origin, facing +z, hands on a wheel ahead.
struct Bone {
  const char* name;
  // Index into the same list, -1 for the root. Parents stand before their children, which the glTF
  // writer insists on for nodes.
  int parent;
  glm::vec3 at;  // where the joint is, not relative to the parent
};

// The order of this list is the rig's joint order, and the parent numbers are positions in it, so
// inserting a bone means renumbering the parents after it.
std::vector<Bone> Skeleton(bool female) {
  float s = female ? 0.94f : 1.0f, sh = female ? 0.17f : 0.2f;
  std::vector<Bone> b = {
      {"Hips", -1, {0, 0, 0}},
      {"Spine", 0, {0, 0.24f, -0.03f}},
      {"Chest", 1, {0, 0.46f, -0.05f}},
      {"Neck", 2, {0, 0.64f, -0.05f}},
      {"Head", 3, {0, 0.76f, -0.02f}},
      {"UpperArm_L", 2, {-sh, 0.58f, -0.05f}},
      {"LowerArm_L", 5, {-sh - 0.05f, 0.36f, 0.12f}},
      {"Hand_L", 6, {-sh + 0.02f, 0.46f, 0.38f}},
      {"UpperArm_R", 2, {sh, 0.58f, -0.05f}},
      {"LowerArm_R", 8, {sh + 0.05f, 0.36f, 0.12f}},
      {"Hand_R", 9, {sh - 0.02f, 0.46f, 0.38f}},
      {"Thigh_L", 0, {-0.1f, 0, 0.02f}},
      {"Shin_L", 11, {-0.12f, 0.08f, 0.46f}},
      {"Foot_L", 12, {-0.12f, -0.3f, 0.6f}},
      {"Thigh_R", 0, {0.1f, 0, 0.02f}},
      {"Shin_R", 14, {0.12f, 0.08f, 0.46f}},
      {"Foot_R", 15, {0.12f, -0.3f, 0.6f}},
  };
  // Scales the finished joint positions about the hips. A female shoulder therefore ends up at
  // 0.17 * 0.94, about 0.16 from the middle, against 0.2 for the male one.
  for (auto& bone : b) bone.at *= s;
  return b;
}

// Throws on an unknown name, so a misspelt bone stops the build instead of binding vertices to the
// wrong joint.
int BoneIndex(const std::vector<Bone>& bones, const std::string& name) {
  for (size_t i = 0; i < bones.size(); ++i)
    if (name == bones[i].name) return static_cast<int>(i);
  throw std::runtime_error("no bone " + name);
}

// Collects solids by material, each vertex bound to one bone. A piece is skinned either against the
// whole skeleton in its own order (the rig's), or to only the bones it uses, in the order it first
// uses them.
struct Outfit {
  // A reference, not a copy: the skeleton must outlive the outfit.
  const std::vector<Bone>& bones;
  bool ownJoints = false;
  std::vector<int> joints;  // into bones, in the skin's order
  std::vector<GltfPart> parts;

  // For the whole skeleton the joint list is filled up front, so joint and bone numbers agree.
  // With ownJoints it starts empty and Joint() extends it as solids are added.
  Outfit(const std::vector<Bone>& bones, bool ownJoints) : bones(bones), ownJoints(ownJoints) {
    if (!ownJoints)
      for (size_t i = 0; i < bones.size(); ++i) joints.push_back(static_cast<int>(i));
  }
  // Materials are told apart by name alone: a second one with the same name but another colour
  // joins the first part and takes its look. The returned reference holds only until the next new
  // material, because parts may then be reallocated.
  GltfPart& PartFor(const GltfMaterial& material) {
    for (auto& p : parts)
      if (p.material.name == material.name) return p;
    parts.push_back({{}, material, {}});
    return parts.back();
  }
  // Finds the bone's place in the skin, appending it on first use. Gloves use Hand_L (bone 7) and
  // then Hand_R (bone 10), so joints becomes {7, 10} and their vertices carry 0 and 1.
  uint16_t Joint(const char* bone) {
    int b = BoneIndex(bones, bone);
    auto it = std::find(joints.begin(), joints.end(), b);
    if (it == joints.end()) it = joints.insert(joints.end(), b);
    return static_cast<uint16_t>(it - joints.begin());
  }
  void Add(const char* bone, const Mesh& m, const GltfMaterial& material) {
    uint16_t joint = Joint(bone);
    auto& part = PartFor(material);
    part.mesh.Append(m);
    // resize fills only the new tail, so vertices appended earlier keep their joint. If a part had
    // 24 vertices and the solid adds 10, entries 24 to 33 get this one. It has to follow Append,
    // which sets the new vertex count.
    part.joints.resize(part.mesh.positions.size(), joint);
  }
  glm::vec3 At(const char* bone) const { return bones[static_cast<size_t>(BoneIndex(bones, bone))].at; }
  // A tube along the line between two joints, bound wholly to the first, so it turns with that
  // bone. from and until are fractions of the way: 0 to 0.85 stops short of the far joint.
  void Limb(const char* bone, const char* to, float r0, const GltfMaterial& material, float from = 0, float until = 1) {
    glm::vec3 a = At(bone), b = At(to);
    Add(bone, Tube(a + (b - a) * from, a + (b - a) * until, r0, 6, Color::White()), material);
  }
  void Block(const char* bone, glm::vec3 centre, glm::vec3 size, float round, const GltfMaterial& material,
             float pitch = 0) {
    Mesh m;
    // Tilts the box about its own centre and then moves it into place. pitch is in degrees about
    // x; a negative one leans the top back, away from +z.
    glm::mat4 t = glm::rotate(glm::translate(glm::mat4(1), centre), glm::radians(pitch), glm::vec3(1, 0, 0));
    m.Append(RoundedBox(size, round, 1, Color::White()), t);
    Add(bone, m, material);
  }
};

// A missing key takes the fallback, but a colour that is present and can't be parsed throws. The
// name matters beyond the file's text, as PartFor groups solids by it.
GltfMaterial Cloth(const Json& item, const char* key, const char* fallback, const char* name, float rough = 0.9f) {
  auto c = Color::Parse(item.value(key, std::string(fallback)));
  if (!c) throw std::runtime_error(std::string("bad colour in ") + key);
  return {name, 0, rough, *c, Color::Black()};
}

// Adds one piece of clothing to the outfit. All three colours are read before the piece is looked
// at, so a bad accent throws even for a piece that doesn't use it. Positions come from the scaled
// skeleton, while box sizes are fixed numbers, narrowed by w where the female body needs it.
void Dress(Outfit& o, const std::string& piece, const Json& item, bool female) {
  auto main = Cloth(item, "color", "#3A6EA5", "Cloth");
  auto second = Cloth(item, "accent", "#E8E4DA", "ClothAccent");
  auto skin = Cloth(item, "skin", "#E0AC69", "Skin", 0.7f);
  float w = female ? 0.9f : 1.0f;
  glm::vec3 chest = o.At("Chest"), spine = o.At("Spine"), head = o.At("Head");
  // until is how far down the forearm the cloth reaches. At 0 (the tee) the forearm is bare skin
  // from the elbow on; at 1 it is all cloth and no skin is added. Bare skin ends at 0.92, just
  // before the hand joint.
  auto sleeves = [&](const GltfMaterial& m, float until, float r) {
    for (const char* side : {"L", "R"}) {
      std::string up = std::string("UpperArm_") + side, low = std::string("LowerArm_") + side,
                  hand = std::string("Hand_") + side;
      o.Limb(up.c_str(), low.c_str(), r, m);
      if (until > 0) o.Limb(low.c_str(), hand.c_str(), r * 0.9f, m, 0, until);
      if (until < 1) o.Limb(low.c_str(), hand.c_str(), r * 0.75f, skin, until, 0.92f);
    }
  };
  // grow enlarges the boxes but not their positions, so a jacket at 1.04 or 1.1 is bulkier than a
  // shirt at 1 on the same bones.
  auto torso = [&](const GltfMaterial& m, float grow) {
    o.Block("Spine", spine + glm::vec3(0, 0.02f, 0), glm::vec3(0.3f * w, 0.26f, 0.2f) * grow, 0.05f, m, -6);
    o.Block("Chest", chest + glm::vec3(0, 0.04f, 0), glm::vec3(0.4f * w, 0.26f, 0.23f) * grow, 0.06f, m, -6);
  };
  if (piece == "helmet_open" || piece == "helmet_full") {
    // The neck comes first, so a helmet's joint list is Neck and then Head.
    o.Limb("Neck", "Head", 0.05f, skin);
    bool full = piece == "helmet_full";
    glm::vec3 c = head + glm::vec3(0, 0.1f, 0);
    if (!full) {
      o.Block("Head", c + glm::vec3(0, -0.02f, 0.02f), glm::vec3(0.17f, 0.21f, 0.19f), 0.06f, skin);  // the face
      o.Block("Head", c + glm::vec3(0, 0.03f, -0.015f), glm::vec3(0.25f, 0.23f, 0.25f), 0.1f, main);   // the shell
      o.Block("Head", c + glm::vec3(0, 0.13f, 0.06f), glm::vec3(0.22f, 0.04f, 0.16f), 0.02f, second, -8);  // peak
      if (female) o.Block("Head", c + glm::vec3(0, -0.12f, -0.15f), glm::vec3(0.08f, 0.16f, 0.06f), 0.03f,
                          Cloth(item, "hair", "#3B2416", "Hair"));
    } else {
      o.Block("Head", c, glm::vec3(0.27f, 0.28f, 0.29f), 0.11f, main);
      o.Block("Head", c + glm::vec3(0, 0.0f, 0.13f), glm::vec3(0.22f, 0.09f, 0.05f), 0.03f,
              {"Visor", 0.4f, 0.1f, Color::Rgb(0x1C2633), Color::Black()});
      o.Block("Head", c + glm::vec3(0, 0.06f, 0), glm::vec3(0.05f, 0.2f, 0.3f), 0.02f, second);  // a stripe
    }
  } else if (piece == "shirt_tee" || piece == "shirt_flannel") {
    torso(main, 1.0f);
    if (piece == "shirt_flannel") {
      // Checks: bands of the second colour around the chest and down the sleeves.
      o.Block("Chest", chest + glm::vec3(0, 0.02f, 0), glm::vec3(0.41f * w, 0.05f, 0.24f), 0.02f, second, -6);
      // Slightly larger than the torso box, 0.31 by 0.21 against 0.3 by 0.2, so the band stands
      // proud of the cloth instead of sharing its surface.
      o.Block("Spine", spine + glm::vec3(0, 0.05f, 0), glm::vec3(0.31f * w, 0.05f, 0.21f), 0.02f, second, -6);
      o.Block("Chest", chest + glm::vec3(0, 0.04f, 0), glm::vec3(0.05f, 0.27f, 0.24f), 0.02f, second, -6);
    }
    sleeves(main, piece == "shirt_tee" ? 0.0f : 1.0f, 0.055f);
  } else if (piece == "jacket_racing" || piece == "jacket_bomber") {
    bool racing = piece == "jacket_racing";
    torso(main, racing ? 1.04f : 1.1f);
    if (racing) {
      o.Block("Chest", chest + glm::vec3(0, 0.04f, 0), glm::vec3(0.08f, 0.28f, 0.25f), 0.02f, second, -6);
      o.Block("Chest", chest + glm::vec3(0, 0.19f, 0), glm::vec3(0.2f * w, 0.05f, 0.15f), 0.02f, second);  // collar
    } else {
      o.Block("Chest", chest + glm::vec3(0, 0.19f, -0.02f), glm::vec3(0.3f * w, 0.07f, 0.2f), 0.03f, second);  // fur collar
      o.Block("Spine", spine + glm::vec3(0, -0.08f, 0), glm::vec3(0.34f * w, 0.06f, 0.23f), 0.02f, second);   // waistband
    }
    sleeves(main, 1.0f, racing ? 0.06f : 0.068f);
  } else if (piece == "pants_cargo" || piece == "pants_racing") {
    o.Block("Hips", glm::vec3(0, 0.02f, 0), glm::vec3(0.33f * (female ? 1.05f : 1.0f), 0.16f, 0.22f), 0.05f, main);
    for (const char* side : {"L", "R"}) {
      std::string thigh = std::string("Thigh_") + side, shin = std::string("Shin_") + side, foot = std::string("Foot_") + side;
      o.Limb(thigh.c_str(), shin.c_str(), 0.085f, main);
      o.Limb(shin.c_str(), foot.c_str(), 0.07f, main, 0, 0.85f);
      glm::vec3 t = (o.At(thigh.c_str()) + o.At(shin.c_str())) * 0.5f;
      // Points outwards from the body: the left thigh lies at negative x, so its pocket or stripe
      // shifts further negative.
      float sx = t.x < 0 ? -1.0f : 1.0f;
      if (piece == "pants_cargo")
        o.Block(thigh.c_str(), t + glm::vec3(sx * 0.08f, 0, 0), glm::vec3(0.04f, 0.1f, 0.14f), 0.01f, second);  // pocket
      else
        o.Block(thigh.c_str(), t + glm::vec3(sx * 0.075f, 0.01f, 0), glm::vec3(0.03f, 0.06f, 0.42f), 0.01f, second);  // stripe
    }
  } else if (piece == "gloves_grip" || piece == "gloves_rally") {
    for (const char* side : {"L", "R"}) {
      std::string hand = std::string("Hand_") + side;
      glm::vec3 h = o.At(hand.c_str());
      o.Block(hand.c_str(), h, glm::vec3(0.085f, 0.1f, 0.11f), 0.03f, main);
      if (piece == "gloves_rally") o.Block(hand.c_str(), h + glm::vec3(0, 0, -0.07f), glm::vec3(0.1f, 0.11f, 0.05f), 0.02f, second);
    }
  } else if (piece == "boots_trail" || piece == "boots_racing") {
    for (const char* side : {"L", "R"}) {
      std::string foot = std::string("Foot_") + side;
      glm::vec3 f = o.At(foot.c_str());
      bool trail = piece == "boots_trail";
      o.Block(foot.c_str(), f + glm::vec3(0, 0.02f, 0.05f), glm::vec3(0.11f, trail ? 0.14f : 0.11f, 0.25f), 0.03f, main);
      o.Block(foot.c_str(), f + glm::vec3(0, -0.055f, 0.05f), glm::vec3(0.12f, 0.04f, 0.27f), 0.01f, second);  // sole
    }
  } else {
    throw std::runtime_error("unknown clothing piece \"" + piece + "\"");
  }
}

// The bare body under the clothes, skinned against the whole skeleton: the rig's reference for the
// bones every slot's clothing takes. Clothing covers it, so the game leaves it hidden.
void BareBody(Outfit& o, bool female) {
  // An empty item has no colours of its own, so the rig gets the fallback skin tone.
  auto skin = Cloth(Json::object(), "skin", "#E0AC69", "Skin", 0.7f);
  float w = female ? 0.9f : 1.0f;
  glm::vec3 chest = o.At("Chest"), spine = o.At("Spine"), head = o.At("Head");
  // The boxes and limbs here are thinner than their counterparts in Dress, which keeps the body
  // inside the clothes: the hips are 0.29 wide against 0.33 for the trousers.
  o.Block("Hips", glm::vec3(0, 0.02f, 0), glm::vec3(0.29f * w, 0.13f, 0.18f), 0.05f, skin);
  o.Block("Spine", spine + glm::vec3(0, 0.02f, 0), glm::vec3(0.26f * w, 0.22f, 0.16f), 0.05f, skin, -6);
  o.Block("Chest", chest + glm::vec3(0, 0.04f, 0), glm::vec3(0.35f * w, 0.22f, 0.19f), 0.06f, skin, -6);
  o.Limb("Neck", "Head", 0.045f, skin);
  o.Block("Head", head + glm::vec3(0, 0.08f, 0.01f), glm::vec3(0.16f, 0.2f, 0.18f), 0.06f, skin);
  for (const char* side : {"L", "R"}) {
    std::string up = std::string("UpperArm_") + side, low = std::string("LowerArm_") + side,
                hand = std::string("Hand_") + side, thigh = std::string("Thigh_") + side,
                shin = std::string("Shin_") + side, foot = std::string("Foot_") + side;
    o.Limb(up.c_str(), low.c_str(), 0.045f, skin);
    o.Limb(low.c_str(), hand.c_str(), 0.04f, skin);
    o.Block(hand.c_str(), o.At(hand.c_str()), glm::vec3(0.07f, 0.08f, 0.09f), 0.025f, skin);
    o.Limb(thigh.c_str(), shin.c_str(), 0.07f, skin);
    o.Limb(shin.c_str(), foot.c_str(), 0.055f, skin);
    o.Block(foot.c_str(), o.At(foot.c_str()) + glm::vec3(0, 0, 0.05f), glm::vec3(0.09f, 0.08f, 0.22f), 0.03f, skin);
  }
}

// A helmet, gloves and boots ride on a few bones each and are skinned to just those; jackets, shirts
// and pants move with the whole body and are skinned against the rig's own bone order.
bool RidesOnFewBones(const std::string& piece) {
  // Decides the skinning by prefix, so a new piece whose name starts otherwise is bound to the
  // whole skeleton.
  return piece.starts_with("helmet_") || piece.starts_with("gloves_") || piece.starts_with("boots_");
}

}  // namespace

// A rig is its skeleton under a node named after it, beside its bare body. A piece of clothing is
// one skinned node carrying its meshes, with a copy of the skeleton it was made on below it; a piece
// skinned to bones of its own says which by name, in a BoneData in the node's extras.
void MakeDriverPart(const Json& item, const std::filesystem::path& out) {
  auto address = item.at("address").get<std::string>();
  bool female = item.at("gender").get<std::string>() == "female";
  // Any builder other than "clothing" makes a rig, and any gender other than "female" gives the
  // male skeleton.
  bool rig = item.at("builder").get<std::string>() != "clothing";
  auto bones = Skeleton(female);
  GltfScene scene;
  auto name = std::filesystem::path(address).filename().string();
  // Node 0 is the holder named after the last part of the address. The bones follow it, so bone i
  // is always node i + 1.
  scene.nodes.push_back({name, -1, glm::vec3(0), {}});
  for (size_t i = 0; i < bones.size(); ++i) {
    int parent = bones[i].parent;
    glm::vec3 parentAt = parent >= 0 ? bones[static_cast<size_t>(parent)].at : glm::vec3(0);
    // Bones store positions in the driver's space but nodes need them relative to the parent,
    // hence the subtraction. The hips have no parent bone and hang under node 0.
    scene.nodes.push_back({bones[i].name, parent >= 0 ? parent + 1 : 0, bones[i].at - parentAt, {}});
  }
  scene.skinRoot = 1;  // Hips
  std::string piece = rig ? "" : item.at("piece").get<std::string>();
  Outfit outfit(bones, !rig && RidesOnFewBones(piece));
  if (rig) {
    BareBody(outfit, female);
    // The body is a root node of its own, beside the skeleton and not under it. It goes last so
    // that the bones keep their node numbers.
    scene.nodes.push_back({"Body", -1, glm::vec3(0), std::move(outfit.parts)});
  } else {
    Dress(outfit, piece, item, female);
    scene.nodes[0].parts = std::move(outfit.parts);
    if (outfit.ownJoints) {
      Json names = Json::array();
      for (int j : outfit.joints) names.push_back(bones[static_cast<size_t>(j)].name);
      // Names are listed in joint order, so entry k is the bone that joint number k on the
      // vertices means. rootBone is the hips even when the piece isn't skinned to them, as with
      // gloves.
      scene.nodes[0].extras = Json{{"BoneData", {{"bones", names}, {"rootBone", bones[0].name}}}}.dump();
    }
  }
  // Must come after Dress or BareBody, since a piece with its own joints only knows them once its
  // solids are added. The gloves' bones 7 and 10 become nodes 8 and 11.
  for (int j : outfit.joints) scene.skinJoints.push_back(j + 1);
  WriteGltf(out / (address + ".gltf"), scene);
}

void MakeDriverPart(const std::string& itemJson, const std::filesystem::path& out) {
  MakeDriverPart(Json::parse(itemJson), out);
}

}  // namespace dravik::kit
