// Resolving a racer's paint, decal and colours to material values.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"
#include "support/world_fixture.h"
#include "visuals/car/car_customizer.h"
#include "visuals/car/paint_config.h"

namespace dravik {
namespace {

// The fixture owns the item table and hands Initialize its address, so the table outlives each
// customizer's use of it within a test.
class Customizer : public testing::WorldTest {
 protected:
  void SetUp() override {
    // An item without a car is shared by all cars; one with a car belongs to that car alone.
    auto item = [&](const char* id, const char* type, std::optional<std::string> data, bool isDefault,
                    std::optional<std::string> car = std::nullopt) {
      items.items[id] = DataCarCustomizationItem{type, std::move(data), true, isDefault, std::move(car)};
    };
    item("DECAL_DEFAULT", "DECAL", std::nullopt, true);
    item("DECAL_STRIPES", "DECAL", "cars/decals/stripes", false);
    item("DECAL_CAR_A_OWN", "DECAL", "cars/decals/own", false, "CAR_A");
    // This default belongs to another car, so a lookup that checked only the type and the default
    // flag could give CAR_A the wrong colour.
    item("PAINT_COLOR_CAR_B_DEFAULT", "PAINT_COLOR", "#00FF00", true, "CAR_B");
    // The short form doubles each digit: #C03 is CC 00 33, so red is 204/255 = 0.8 and blue 51/255
    // = 0.2, the values the first test expects.
    item("PAINT_COLOR_CAR_A_DEFAULT", "PAINT_COLOR", "#C03", true, "CAR_A");
    item("PAINT_COLOR_CAR_A_BAD", "PAINT_COLOR", "red", false, "CAR_A");
    auto object = Object::Create("Body");
    renderer = object->Add<MeshRenderer>(std::make_shared<Mesh>("body"), std::make_shared<Material>(Shader::Find("unlit"), "Paint"));
    config = object->Add<PaintConfig>();
    config->decals = {{"DECAL_STRIPES", 0.5f}};
    customizer = object->Add<CarCustomizer>();
    // Slot 0 is the material that Paint() reads back, so the two must stay in step.
    customizer->customizableRendererMaterials = {{renderer, {0}}};
  }
  Material& Paint() { return *renderer->Materials()[0]; }

  DataCarCustomization items;
  Ref<MeshRenderer> renderer;
  Ref<PaintConfig> config;
  Ref<CarCustomizer> customizer;
};

TEST_F(Customizer, DefaultsAreTheCarsOwnColoursAndSharedDecalsAreProjected) {
  customizer->Initialize(&items, "CAR_A", config, false);
  EXPECT_EQ(customizer->TryGetDefaultValue(CustomizationType::PaintColor), "PAINT_COLOR_CAR_A_DEFAULT");
  EXPECT_EQ(customizer->TryGetDefaultValue(CustomizationType::Decal), "DECAL_DEFAULT");
  // The table holds no PAINT item, so there is no default to return.
  EXPECT_EQ(customizer->TryGetDefaultValue(CustomizationType::Paint), std::nullopt);
  // With no choices given, the defaults found above are applied.
  customizer->TrySetCustomizations({});
  Step(3);
  EXPECT_FALSE(customizer->IsLoading());
  Color c = Paint().GetColor("_BaseColor");
  EXPECT_NEAR(c.r, 0.8f, 1e-4f);
  EXPECT_NEAR(c.b, 0.2f, 1e-4f);
  EXPECT_EQ(Paint().GetFloat("Triplanar_uv_s_for_decal"), 1.1f) << "the shared default decal";
  EXPECT_EQ(Paint().GetFloat("Decal_Tiling"), 0.2f);

  const struct {
    const char* decal;
    float triplanar, tiling;
  } cases[] = {{"DECAL_STRIPES", 1.1f, 0.5f}, {"DECAL_CAR_A_OWN", 0, 0.2f}, {"NO_SUCH_DECAL", 1.1f, 0.2f}};
  for (auto& k : cases) {
    customizer->TrySetCustomizations({{CustomizationType::Decal, k.decal}});
    Step(3);
    EXPECT_EQ(Paint().GetFloat("Triplanar_uv_s_for_decal"), k.triplanar) << k.decal;
    EXPECT_EQ(Paint().GetFloat("Decal_Tiling"), k.tiling) << k.decal;
  }
  // A colour that does not parse leaves the last one in place.
  customizer->TrySetCustomizations({{CustomizationType::PaintColor, "PAINT_COLOR_CAR_A_BAD"}});
  Step(3);
  EXPECT_NEAR(Paint().GetColor("_BaseColor").r, 0.8f, 1e-4f);
}

TEST_F(Customizer, OnlyChangedChoicesApplyAndGhostsTakeNone) {
  customizer->Initialize(&items, "CAR_B", config, false);
  CarCustomizer::Choices choices{{CustomizationType::Decal, "DECAL_STRIPES"}};
  EXPECT_TRUE(customizer->HasChangedCustomizations(choices));
  customizer->TrySetCustomizations(choices);
  EXPECT_FALSE(customizer->HasChangedCustomizations(choices));
  // The id names no item, yet it counts as a change: choices are compared before anything is
  // resolved.
  choices[CustomizationType::DecalColor] = "X";
  EXPECT_TRUE(customizer->HasChangedCustomizations(choices));
  // The new map drops the decal colour, so the difference left is the decal itself, against the
  // DECAL_STRIPES applied above.
  choices = {{CustomizationType::Decal, "DECAL_DEFAULT"}};
  EXPECT_TRUE(customizer->HasChangedCustomizations(choices));

  auto ghost = Object::Create("Ghost")->Add<CarCustomizer>();
  ghost->Initialize(&items, "CAR_B", config, true);
  ghost->TrySetCustomizations(choices);
  // Checked without a step in between, so a load begun by the call above would still show.
  EXPECT_FALSE(ghost->IsLoading());
}

}  // namespace
}  // namespace dravik
