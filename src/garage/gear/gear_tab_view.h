// The driver's gear tab of the profile: clothing, gender and skin tone, seen on the driver at once and
// sent when the tab closes.
//
// Two drivers stand on the tab's stage, one of each gender, of which only the chosen gender's shows.
// Every choice dresses the visible driver at once and waits; closing the tab (another tab opens or the
// profile hides) sends one identity update with the changed gender and skin tone and the whole
// clothing map, or nothing when every choice went back to what the player had.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/gender.h"
#include "data/player/avatar_state.h"
#include "data/player/player_identity.h"
#include "engine/core/color.h"
#include "engine/core/random.h"
#include "engine/core/task.h"
#include "engine/ui/node.h"
#include "frontend/widgets/lists/swipe_drawer.h"
#include "garage/driver/skin_tone_widget.h"
#include "garage/gear/clothing_tabs.h"
#include "garage/gear/gender_selection_widget.h"
#include "garage/profile/profile_tab_view.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik {

class RefreshHandler;

class GearTabView : public ProfileTabView {
 public:
  static constexpr const char* LAYER = "3D UI";
  static constexpr const char* RENDER_TARGET = "GearTabStage";
  static constexpr Vec3 STAGE_PLACE{200, 500, 0};

  // One of the two drivers.
  struct CharacterSettings {
    Ref<Object> root;  // where the driver stands
    Gender gender = Gender::Undefined;
    Ref<DriverVisualization> visualization;

    Ref<DriverVisualization> Visualization() const { return visualization; }
    // Creates the driver, once, dressed as the avatar; shown when it has the avatar's gender.
    void Initialize(const DataAvatarState& avatar, Random& random);
  };

  // Builds the tab's body under `body`.
  static Ref<GearTabView> Create(ui::Node body);

  void OnShow() override;
  void OnClose() override;

  // The 3D driver preview; the profile page keeps these active only while the gear tab is open.
  std::vector<Ref<Object>> previewObjects;

  CharacterSettings male, female;
  Ref<ClothingTabs> tabs;
  Ref<SwipeDrawer> swipeDrawer;
  Ref<GenderSelectionWidget> genderWidget;
  Ref<SkinToneWidget> skinToneWidget;

  void OnPlayerIdentityRefreshed(const PlayerIdentity* playerIdentity);
  void OnGenderSelected(Gender gender);
  void OnSkinToneSelected(Color color);
  void OnClothingSelected(const DataClothingItem& item);

  Gender ActiveGender() const;
  Color ActiveSkinTone() const;
  std::map<TargetType, std::string> ActiveClothing() const;
  bool IsOpen() const { return isOpen; }
  bool Initialized() const { return initialized; }
  const DataAvatarState& CurrentState() const { return currentState; }
  const std::optional<Gender>& NewGender() const { return newGender; }
  const std::optional<Color>& NewSkinTone() const { return newSkinTone; }
  const std::map<TargetType, std::string>& NewClothing() const { return newClothing; }
  // The driver of the gender, or none.
  Ref<DriverVisualization> Driver(Gender gender) const;

  void LateUpdate() override;
  // The stage stands apart from the tab's body and goes with it.
  void OnDestroy() override;

 private:
  void Initialize(const PlayerIdentity& playerIdentity);
  Task task_LoadDrivers();
  // Shows the driver of the active gender and hides the other, once each has streamed.
  void ShowActiveDriver();
  void SetPreviewActive(bool on);
  CharacterSettings* ActiveCharacter();

  bool isOpen = false;
  Ref<RefreshHandler> refreshHandler;
  DataAvatarState currentState;
  std::optional<Gender> newGender;
  std::optional<Color> newSkinTone;
  std::map<TargetType, std::string> newClothing;
  bool initialized = false;
  TaskHandle driversTask;
  Random random{143};
};

}  // namespace dravik
