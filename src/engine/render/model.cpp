/*
 * Turns glTF data, text or binary, into a Model and builds object trees from it. Both LoadModel
 * overloads go through Parse, which lets tinygltf read the data with LoadImageData decoding the
 * pictures; Convert then copies textures, materials, meshes, skins and nodes in that order, since
 * later ones refer to earlier ones by number. Handedness is changed on the way, so a Model is
 * already in the engine's axes. Instantiate makes the materials, has Build create objects
 * recursively, and connects bones only after the whole tree stands.
 */
#include "engine/render/model.h"

#include <tiny_gltf.h>

#include <cstring>

#include "engine/core/files.h"
#include "engine/render/image_io.h"
#include "engine/render/render_component.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace dravik {
namespace {

// glTF is right-handed with +x to the left of a model facing +z; mirroring x makes it ours.
Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
// Under a mirror in x a turn about the x axis stays as it is, while turns about y and z reverse:
// 90° about y becomes -90°.
Quat Mirror(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }
// Mirrors both the space the matrix takes in and the one it gives out. As s * s is the identity,
// mirrored matrices still chain: (s*a*s) * (s*b*s) = s*a*b*s.
Mat4 Mirror(const Mat4& m) {
  Mat4 s = Mat4(1);
  s[0][0] = -1;
  return s * m * s;
}

struct Loaded {
  tinygltf::Model gltf;
  std::string name;
};

bool LoadImageData(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
  // tinygltf learns of a failure from the false result and the text in err, so a decoding
  // exception is turned into those here.
  try {
    Image decoded = DecodeImage({bytes, static_cast<size_t>(size)}, image->name.empty() ? image->uri : image->name);
    image->width = decoded.width;
    image->height = decoded.height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded.pixels);  // bottom row first, as textures keep them
    return true;
  } catch (const std::exception& e) {
    if (err) *err = e.what();
    return false;
  }
}

// An accessor's elements as floats, comps per element (normalised integers scaled to 0..1).
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int comps, std::string_view name) {
  // Bad accessor numbers, unknown types and reads past the buffer throw ModelError. Signed
  // normalised values come out in -1..1, unsigned ones in 0..1, and integers that aren't
  // normalised keep their value.
  if (index < 0 || index >= static_cast<int>(m.accessors.size()))
    throw ModelError(fmt::format("model '{}' names a missing accessor {}", name, index));
  const auto& a = m.accessors[static_cast<size_t>(index)];
  // Components the accessor lacks keep this zero: a three-part colour read with comps = 4 has 0 as
  // its fourth value, which BuildMesh replaces with an alpha of 1.
  std::vector<float> out(a.count * static_cast<size_t>(comps), 0.0f);
  if (a.bufferView < 0) return out;  // all zeros
  const auto& view = m.bufferViews.at(static_cast<size_t>(a.bufferView));
  const auto& buffer = m.buffers.at(static_cast<size_t>(view.buffer));
  int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (have <= 0 || size <= 0) throw ModelError(fmt::format("model '{}' has an accessor of unknown type", name));
  // A byteStride of 0 means the elements are packed; otherwise the stride steps over the other
  // attributes interleaved with this one.
  size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(have * size);
  size_t start = view.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride: 10 float triples at stride 32
  // take 32 * 9 + 12 = 300 bytes. The test on count keeps count - 1 from wrapping round when the
  // accessor is empty.
  if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(have * size) > buffer.data.size())
    throw ModelError(fmt::format("model '{}' has an accessor past the end of its buffer", name));
  for (size_t i = 0; i < a.count; ++i) {
    const uint8_t* p = buffer.data.data() + start + stride * i;
    for (int c = 0; c < std::min(have, comps); ++c) {
      const uint8_t* q = p + c * size;
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *q / 255.0f : *q; break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
          auto s = static_cast<int8_t>(*q);
          // -128 / 127 is a little below -1, so it is clamped; the 16-bit case below does the same
          // for -32768.
          v = a.normalized ? std::max(s / 127.0f, -1.0f) : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          // Copied bytewise because the address need not be aligned for the type; the other wide
          // types are read the same way.
          std::memcpy(&s, q, 2);
          v = a.normalized ? s / 65535.0f : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, q, 2);
          v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t s;
          std::memcpy(&s, q, 4);
          // A float is exact for whole numbers only up to 16777216, so vertex indices go through
          // ReadIndices, which keeps them as integers.
          v = static_cast<float>(s);
          break;
        }
        default: break;
      }
      out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = v;
    }
  }
  return out;
}

// Widens indices of one, two or four bytes to 32 bits. Whether they stay within the primitive's
// vertices is checked by BuildMesh, not here.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int index, std::string_view name) {
  const auto& a = m.accessors.at(static_cast<size_t>(index));
  const auto& view = m.bufferViews.at(static_cast<size_t>(a.bufferView));
  const auto& buffer = m.buffers.at(static_cast<size_t>(view.buffer));
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
  size_t start = view.byteOffset + a.byteOffset;
  if (size <= 0 || (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(size) > buffer.data.size()))
    throw ModelError(fmt::format("model '{}' has indices past the end of their buffer", name));
  std::vector<uint32_t> out(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const uint8_t* p = buffer.data.data() + start + stride * i;
    if (size == 1)
      out[i] = *p;
    else if (size == 2) {
      uint16_t s;
      std::memcpy(&s, p, 2);
      out[i] = s;
    } else {
      std::memcpy(&out[i], p, 4);
    }
  }
  return out;
}

// Gives the accessor number of an attribute, or -1 when the primitive doesn't have it; callers
// test for >= 0.
int Attribute(const tinygltf::Primitive& p, const char* key) {
  auto it = p.attributes.find(key);
  return it == p.attributes.end() ? -1 : it->second;
}

// Joins all the triangle primitives of a glTF mesh into one Mesh, with a submesh and a material
// number for each. A material number of -1 is kept, and becomes the default material in Build.
ModelMesh BuildMesh(const tinygltf::Model& m, const tinygltf::Mesh& source, std::string_view name) {
  auto mesh = std::make_shared<Mesh>(source.name);
  ModelMesh out{mesh, {}};
  Mesh& dst = *mesh;
  // Found over all primitives before any vertex is added: if one has a stream, the others must
  // fill it too, or its entries would no longer line up with the positions.
  bool anyNormals = false, anyUv = false, anyUv2 = false, anyColors = false, anyTangents = false, anySkin = false;
  for (auto& p : source.primitives) {
    anyNormals |= Attribute(p, "NORMAL") >= 0;
    anyUv |= Attribute(p, "TEXCOORD_0") >= 0;
    anyUv2 |= Attribute(p, "TEXCOORD_1") >= 0;
    anyColors |= Attribute(p, "COLOR_0") >= 0;
    anyTangents |= Attribute(p, "TANGENT") >= 0;
    anySkin |= Attribute(p, "JOINTS_0") >= 0 && Attribute(p, "WEIGHTS_0") >= 0;
  }
  for (auto& p : source.primitives) {
    // A mode of -1 means none was given, which glTF counts as triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;  // points and lines are not drawn
    int position = Attribute(p, "POSITION");
    if (position < 0) throw ModelError(fmt::format("model '{}' has a primitive without positions", name));
    // Each primitive numbers its vertices from 0, so its indices are shifted by the vertices
    // already present: after 100 of them, index 5 becomes 105.
    auto base = static_cast<uint32_t>(dst.positions.size());
    auto pos = ReadFloats(m, position, 3, name);
    size_t n = pos.size() / 3;
    for (size_t i = 0; i < n; ++i) dst.positions.push_back(Mirror(Vec3(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2])));
    // Calls put once per vertex of this primitive, with the accessor's values or, when the
    // attribute is absent, with the fallback. Either way the stream grows by exactly n.
    auto stream = [&](const char* key, int comps, auto&& put, auto fallback) {
      int a = Attribute(p, key);
      if (a < 0) {
        for (size_t i = 0; i < n; ++i) put(fallback, i);
        return;
      }
      auto v = ReadFloats(m, a, comps, name);
      if (v.size() / static_cast<size_t>(comps) != n)
        throw ModelError(fmt::format("model '{}' has {} of another length than its positions", name, key));
      for (size_t i = 0; i < n; ++i) put(&v[i * static_cast<size_t>(comps)], i);
    };
    // These go through the same put functions as real data and are converted too: a missing uv
    // becomes (0, 1) after the flip of v, and the tangent (1, 0, 0, 1) becomes (-1, 0, 0, -1).
    static const float UP[4] = {0, 1, 0, 0}, ZERO[4] = {0, 0, 0, 0}, ONE[4] = {1, 1, 1, 1}, TANGENT[4] = {1, 0, 0, 1};
    if (anyNormals)
      stream("NORMAL", 3, [&](const float* f, size_t) { dst.normals.push_back(Mirror(Vec3(f[0], f[1], f[2]))); }, UP);
    // glTF counts v from the top of a picture; textures keep the bottom row first.
    if (anyUv) stream("TEXCOORD_0", 2, [&](const float* f, size_t) { dst.uv.emplace_back(f[0], 1 - f[1]); }, ZERO);
    if (anyUv2) stream("TEXCOORD_1", 2, [&](const float* f, size_t) { dst.uv2.emplace_back(f[0], 1 - f[1]); }, ZERO);
    if (anyColors) {
      int a = Attribute(p, "COLOR_0");
      // A three-part colour has no alpha to read, so 1 is put in. A primitive without colours
      // counts as four parts and takes its alpha from ONE.
      int comps = a >= 0 && m.accessors.at(static_cast<size_t>(a)).type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
      stream(
          "COLOR_0", 4,
          [&](const float* f, size_t) { dst.colors.push_back({f[0], f[1], f[2], comps == 3 ? 1.0f : f[3]}); }, ONE);
    }
    // The cross product of two mirrored vectors is the opposite of their mirrored cross product,
    // so w changes sign along with x to keep the bitangent on the right side.
    if (anyTangents)
      stream(
          "TANGENT", 4, [&](const float* f, size_t) { dst.tangents.emplace_back(-f[0], f[1], f[2], -f[3]); }, TANGENT);
    // Joints and weights are added together or not at all. A primitive without them in a mesh that
    // has them gets zero weights.
    if (anySkin) {
      stream(
          "JOINTS_0", 4,
          [&](const float* f, size_t) {
            // Joint numbers have at most 16 bits in glTF, which a float holds exactly, so reading
            // them through ReadFloats loses nothing.
            dst.boneIndices.emplace_back(static_cast<uint16_t>(f[0]), static_cast<uint16_t>(f[1]),
                                         static_cast<uint16_t>(f[2]), static_cast<uint16_t>(f[3]));
          },
          ZERO);
      stream(
          "WEIGHTS_0", 4, [&](const float* f, size_t) { dst.boneWeights.emplace_back(f[0], f[1], f[2], f[3]); }, ZERO);
    }
    SubMesh sub{static_cast<uint32_t>(dst.indices.size()), 0};
    std::vector<uint32_t> tri;
    if (p.indices >= 0) {
      tri = ReadIndices(m, p.indices, name);
    } else {
      // Without indices the vertices form triangles in the order they are stored: 0, 1, 2, then 3,
      // 4, 5.
      tri.resize(n);
      for (uint32_t i = 0; i < n; ++i) tri[i] = i;
    }
    // The mirror leaves a face looking as it did, still anticlockwise from the front; our front faces
    // are clockwise, so each triangle turns round.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
      // Checked before base is added, as a number too large here could otherwise land on a vertex
      // of another primitive.
      if (tri[i] >= n || tri[i + 1] >= n || tri[i + 2] >= n)
        throw ModelError(fmt::format("model '{}' has an index past its vertices", name));
      dst.indices.insert(dst.indices.end(), {base + tri[i], base + tri[i + 2], base + tri[i + 1]});
    }
    sub.indexCount = static_cast<uint32_t>(dst.indices.size()) - sub.firstIndex;
    dst.submeshes.push_back(sub);
    out.materials.push_back(p.material);
  }
  // Done once all primitives are in, as normals are worked out from finished triangles. If just
  // some primitives lacked normals, those have the upward fallback instead.
  if (!anyNormals) dst.RecalculateNormals();
  dst.Changed();
  return out;
}

Model Convert(tinygltf::Model& g, std::string_view name) {
  Model model;
  model.name = std::string(name);
  for (auto& t : g.textures) {
    if (t.source < 0 || t.source >= static_cast<int>(g.images.size())) {
      // An empty entry holds the place, so that the following textures keep the numbers by which
      // materials name them.
      model.textures.push_back(nullptr);
      continue;
    }
    auto& img = g.images[static_cast<size_t>(t.source)];
    if (img.image.empty() || img.width <= 0) {
      model.textures.push_back(nullptr);
      continue;
    }
    Image picture(img.width, img.height);
    picture.pixels = std::move(img.image);
    auto tex = std::make_shared<Texture>(std::move(picture), fmt::format("{}/{}", name, img.name));
    tex->filter = TextureFilter::Trilinear;
    tex->wrap = TextureWrap::Repeat;
    // Only wrapS and magFilter are looked at; any value other than the two tested leaves repeat
    // and trilinear as set above.
    if (t.sampler >= 0 && t.sampler < static_cast<int>(g.samplers.size())) {
      auto& s = g.samplers[static_cast<size_t>(t.sampler)];
      if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) tex->wrap = TextureWrap::Clamp;
      if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) tex->filter = TextureFilter::Nearest;
    }
    model.textures.push_back(std::move(tex));
  }
  for (auto& mat : g.materials) {
    ModelMaterial out;
    out.name = mat.name;
    auto& pbr = mat.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      out.baseColor = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                       static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
    int t = pbr.baseColorTexture.index;
    if (t >= 0 && t < static_cast<int>(model.textures.size())) out.baseTexture = model.textures[static_cast<size_t>(t)];
    if (mat.emissiveFactor.size() == 3)
      out.emissive = {static_cast<float>(mat.emissiveFactor[0]), static_cast<float>(mat.emissiveFactor[1]),
                      static_cast<float>(mat.emissiveFactor[2]), 1};
    out.blended = mat.alphaMode == "BLEND";
    out.doubleSided = mat.doubleSided;
    model.materials.push_back(std::move(out));
  }
  for (auto& mesh : g.meshes) model.meshes.push_back(BuildMesh(g, mesh, name));
  for (auto& skin : g.skins) {
    ModelSkin out;
    out.name = skin.name;
    out.joints = skin.joints;
    out.skeleton = skin.skeleton;
    if (skin.inverseBindMatrices >= 0) {
      auto f = ReadFloats(g, skin.inverseBindMatrices, 16, name);
      for (size_t i = 0; i + 16 <= f.size(); i += 16) {
        Mat4 mat;
        // glTF stores matrices column by column, as glm does, so the 16 floats can be copied
        // straight in.
        std::memcpy(&mat[0][0], &f[i], sizeof(Mat4));
        out.inverseBindMatrices.push_back(Mirror(mat));
      }
    }
    // Leaves exactly one matrix per joint: missing ones become the identity, which is what glTF
    // means by leaving them out, and surplus ones are cut.
    out.inverseBindMatrices.resize(out.joints.size(), Mat4(1));
    model.skins.push_back(std::move(out));
  }
  auto count = static_cast<int>(g.nodes.size());
  // Sized before the loop because a node writes its number into its children, which may come later
  // in the list; the references into the vector also stay valid.
  model.nodes.resize(g.nodes.size());
  for (int i = 0; i < count; ++i) {
    auto& src = g.nodes[static_cast<size_t>(i)];
    auto& dst = model.nodes[static_cast<size_t>(i)];
    dst.name = src.name.empty() ? fmt::format("Node{}", i) : src.name;
    // A mesh number out of range becomes -1, so Build can index the meshes with no check but >= 0.
    // Skins are treated alike below.
    dst.mesh = src.mesh >= 0 && src.mesh < static_cast<int>(model.meshes.size()) ? src.mesh : -1;
    if (!src.extras_json_string.empty()) {
      std::string error;
      auto extras = Json::Parse(src.extras_json_string, &error);
      if (!extras) throw ModelError(fmt::format("model '{}' has broken extras on node {}: {}", name, dst.name, error));
      dst.extras = std::move(*extras);
    }
    dst.skin = src.skin >= 0 && src.skin < static_cast<int>(model.skins.size()) ? src.skin : -1;
    if (src.matrix.size() == 16) {
      Mat4 mat;
      // k / 4 is the column and k % 4 the row: k = 13 goes to mat[3][1], the y of the translation.
      for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
      mat = Mirror(mat);
      dst.position = Vec3(mat[3]);
      // The lengths of the first three columns are the scales, and dividing by them leaves the
      // rotation's axes: a column (0, 2, 0) gives scale 2 and axis (0, 1, 0).
      dst.scale = {glm::length(Vec3(mat[0])), glm::length(Vec3(mat[1])), glm::length(Vec3(mat[2]))};
      glm::mat3 r(Vec3(mat[0]) / dst.scale.x, Vec3(mat[1]) / dst.scale.y, Vec3(mat[2]) / dst.scale.z);
      dst.rotation = Normalize(glm::quat_cast(r));
    } else {
      if (src.translation.size() == 3)
        dst.position = Mirror(Vec3(static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                                   static_cast<float>(src.translation[2])));
      if (src.rotation.size() == 4)
        dst.rotation =
            Normalize(Mirror(Quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                  static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]))));
      // Scale isn't mirrored: flipping x before and after a scale along the axes leaves it the
      // same.
      if (src.scale.size() == 3)
        dst.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                     static_cast<float>(src.scale[2])};
    }
    for (int c : src.children) {
      // A node may be claimed as a child once only; a second parent, a node naming itself or a
      // number out of range throws.
      if (c < 0 || c >= count || model.nodes[static_cast<size_t>(c)].parent >= 0 || c == i)
        throw ModelError(fmt::format("model '{}' has a broken node tree", name));
      dst.children.push_back(c);
      model.nodes[static_cast<size_t>(c)].parent = i;
    }
  }
  // Skinned meshes carry their bind poses and bone names for the skinning renderer.
  for (auto& node : model.nodes) {
    // Runs after the node loop because bone names come from nodes that may stand later in the list
    // than the mesh's own node.
    if (node.mesh < 0 || node.skin < 0) continue;
    auto& mesh = *model.meshes[static_cast<size_t>(node.mesh)].mesh;
    auto& skin = model.skins[static_cast<size_t>(node.skin)];
    mesh.bindPoses = skin.inverseBindMatrices;
    mesh.boneNames.clear();
    for (int j : skin.joints)
      mesh.boneNames.push_back(j >= 0 && j < count ? model.nodes[static_cast<size_t>(j)].name : std::string());
  }
  // Without a default scene the first one is used. A file that has no such scene starts from the
  // nodes without a parent.
  int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
  if (scene < static_cast<int>(g.scenes.size())) {
    for (int n : g.scenes[static_cast<size_t>(scene)].nodes)
      if (n >= 0 && n < count) model.roots.push_back(n);
  } else {
    for (int i = 0; i < count; ++i)
      if (model.nodes[static_cast<size_t>(i)].parent < 0) model.roots.push_back(i);
  }
  return model;
}

Model Parse(std::span<const uint8_t> bytes, std::string_view name, const std::filesystem::path& base) {
  tinygltf::TinyGLTF loader;
  // Set before loading, since pictures are decoded while the file is being read.
  loader.SetImageLoader(&LoadImageData, nullptr);
  loader.SetStoreOriginalJSONForExtrasAndExtensions(true);  // the nodes' extras, as text
  tinygltf::Model g;
  std::string err, warn;
  // A binary glTF file starts with the four characters "glTF"; anything else is taken for JSON
  // text. The base folder is where files named by relative paths are looked up.
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  bool ok = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()),
                                                 base.string())
                   : loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<unsigned>(bytes.size()), base.string());
  if (!ok) throw ModelError(fmt::format("model '{}' can't be read: {}", name, err.empty() ? "not glTF" : err));
  return Convert(g, name);
}

// Builds the node into `o` (made by the caller) and its children below it.
void Build(const Model& model, int index, const Ref<Object>& o, const std::vector<std::shared_ptr<Material>>& mats,
           std::vector<Ref<Object>>& built) {
  const ModelNode& node = model.nodes[static_cast<size_t>(index)];
  // Kept under the node's number, so that Instantiate can find the objects of joints.
  built[static_cast<size_t>(index)] = o;
  o->SetLocalPose(node.position, node.rotation);
  o->SetLocalScale(node.scale);
  if (node.mesh >= 0) {
    const ModelMesh& mm = model.meshes[static_cast<size_t>(node.mesh)];
    // Numbers that name no material, such as -1, get the last entry. That relies on Instantiate
    // putting the default material at the end, which also means mats is never empty.
    auto pick = [&](int m) { return m >= 0 && m < static_cast<int>(mats.size()) ? mats[static_cast<size_t>(m)] : mats.back(); };
    if (node.skin >= 0) {
      auto r = o->Add<SkinnedMeshRenderer>();
      r->mesh = mm.mesh;
      for (int m : mm.materials) r->materials.push_back(pick(m));
    } else {
      auto r = o->Add<MeshRenderer>();
      r->mesh = mm.mesh;
      for (int m : mm.materials) r->materials.push_back(pick(m));
    }
  }
  // Each child object is created under o before its own subtree is built.
  for (int c : node.children) Build(model, c, Object::Create(model.nodes[static_cast<size_t>(c)].name, o), mats, built);
}

}  // namespace

Model LoadModel(const std::filesystem::path& path, std::string_view name) {
  auto text = files::Read(path);
  if (!text) throw ModelError(fmt::format("model '{}' can't be read from {}", name, path.string()));
  // The file's folder is passed on, so buffers and pictures stored beside the model are found.
  return Parse({reinterpret_cast<const uint8_t*>(text->data()), text->size()}, name, path.parent_path());
}

Model LoadModel(std::span<const uint8_t> bytes, std::string_view name, const std::filesystem::path& baseFolder) {
  return Parse(bytes, name, baseFolder);
}

Ref<Object> Instantiate(const Model& model, Ref<Object> parent, std::shared_ptr<Shader> shader) {
  return Instantiate(model, parent, InstantiateOptions{.shader = std::move(shader)});
}

Ref<Object> Instantiate(const Model& model, Ref<Object> parent, const InstantiateOptions& options) {
  auto shader = options.shader ? options.shader : Shader::Find("lit");
  std::vector<std::shared_ptr<Material>> mats;
  // One material per model material, in the same order, because the meshes refer to them by
  // number.
  for (auto& m : model.materials) {
    auto mat = std::make_shared<Material>(shader, m.name);
    mat->SetColor("color", m.baseColor);
    if (m.baseTexture) mat->SetTexture("mainTex", m.baseTexture);
    // Black means no glow, so the keyword is left off and the shader keeps its plain variant.
    if (m.emissive.r + m.emissive.g + m.emissive.b > 0) {
      mat->SetColor("emissionColor", m.emissive);
      mat->EnableKeyword("EMISSION");
    }
    if (m.blended) mat->blend = BlendMode::Alpha;
    if (m.doubleSided) mat->cull = CullMode::Off;
    mats.push_back(std::move(mat));
  }
  // Must stay last, since Build's pick takes mats.back() as the fallback.
  mats.push_back(std::make_shared<Material>(shader, "default"));  // for primitives without a material
  // Nodes that can't be reached from the roots are never built and keep an empty entry here.
  std::vector<Ref<Object>> built(model.nodes.size());
  Ref<Object> root;
  // With the option set and exactly one root, that node's object is the instance itself; otherwise
  // an extra object named after the model holds all the roots.
  if (options.sceneRootIsInstanceRoot && model.roots.size() == 1) {
    int r = model.roots[0];
    root = Object::CreateInactive(model.nodes[static_cast<size_t>(r)].name, parent);
    Build(model, r, root, mats, built);
  } else {
    root = Object::CreateInactive(model.name, parent);
    for (int r : model.roots) Build(model, r, Object::Create(model.nodes[static_cast<size_t>(r)].name, root), mats, built);
  }
  // Skinned renderers take their skin's joints as bones.
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& node = model.nodes[i];
    // Bones wait for this second pass because a joint may be built after the mesh that it moves.
    if (node.skin < 0 || !built[i]) continue;
    auto r = built[i]->Get<SkinnedMeshRenderer>();
    if (!r) continue;
    const ModelSkin& skin = model.skins[static_cast<size_t>(node.skin)];
    for (int j : skin.joints)
      r->bones.push_back(j >= 0 && static_cast<size_t>(j) < built.size() ? built[static_cast<size_t>(j)] : Ref<Object>());
    if (skin.skeleton >= 0 && static_cast<size_t>(skin.skeleton) < built.size())
      r->rootBone = built[static_cast<size_t>(skin.skeleton)];
  }
  // Moved out only now, after the last use of built; entries for unreached nodes are handed over
  // empty.
  if (options.builtNodes) *options.builtNodes = std::move(built);
  // The tree was put together under an inactive root and is switched on once meshes, materials and
  // bones are in place.
  root->SetActive(true);
  return root;
}

}  // namespace dravik
