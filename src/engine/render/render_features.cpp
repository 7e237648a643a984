/*
 * Keeps one table from feature name to material, which the renderer looks up by name for each
 * camera's features. The table is created with the two built-in features on first use, whichever
 * function is called first.
 */
#include "engine/render/render_features.h"

#include <map>

namespace dravik::RenderFeatures {
namespace {

std::map<std::string, std::shared_ptr<Material>, std::less<>>& Registry() {
  // Filled before any caller's change is applied, so registering a built-in name replaces that
  // entry for good.
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> features = [] {
    std::map<std::string, std::shared_ptr<Material>, std::less<>> m;
    auto dof = std::make_shared<Material>(Shader::Find("depth_of_field"), std::string(DEPTH_OF_FIELD));
    dof->SetFloat("focusDistance", 10);
    dof->SetFloat("focusRange", 15);
    dof->SetFloat("blurRadius", 5);
    m.emplace(DEPTH_OF_FIELD, std::move(dof));
    auto radial = std::make_shared<Material>(Shader::Find("radial_blur"), std::string(RADIAL_BLUR));
    radial->SetVector("center", Vec4(0.5f, 0.5f, 0, 0));
    radial->SetFloat("strength", 0.15f);
    m.emplace(RADIAL_BLUR, std::move(radial));
    return m;
  }();
  return features;
}

}  // namespace

void Register(std::string name, std::shared_ptr<Material> material) {
  Registry().insert_or_assign(std::move(name), std::move(material));
}

void Unregister(std::string_view name) {
  auto& r = Registry();
  if (auto it = r.find(name); it != r.end()) r.erase(it);
}

std::shared_ptr<Material> Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  // The caller shares ownership, so the material outlives an Unregister while it is in use.
  return it == r.end() ? nullptr : it->second;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  // The map is ordered, so names come out sorted.
  for (auto& [name, m] : Registry()) names.push_back(name);
  return names;
}

}  // namespace dravik::RenderFeatures
