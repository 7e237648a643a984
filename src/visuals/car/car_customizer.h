// Paint, flake texture, decal and their colours of a streamed car. A customizer names material slots of
// its part's renderers; given the racer's choices (customisation type to item id) it resolves each type
// through the static data (or the type's default item), loads the textures by address, parses the
// colours and writes them, with the car's flake tiling and decal scale, into those materials. A new
// choice while loading starts over. Ghosts take no customisation.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/customization_type.h"
#include "data/static/car_customization.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "toolbox/assets/addressables_manager.h"

namespace dravik {

class PaintConfig;
class RenderComponent;

class CarCustomizer : public Component {
 public:
  static constexpr float TRIPLANAR_DECAL = 1.1f;  // "Triplanar_uv_s_for_decal" of a shared decal
  using Choices = std::map<CustomizationType, std::string>;

  struct CustomizableRendererMaterials {
    Ref<RenderComponent> renderer;
    std::vector<int> materialIndices;
  };
  struct CustomizationValues {
    // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
    std::shared_ptr<const Texture> DecalTexture, PaintTexture;
    std::optional<Color> DecalColor, PaintColor;
    std::optional<Vec4> PaintTiling;
    float DecalTiling = 0;
    // NOLINTEND(readability-identifier-naming)
    bool isTriplanarProjectionDisabled = false;
  };

  std::vector<CustomizableRendererMaterials> customizableRendererMaterials;

  void Initialize(const DataCarCustomization* items, std::string carId, Ref<PaintConfig> paintConfig, bool isGhost);
  // Applies the choices unless they equal the current ones.
  void TrySetCustomizations(const Choices& choices);
  bool HasChangedCustomizations(const Choices& choices) const;
  bool IsLoading() const { return loadingRoutine.IsRunning(); }
  const std::optional<Choices>& CurrentCustomizations() const { return currentCustomizations; }
  // The type's default item: the first default of the type whose id holds "DEFAULT" (colours: this car's).
  std::optional<std::string> TryGetDefaultValue(CustomizationType type) const;

  void OnDestroy() override;

 private:
  std::optional<std::string> TryGetCustomizationData(CustomizationType type, CustomizationValues* values) const;
  Task TryApplyCustomizationValues();
  Task TryFillDecalData(std::shared_ptr<CustomizationValues> values);
  Task TryFillPaintData(std::shared_ptr<CustomizationValues> values);
  void AssignCustomizationsToMaterials(const CustomizationValues& values);

  std::optional<AssetInstance<Texture>> paintTextureInstance, decalTextureInstance;
  TaskHandle loadingRoutine;
  std::optional<Choices> currentCustomizations;
  const DataCarCustomization* dataCarCustomization = nullptr;
  Ref<PaintConfig> paintConfig;
  std::string carId;
  bool isGhost = false;
};

}  // namespace dravik
