// The first-time page "CHAR_SELECT", on which a new player creates the driver: gender (a male and a
// female driver stand side by side), skin tone, one of the initial clothing sets, and the name. The
// name's confirmation sends one identity update with all four; on success the page closes and the
// first-time flow goes on, on failure the player may try again with every choice kept.
//
//   CharacterSelectPage::PreloadAll();  // when the flow reaches driver creation
//   if (auto page = PageManager::Require().Push<CharacterSelectPage>(PageIds::Overlay::FTUE_CHAR_SELECT))
//     page->Initialize();
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/gender.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/task.h"
#include "engine/render/model.h"
#include "engine/ui/input_field.h"
#include "frontend/pages/page.h"
#include "garage/carviews/display_stage.h"
#include "garage/driver/clothing_set_button.h"
#include "garage/driver/skin_tone_widget.h"
#include "toolbox/assets/addressables_manager.h"
#include "visuals/car/combine_info.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik {

class CharacterSelectPage : public Page {
 public:
  static constexpr const char* ANIM_MALE = "Male";
  static constexpr const char* ANIM_FEMALE = "Female";
  static constexpr const char* ANIM_NAME_INPUT = "NameInput";
  static constexpr const char* ANIM_BACK = "Back";
  static constexpr const char* LAYER = "3D UI";
  static constexpr const char* RENDER_TARGET = "CharacterSelectStage";
  static constexpr int NAME_LIMIT = 15;  // characters
  static constexpr Vec3 STAGE_PLACE{160, 500, 0};

  // One of the two drivers.
  struct CharacterSettings {
    Ref<Object> root;    // where the driver stands
    Ref<Object> loader;  // shown while it streams
    Ref<DriverVisualization> visualization;
    Gender gender = Gender::Undefined;

    void Initialize(const std::map<TargetType, std::string>& clothing, Color skinTone, Gender gender);
    bool Ready() const { return visualization && visualization->Initialized(); }
  };

  // The steps: gender, then clothing and skin tone, then the name; "Back" returns one step.
  static std::shared_ptr<const AnimatorController> MakeController();
  // Loads every part of the initial clothing sets for the whole run, once; the handles live until the
  // page hides. Needs the static data.
  static void PreloadAll();
  static size_t PreloadedCount() { return preloadedGear.size(); }

  // Right after the push.
  void Initialize();

  void OnSkinToneSelected(Color color);
  void OnClothingSetSelected(const std::string& setId);
  void OnClick_SelectMale();
  void OnClick_SelectFemale();
  void SelectCharacter(Gender gender);
  void OnClick_ClothingSelected();
  void OnClick_ClothingBackButton();
  void OnClick_NameInputBackButton();
  void OnClick_NameOkClicked();

  void OnHide() override;
  void LateUpdate() override;

  bool DriversReady() const { return initialized; }
  const CharacterSettings* SelectedCharacter() const { return selectedCharacter; }
  const CharacterSettings& Male() const { return male; }
  const CharacterSettings& Female() const { return female; }
  const std::string& SelectedClothingSet() const { return selectedClothingSet; }
  Color SelectedSkinTone() const { return selectedSkinTone; }
  float DimmerAlpha() const { return dimmerAlpha; }
  bool Sending() const;
  Ref<ui::InputField> NameInput() const { return input; }
  Ref<SkinToneWidget> SkinTones() const { return skinToneWidget; }
  const std::vector<Ref<ClothingSetButton>>& SetButtons() const { return setButtons; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Initialize();
  Task task_LoadDrivers(std::string setId);
  void InitializeSkinToneWidget(const std::vector<Color>& skinTones);
  void CreateClothingSetButtons(const std::vector<std::string>& sets);
  void ShowDrivers(bool both);
  void SetIntroAlpha(float alpha);

  static inline std::vector<AssetInstance<Model>> preloadedGear;

  Ref<ui::InputField> input;
  std::function<Ref<ClothingSetButton>(ui::Node parent)> makeSetButton;
  Ref<Object> setButtonParent;
  Ref<ui::ToggleGroup> clothingSetToggleGroup;
  Ref<Animator> animator;
  Ref<SkinToneWidget> skinToneWidget;
  Ref<Object> dimmer;
  Ref<Object> stageRoot;
  SunSwitch sun;
  CharacterSettings male, female;
  Ref<ui::Image> introDimmer;
  std::vector<Ref<ClothingSetButton>> setButtons;
  CharacterSettings* selectedCharacter = nullptr;
  std::string selectedClothingSet;
  Color selectedSkinTone{1, 0, 1, 1};
  bool initialized = false;
  float dimmerAlpha = 1;
  std::map<std::string, std::map<TargetType, std::string>> clothingSetsTyped;
  TaskHandle initializeTask;
};

}  // namespace dravik
