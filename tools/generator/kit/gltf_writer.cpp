/*
 * Writes a scene as a glTF 2.0 text file with a .bin of vertex data beside it. WriteGltf walks the
 * nodes once, and Primitive turns each part into accessors over a shared Buffers. Everything is
 * mirrored in x on the way out, so positions, normals, node translations, triangle order and
 * inverse bind matrices have to change together. The overload for a single mesh wraps it in a
 * scene of one node.
 */
#include "tools/generator/kit/gltf_writer.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace dravik::kit {
namespace {

using Json = nlohmann::ordered_json;
// The numeric codes glTF takes over from OpenGL for buffer targets and component types.
constexpr int ARRAY_BUFFER = 34962, ELEMENT_ARRAY_BUFFER = 34963, FLOAT = 5126, UNSIGNED_INT = 5125,
              UNSIGNED_SHORT = 5123;

// Padding goes after the data, so the next block starts on a multiple of 4: 6 bytes are followed
// by 2 zeros and the next block begins 8 bytes on.
void Put(std::vector<uint8_t>& bin, const void* data, size_t size) {
  const auto* b = static_cast<const uint8_t*>(data);
  bin.insert(bin.end(), b, b + size);
  while (bin.size() % 4) bin.push_back(0);  // accessors stay 4-byte aligned
}

void WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // One check covers both steps, since a stream that failed to open stays failed through the
  // write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The buffer, its views and accessors, filled part by part.
struct Buffers {
  std::vector<uint8_t> bin;
  Json views = Json::array();
  Json accessors = Json::array();

  size_t View(const void* data, size_t size, int target) {
    // Taken before Put grows the buffer. byteLength is likewise the unpadded size, so the padding
    // belongs to no view.
    size_t offset = bin.size();
    Put(bin, data, size);
    Json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    // Target 0 leaves the field out, as for inverse bind matrices, which are neither vertex nor
    // index data.
    if (target) v["target"] = target;
    views.push_back(v);
    return views.size() - 1;
  }
  size_t Accessor(Json a) {
    accessors.push_back(std::move(a));
    return accessors.size() - 1;
  }
};

// Converts one part to glTF arrays and returns the primitive that refers to them. The mesh must
// bring a normal and a colour for each position, as they are read by the same index.
Json Primitive(Buffers& b, const GltfPart& part, size_t material) {
  const Mesh& mesh = part.mesh;
  size_t count = mesh.positions.size();
  std::vector<float> positions, normals, colors;
  // Start inside out so that the first vertex sets both. The bounds are taken from the mirrored
  // positions, and glTF requires them on POSITION.
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 p(-mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    positions.insert(positions.end(), {p.x, p.y, p.z});
    normals.insert(normals.end(), {-mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z});
    const Color& c = mesh.colors[i];
    colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
  }
  std::vector<uint32_t> indices = mesh.indices;
  // Mirroring one axis turns triangles inside out, so each one's winding is reversed to match: 0,
  // 1, 2 becomes 0, 2, 1.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);

  Json attributes;
  attributes["POSITION"] = b.Accessor({{"bufferView", b.View(positions.data(), positions.size() * 4, ARRAY_BUFFER)},
                                       {"componentType", FLOAT},
                                       {"count", count},
                                       {"type", "VEC3"},
                                       {"min", {lo.x, lo.y, lo.z}},
                                       {"max", {hi.x, hi.y, hi.z}}});
  attributes["NORMAL"] = b.Accessor({{"bufferView", b.View(normals.data(), normals.size() * 4, ARRAY_BUFFER)},
                                     {"componentType", FLOAT},
                                     {"count", count},
                                     {"type", "VEC3"}});
  attributes["COLOR_0"] = b.Accessor({{"bufferView", b.View(colors.data(), colors.size() * 4, ARRAY_BUFFER)},
                                      {"componentType", FLOAT},
                                      {"count", count},
                                      {"type", "VEC4"}});
  if (!mesh.uvs.empty()) {
    if (mesh.uvs.size() != count) throw std::runtime_error("a textured part needs one texture coordinate a vertex");
    // glTF's v runs down the picture.
    std::vector<float> uvs;
    // Flips v, so a point at the bottom of the picture, v = 0, is written as 1.
    for (auto uv : mesh.uvs) uvs.insert(uvs.end(), {uv.x, 1 - uv.y});
    attributes["TEXCOORD_0"] = b.Accessor({{"bufferView", b.View(uvs.data(), uvs.size() * 4, ARRAY_BUFFER)},
                                           {"componentType", FLOAT},
                                           {"count", count},
                                           {"type", "VEC2"}});
  }
  if (!part.joints.empty()) {
    if (part.joints.size() != count) throw std::runtime_error("a skinned part needs one joint a vertex");
    std::vector<uint16_t> joints;
    std::vector<float> weights;
    for (auto j : part.joints) {
      // glTF has four joint slots a vertex. Only the first is used, at full weight, and the value
      // is a position in the scene's skinJoints, not a node number.
      joints.insert(joints.end(), {j, 0, 0, 0});
      weights.insert(weights.end(), {1, 0, 0, 0});
    }
    attributes["JOINTS_0"] = b.Accessor({{"bufferView", b.View(joints.data(), joints.size() * 2, ARRAY_BUFFER)},
                                         {"componentType", UNSIGNED_SHORT},
                                         {"count", count},
                                         {"type", "VEC4"}});
    attributes["WEIGHTS_0"] = b.Accessor({{"bufferView", b.View(weights.data(), weights.size() * 4, ARRAY_BUFFER)},
                                          {"componentType", FLOAT},
                                          {"count", count},
                                          {"type", "VEC4"}});
  }
  size_t iv = b.View(indices.data(), indices.size() * 4, ELEMENT_ARRAY_BUFFER);
  size_t ia = b.Accessor({{"bufferView", iv}, {"componentType", UNSIGNED_INT}, {"count", indices.size()}, {"type", "SCALAR"}});
  return {{"attributes", attributes}, {"indices", ia}, {"material", material}};
}

Json MaterialJson(const GltfMaterial& m) {
  Json j = {{"name", m.name},
            {"pbrMetallicRoughness",
             {{"baseColorFactor", {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a}},
              {"metallicFactor", m.metallic},
              {"roughnessFactor", m.roughness}}}};
  // Left out for a black emission, which is glTF's default.
  if (m.emissive.r + m.emissive.g + m.emissive.b > 0) j["emissiveFactor"] = {m.emissive.r, m.emissive.g, m.emissive.b};
  return j;
}

}  // namespace

void WriteGltf(const std::filesystem::path& gltfPath, const GltfScene& scene) {
  if (scene.nodes.empty()) throw std::runtime_error("scene " + gltfPath.stem().string() + " has no node");
  Buffers b;
  Json nodes = Json::array(), meshes = Json::array(), materials = Json::array(), roots = Json::array();
  std::map<std::string, size_t> materialIndex;
  std::vector<Json> children(scene.nodes.size(), Json::array());
  std::vector<glm::vec3> world(scene.nodes.size());
  bool skinned = false;
  for (size_t n = 0; n < scene.nodes.size(); ++n) {
    const GltfNode& node = scene.nodes[n];
    // Parents must come first because the next line needs the parent's world position already
    // worked out.
    if (node.parent >= static_cast<int>(n)) throw std::runtime_error("node " + node.name + " comes before its parent");
    // A sum is enough, as nodes carry no rotation or scale. These positions stay unmirrored; x is
    // flipped only where it is written.
    world[n] = node.position + (node.parent >= 0 ? world[static_cast<size_t>(node.parent)] : glm::vec3(0));
    Json j = {{"name", node.name}};
    if (!node.extras.empty()) j["extras"] = Json::parse(node.extras);
    if (node.position != glm::vec3(0)) j["translation"] = {-node.position.x, node.position.y, node.position.z};
    Json primitives = Json::array();
    for (const auto& part : node.parts) {
      // Skipped before its material is registered, so an empty part leaves neither a primitive nor
      // an unused material.
      if (part.mesh.indices.empty()) continue;
      // Materials are shared across the whole scene by name, and the first part to use a name sets
      // its properties. The size before the push is the index the new one will get.
      auto [it, added] = materialIndex.try_emplace(part.material.name, materials.size());
      if (added) materials.push_back(MaterialJson(part.material));
      primitives.push_back(Primitive(b, part, it->second));
      skinned |= !part.joints.empty();
    }
    if (!primitives.empty()) {
      meshes.push_back({{"name", node.name}, {"primitives", primitives}});
      j["mesh"] = meshes.size() - 1;
      bool anySkin = false;
      for (const auto& part : node.parts) anySkin |= !part.joints.empty();
      // The document holds at most one skin, so the index is always 0.
      if (anySkin) j["skin"] = 0;
    }
    nodes.push_back(j);
    // A parentless node with inScene unset is still written to the node list but isn't a root of
    // the scene.
    if (node.parent >= 0)
      children[static_cast<size_t>(node.parent)].push_back(n);
    else if (node.inScene)
      roots.push_back(n);
  }
  // Done after the walk, since children come later than their parents. Nodes without children get
  // no field, because glTF doesn't allow empty arrays here; meshes and materials are left out
  // below for the same reason.
  for (size_t n = 0; n < nodes.size(); ++n)
    if (!children[n].empty()) nodes[n]["children"] = children[n];
  std::string binName = gltfPath.stem().string() + ".bin";
  Json doc = {{"asset", {{"version", "2.0"}, {"generator", "dravik-content"}}},
              {"scene", 0},
              {"scenes", Json::array({{{"nodes", roots}}})},
              {"nodes", nodes}};
  if (!meshes.empty()) doc["meshes"] = meshes;
  if (!materials.empty()) doc["materials"] = materials;
  if (skinned) {
    // Joints carry no rotation, so each inverse bind matrix is a translation back from the joint.
    std::vector<float> inverse;
    for (int j : scene.skinJoints) {
      glm::vec3 p = world.at(static_cast<size_t>(j));
      // Stored column by column, so the translation is the last four numbers. A joint at (0.2,
      // 0.5, 0.1) is written at (-0.2, 0.5, 0.1), and its inverse moves by (0.2, -0.5, -0.1).
      float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, p.x, -p.y, -p.z, 1};  // mirrored x: -(-x) = x
      inverse.insert(inverse.end(), m, m + 16);
    }
    size_t ib = b.Accessor({{"bufferView", b.View(inverse.data(), inverse.size() * 4, 0)},
                            {"componentType", FLOAT},
                            {"count", scene.skinJoints.size()},
                            {"type", "MAT4"}});
    // The matrices follow the order of skinJoints, which is what the vertices' joint numbers
    // index. Without a skinRoot the first joint serves as the skeleton's root.
    doc["skins"] = Json::array({{{"joints", scene.skinJoints}, {"inverseBindMatrices", ib}, {"skeleton", scene.skinRoot >= 0 ? scene.skinRoot : scene.skinJoints.at(0)}}});
  }
  // Copied into the document only now, because the skin above still adds an accessor and a view.
  if (!b.accessors.empty()) {
    doc["accessors"] = b.accessors;
    doc["bufferViews"] = b.views;
    doc["buffers"] = Json::array({{{"uri", binName}, {"byteLength", b.bin.size()}}});
  }
  std::filesystem::create_directories(gltfPath.parent_path());
  // The data goes out first: if that fails, the exception leaves the .gltf unwritten. The uri is a
  // bare file name, so the two files must stay in the same folder.
  if (!b.bin.empty()) WriteFile(gltfPath.parent_path() / binName, b.bin.data(), b.bin.size());
  std::string text = doc.dump(1) + "\n";
  WriteFile(gltfPath, text.data(), text.size());
}

void WriteGltf(const std::filesystem::path& gltfPath, const Mesh& mesh, const std::string& name,
               const GltfMaterial& material) {
  // Checked here because the scene writer would quietly skip an empty part and write a node
  // without a mesh.
  if (mesh.indices.empty()) throw std::runtime_error("mesh " + name + " is empty");
  GltfScene scene;
  scene.nodes.push_back({name, -1, glm::vec3(0), {GltfPart{mesh, material, {}}}});
  WriteGltf(gltfPath, scene);
}

}  // namespace dravik::kit
