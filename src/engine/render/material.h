// Materials: a shader with named property values (floats, vectors, colours, matrices, textures),
// keywords, a draw queue and blend, cull and depth states. Renderers share a material unless one asks
// for its own copy (see MeshRenderer::Material). A material keeps its textures alive. Properties the
// shader does not declare are kept and ignored. ShaderGlobals hold values every shader can read.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/live_count.h"
#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace dravik {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

namespace render_queue {
inline constexpr int BACKGROUND = 1000;
inline constexpr int OPAQUE = 2000;
inline constexpr int TRANSPARENT = 3000;  // drawn back to front
inline constexpr int OVERLAY = 4000;
}  // namespace render_queue

using ShaderValue = std::variant<float, Vec4, Mat4, std::shared_ptr<Texture>, std::vector<Vec4>, std::vector<Mat4>>;
using ShaderValues = std::map<std::string, ShaderValue, std::less<>>;

// Named values with typed access; unset or mistyped names read as zero (or null, or white for colours).
// When drawing, a property nobody set reads as zero, a colour (a name ending in "color" or "Color")
// as white, and a texture as plain white.
class ShaderProperties {
 public:
  void SetFloat(std::string_view name, float v) { Set(name, v); }
  void SetVector(std::string_view name, Vec4 v) { Set(name, v); }
  void SetColor(std::string_view name, Color c) { Set(name, Vec4(c.r, c.g, c.b, c.a)); }
  void SetMatrix(std::string_view name, const Mat4& m) { Set(name, m); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { Set(name, std::move(t)); }
  // Arrays fill `uniform vec4 name[N]` and `uniform mat4 name[N]` (bone matrices, per-draw tints).
  void SetVectorArray(std::string_view name, std::vector<Vec4> v) { Set(name, std::move(v)); }
  void SetMatrixArray(std::string_view name, std::vector<Mat4> m) { Set(name, std::move(m)); }
  float GetFloat(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Mat4 GetMatrix(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  bool HasValue(std::string_view name) const { return values.find(name) != values.end(); }
  const ShaderValues& Values() const { return values; }
  uint64_t Version() const { return version; }

 protected:
  void Set(std::string_view name, ShaderValue v);
  uint64_t version = 1;

 private:
  ShaderValues values;
};

class Material : public ShaderProperties, public LiveCounted<Material> {
 public:
  explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
  // A copy with its own values; textures stay shared.
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name; }
  const std::shared_ptr<Shader>& GetShader() const { return shader; }
  void SetShader(std::shared_ptr<Shader> s);
  // Whether the shader declares this property.
  bool HasProperty(std::string_view property) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  void SetKeyword(std::string_view keyword, bool on) { on ? EnableKeyword(keyword) : DisableKeyword(keyword); }
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& Keywords() const { return keywords; }

  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  bool depthTest = true;
  // The draw queue; unset, opaque materials draw at OPAQUE and blended ones at TRANSPARENT.
  std::optional<int> renderQueue;
  int RenderQueue() const;

 private:
  std::string name;
  std::shared_ptr<Shader> shader;
  std::set<std::string, std::less<>> keywords;
};

// Values every shader reads when its material has none of that name (time, wind, tints...), and
// keywords every shader that mentions them is compiled with (a tier's switches: compiled in rather
// than tested per pixel, since a software rasteriser runs both sides of a branch).
class ShaderGlobals {
 public:
  static ShaderProperties& Values();
  static void SetFloat(std::string_view name, float v) { Values().SetFloat(name, v); }
  static void SetVector(std::string_view name, Vec4 v) { Values().SetVector(name, v); }
  static void SetColor(std::string_view name, Color c) { Values().SetColor(name, c); }
  static void SetMatrix(std::string_view name, const Mat4& m) { Values().SetMatrix(name, m); }
  static void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { Values().SetTexture(name, std::move(t)); }
  static float GetFloat(std::string_view name) { return Values().GetFloat(name); }
  static Vec4 GetVector(std::string_view name) { return Values().GetVector(name); }
  static Color GetColor(std::string_view name) { return Values().GetColor(name); }
  static std::shared_ptr<Texture> GetTexture(std::string_view name) { return Values().GetTexture(name); }
  static void SetKeyword(std::string_view keyword, bool on);
  static bool IsKeywordEnabled(std::string_view keyword);
  static const std::set<std::string, std::less<>>& Keywords();
};

}  // namespace dravik
