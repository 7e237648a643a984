#include "tools/generator/kit/gltf_writer.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace dravik::kit {
namespace {

void Put(std::vector<uint8_t>& bin, const void* data, size_t size) {
  const auto* b = static_cast<const uint8_t*>(data);
  bin.insert(bin.end(), b, b + size);
  while (bin.size() % 4) bin.push_back(0);  // accessors stay 4-byte aligned
}

void WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteGltf(const std::filesystem::path& gltfPath, const Mesh& mesh, const std::string& name,
               const GltfMaterial& material) {
  if (mesh.indices.empty()) throw std::runtime_error("mesh " + name + " is empty");
  using Json = nlohmann::ordered_json;
  size_t count = mesh.positions.size();
  std::vector<float> positions, normals, colors;
  for (size_t i = 0; i < count; ++i) {
    positions.insert(positions.end(), {-mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z});
    normals.insert(normals.end(), {-mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z});
    const Color& c = mesh.colors[i];
    colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
  }
  std::vector<uint32_t> indices = mesh.indices;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);

  std::vector<uint8_t> bin;
  Json views = Json::array();
  auto view = [&](const void* data, size_t size, int target) {
    size_t offset = bin.size();
    Put(bin, data, size);
    views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
    return views.size() - 1;
  };
  constexpr int ARRAY_BUFFER = 34962, ELEMENT_ARRAY_BUFFER = 34963, FLOAT = 5126, UNSIGNED_INT = 5125;
  size_t pv = view(positions.data(), positions.size() * 4, ARRAY_BUFFER);
  size_t nv = view(normals.data(), normals.size() * 4, ARRAY_BUFFER);
  size_t cv = view(colors.data(), colors.size() * 4, ARRAY_BUFFER);
  size_t iv = view(indices.data(), indices.size() * 4, ELEMENT_ARRAY_BUFFER);

  glm::vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 p(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Json accessors = Json::array({
      {{"bufferView", pv},
       {"componentType", FLOAT},
       {"count", count},
       {"type", "VEC3"},
       {"min", {lo.x, lo.y, lo.z}},
       {"max", {hi.x, hi.y, hi.z}}},
      {{"bufferView", nv}, {"componentType", FLOAT}, {"count", count}, {"type", "VEC3"}},
      {{"bufferView", cv}, {"componentType", FLOAT}, {"count", count}, {"type", "VEC4"}},
      {{"bufferView", iv}, {"componentType", UNSIGNED_INT}, {"count", indices.size()}, {"type", "SCALAR"}},
  });

  std::string binName = gltfPath.stem().string() + ".bin";
  Json doc = {
      {"asset", {{"version", "2.0"}, {"generator", "dravik-content"}}},
      {"scene", 0},
      {"scenes", Json::array({{{"nodes", {0}}}})},
      {"nodes", Json::array({{{"name", name}, {"mesh", 0}}})},
      {"meshes",
       Json::array({{{"name", name},
                     {"primitives", Json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR_0", 2}}},
                                                  {"indices", 3},
                                                  {"material", 0}}})}}})},
      {"materials", Json::array({{{"name", material.name},
                                  {"pbrMetallicRoughness",
                                   {{"baseColorFactor", {1, 1, 1, 1}},
                                    {"metallicFactor", material.metallic},
                                    {"roughnessFactor", material.roughness}}}}})},
      {"accessors", accessors},
      {"bufferViews", views},
      {"buffers", Json::array({{{"uri", binName}, {"byteLength", bin.size()}}})},
  };
  std::filesystem::create_directories(gltfPath.parent_path());
  WriteFile(gltfPath.parent_path() / binName, bin.data(), bin.size());
  std::string text = doc.dump(1) + "\n";
  WriteFile(gltfPath, text.data(), text.size());
}

}  // namespace dravik::kit
