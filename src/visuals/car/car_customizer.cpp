/*
 * Resolves the chosen items into textures, colours and tilings and writes them into the listed
 * material slots. TrySetCustomizations records the choices and starts a task, which fills one
 * shared set of values, decal first and paint second, and touches the materials only when both are
 * complete. Each texture handle is kept in a member so that the next load or OnDestroy can release
 * it. Initialize has to come first, because the lookups depend on the static data, car id and
 * paint config it stores.
 */
#include "visuals/car/car_customizer.h"

#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "visuals/car/paint_config.h"

namespace dravik {
namespace {

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; opaque without alpha digits. Names do not count.
std::optional<Color> ParseHtmlColor(const std::optional<std::string>& text) {
  if (!text || text->empty() || (*text)[0] != '#') return std::nullopt;
  size_t digits = text->size() - 1;
  if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return std::nullopt;
  // Every digit is checked up front because std::stoi throws on text it cannot read and would
  // quietly stop at a bad second digit.
  for (size_t i = 1; i < text->size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>((*text)[i]))) return std::nullopt;
  auto nibble = [&](size_t i) { return static_cast<float>(std::stoi(text->substr(i, 1), nullptr, 16)); };
  auto byte = [&](size_t i) { return static_cast<float>(std::stoi(text->substr(i, 2), nullptr, 16)); };
  // In the short form a digit counts as if doubled: "#F80" gives 1, 8/15 (the same as 0x88/255), 0
  // and alpha 1.
  if (digits <= 4)
    return Color{nibble(1) / 15, nibble(2) / 15, nibble(3) / 15, digits == 4 ? nibble(4) / 15 : 1.0f};
  return Color{byte(1) / 255, byte(3) / 255, byte(5) / 255, digits == 8 ? byte(7) / 255 : 1.0f};
}

// Points at the renderer's own list, so writes reach the materials it holds; null for a renderer
// of another kind.
std::vector<std::shared_ptr<Material>>* MaterialsOf(const Ref<RenderComponent>& renderer) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer.Get())) return &mesh->Materials();
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer.Get())) return &skinned->materials;
  return nullptr;
}

}  // namespace

void CarCustomizer::Initialize(const DataCarCustomization* items, std::string id, Ref<PaintConfig> config, bool ghost) {
  // Kept as a plain pointer, so the static data must outlive this component or its last lookup.
  dataCarCustomization = items;
  carId = std::move(id);
  paintConfig = config;
  isGhost = ghost;
}

bool CarCustomizer::HasChangedCustomizations(const Choices& choices) const {
  // Equal sizes plus a match for each requested type prove the maps equal, so the reverse search
  // is not needed. Before the first choice everything counts as changed.
  if (!currentCustomizations || currentCustomizations->size() != choices.size()) return true;
  for (auto& [type, id] : choices) {
    auto found = currentCustomizations->find(type);
    if (found == currentCustomizations->end() || found->second != id) return true;
  }
  return false;
}

void CarCustomizer::TrySetCustomizations(const Choices& choices) {
  if (!HasChangedCustomizations(choices)) return;
  // The running load is stopped before the choices are replaced, so it cannot later write the old
  // look. The choices are recorded before loading ends, so asking for the same ones again
  // meanwhile does not restart it.
  loadingRoutine.Stop();
  currentCustomizations = choices;
  loadingRoutine = StartTask(TryApplyCustomizationValues());
}

std::optional<std::string> CarCustomizer::TryGetDefaultValue(CustomizationType type) const {
  if (!dataCarCustomization) return std::nullopt;
  bool perCar = type == CustomizationType::DecalColor || type == CustomizationType::PaintColor;
  for (auto& [id, item] : dataCarCustomization->items) {
    // The default flag alone is not enough: the id must contain "DEFAULT" too.
    if (!item.isDefault || item.Type() != type || id.find("DEFAULT") == std::string::npos) continue;
    // A colour default belongs to one car; one that names no car is nobody's.
    if (perCar && (!item.carId || *item.carId != carId)) continue;
    return id;
  }
  return std::nullopt;
}

std::optional<std::string> CarCustomizer::TryGetCustomizationData(CustomizationType type, CustomizationValues* values) const {
  std::optional<std::string> id;
  if (currentCustomizations)
    if (auto found = currentCustomizations->find(type); found != currentCustomizations->end()) id = found->second;
  // The default applies only when the type has no recorded choice; a chosen id that the data does
  // not know is not replaced by it.
  if (!id) id = TryGetDefaultValue(type);
  bool decal = values && type == CustomizationType::Decal;
  // The scale is looked up by id before the item is, so it is set even when no item is found.
  if (decal) values->DecalTiling = paintConfig ? paintConfig->GetDecalScaling(id.value_or("")) : PaintConfig::DEFAULT_DECAL_SCALE;
  const DataCarCustomizationItem* item = id && dataCarCustomization ? dataCarCustomization->GetCustomizationItem(*id) : nullptr;
  if (!item) {
    if (decal) values->isTriplanarProjectionDisabled = false;
    return std::nullopt;
  }
  // A car's own decal is painted for its body; a shared one is projected.
  if (decal) values->isTriplanarProjectionDisabled = item->carId && !item->carId->empty();
  return item->data;
}

Task CarCustomizer::TryApplyCustomizationValues() {
  // A ghost's choices are still recorded by the caller, but its materials stay untouched.
  if (isGhost) co_return;
  // Shared ownership keeps the values alive for the nested tasks across their waits.
  auto values = std::make_shared<CustomizationValues>();
  co_await TryFillDecalData(values);
  co_await TryFillPaintData(values);
  AssignCustomizationsToMaterials(*values);
}

Task CarCustomizer::TryFillDecalData(std::shared_ptr<CustomizationValues> values) {
  auto address = TryGetCustomizationData(CustomizationType::Decal, values.get());
  auto colour = TryGetCustomizationData(CustomizationType::DecalColor, nullptr);
  // The previous texture is given up even when the new choice has no address, in which case
  // DecalTexture stays null.
  if (decalTextureInstance) decalTextureInstance->Release();
  decalTextureInstance.reset();
  if (address && !address->empty()) {
    auto handle = AddressablesManager::LoadAsset<Texture>(*address, AssetLoadMode::Scene);
    // Stored before the wait, so if the task is stopped while loading, the handle can still be
    // released.
    decalTextureInstance = handle;
    co_await handle.Yield();
    values->DecalTexture = handle.GetAsset();
  }
  // Text that does not parse leaves the colour empty, and the material then keeps the one it has.
  values->DecalColor = ParseHtmlColor(colour);
}

Task CarCustomizer::TryFillPaintData(std::shared_ptr<CustomizationValues> values) {
  auto address = TryGetCustomizationData(CustomizationType::Paint, nullptr);
  auto colour = TryGetCustomizationData(CustomizationType::PaintColor, nullptr);
  if (paintTextureInstance) paintTextureInstance->Release();
  paintTextureInstance.reset();
  if (address && !address->empty()) {
    auto handle = AddressablesManager::LoadAsset<Texture>(*address, AssetLoadMode::Scene);
    paintTextureInstance = handle;
    co_await handle.Yield();
    values->PaintTexture = handle.GetAsset();
  }
  values->PaintColor = ParseHtmlColor(colour);
  // The tiling is looked up by the chosen item id, not by the texture address. Without a recorded
  // paint choice PaintTiling stays empty and the material's value is not overwritten.
  if (currentCustomizations)
    if (auto found = currentCustomizations->find(CustomizationType::Paint); found != currentCustomizations->end()) {
      Vec2 tiling = paintConfig ? paintConfig->GetFlakeTiling(found->second) : Vec2(1, 1);
      values->PaintTiling = Vec4(tiling.x, tiling.y, 0, 0);
    }
}

void CarCustomizer::AssignCustomizationsToMaterials(const CustomizationValues& values) {
  for (auto& entry : customizableRendererMaterials) {
    auto* materials = MaterialsOf(entry.renderer);
    if (!materials) continue;
    for (int index : entry.materialIndices) {
      // Slot numbers are checked against the renderer's present list, and empty slots are skipped.
      if (index < 0 || index >= static_cast<int>(materials->size()) || !(*materials)[static_cast<size_t>(index)]) continue;
      auto& m = *(*materials)[static_cast<size_t>(index)];
      // Textures, projection and decal tiling are written every time, a null texture included, so
      // a removed decal does not linger. Colours and flake tiling are written only when they have
      // a value.
      m.SetTexture("_DecalMap", std::const_pointer_cast<Texture>(values.DecalTexture));
      m.SetTexture("_FlakeMap", std::const_pointer_cast<Texture>(values.PaintTexture));
      m.SetFloat("Triplanar_uv_s_for_decal", values.isTriplanarProjectionDisabled ? 0.0f : TRIPLANAR_DECAL);
      m.SetFloat("Decal_Tiling", values.DecalTiling);
      if (values.DecalColor) m.SetColor("_DecalColor", *values.DecalColor);
      if (values.PaintTiling) m.SetVector("_FlakeTiling", *values.PaintTiling);
      if (values.PaintColor) m.SetColor("_BaseColor", *values.PaintColor);
    }
  }
}

void CarCustomizer::OnDestroy() {
  // At shutdown the manager may already be gone, and then the handles are not released through it.
  if (!AddressablesManager::HasInstance()) return;
  if (paintTextureInstance) paintTextureInstance->Release();
  if (decalTextureInstance) decalTextureInstance->Release();
}

}  // namespace dravik
