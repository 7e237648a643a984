/*
 * Stores shader values by name and keeps, for each material, the shader, keywords and draw queue
 * that go with them. Changes through Set, SetShader and the material's keyword methods raise the
 * version, so a reader can compare numbers to notice them. Blend, cull and depth states are plain
 * fields and do not raise it. Shader globals reuse the same property store in one process-wide
 * instance, with a separate keyword set.
 */
#include "engine/render/material.h"

namespace dravik {

// The version rises even when the new value equals the old. A name may also change type, since the
// variant is replaced whole.
void ShaderProperties::Set(std::string_view name, ShaderValue v) {
  auto it = values.find(name);
  if (it == values.end())
    values.emplace(std::string(name), std::move(v));
  else
    it->second = std::move(v);
  ++version;
}

float ShaderProperties::GetFloat(std::string_view name) const {
  auto it = values.find(name);
  if (it == values.end()) return 0;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  if (auto* v = std::get_if<Vec4>(&it->second)) return v->x;
  return 0;
}

Vec4 ShaderProperties::GetVector(std::string_view name) const {
  auto it = values.find(name);
  if (it == values.end()) return Vec4(0);
  if (auto* v = std::get_if<Vec4>(&it->second)) return *v;
  if (auto* f = std::get_if<float>(&it->second)) return Vec4(*f, 0, 0, 0);
  return Vec4(0);
}

// White is for an unset name only. A stored float goes through GetVector, so 0.5 comes back as
// (0.5, 0, 0, 0).
Color ShaderProperties::GetColor(std::string_view name) const {
  auto it = values.find(name);
  if (it == values.end()) return Color::White();
  Vec4 v = GetVector(name);
  return {v.x, v.y, v.z, v.w};
}

Mat4 ShaderProperties::GetMatrix(std::string_view name) const {
  auto it = values.find(name);
  if (it != values.end())
    if (auto* m = std::get_if<Mat4>(&it->second)) return *m;
  return Mat4(1);
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(std::string_view name) const {
  auto it = values.find(name);
  if (it != values.end())
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
  return nullptr;
}

Material::Material(std::shared_ptr<Shader> s, std::string n) : name(std::move(n)), shader(std::move(s)) {}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

void Material::SetShader(std::shared_ptr<Shader> s) {
  shader = std::move(s);
  ++version;
}

bool Material::HasProperty(std::string_view property) const { return shader && shader->HasProperty(property); }

void Material::EnableKeyword(std::string_view keyword) {
  // The second member tells whether the keyword was new, so enabling it twice leaves the version
  // alone.
  if (keywords.emplace(keyword).second) ++version;
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords.find(keyword);
  if (it == keywords.end()) return;
  keywords.erase(it);
  ++version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords.find(keyword) != keywords.end(); }

int Material::RenderQueue() const {
  if (renderQueue) return *renderQueue;
  return blend == BlendMode::Opaque ? render_queue::OPAQUE : render_queue::TRANSPARENT;
}

ShaderProperties& ShaderGlobals::Values() {
  static ShaderProperties globals;
  return globals;
}

namespace {
// Built on first use, so other statics can set keywords during start-up whatever the order of
// initialisation. Changes to this set raise no version.
std::set<std::string, std::less<>>& GlobalKeywords() {
  static std::set<std::string, std::less<>> keywords;
  return keywords;
}
}  // namespace

void ShaderGlobals::SetKeyword(std::string_view keyword, bool on) {
  if (on)
    GlobalKeywords().emplace(keyword);
  else if (auto it = GlobalKeywords().find(keyword); it != GlobalKeywords().end())
    GlobalKeywords().erase(it);
}

bool ShaderGlobals::IsKeywordEnabled(std::string_view keyword) { return GlobalKeywords().contains(keyword); }

const std::set<std::string, std::less<>>& ShaderGlobals::Keywords() { return GlobalKeywords(); }

}  // namespace dravik
