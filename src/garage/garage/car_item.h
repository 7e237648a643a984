// A car card: one car of the game data against the player's state. An owned car shows its power, fuel,
// rank stars, blueprint progress and trophies, and an arrow when an upgrade is affordable; a locked car
// shows its rarity and blueprint progress, greyed and with a lock while the garage level does not reach
// it. `CarSelectionItem` is the garage's card, `GarageLevelCarItem` the garage level page's.
#pragma once

#include <string>
#include <vector>

#include "data/player/player_identity.h"
#include "data/static/car_config.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "frontend/widgets/streamed_icon.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class CarItem : public Component {
 public:
  enum class Frame { Undefined = 0, Default = 1, Selected = 2, Locked = 3 };
  static constexpr float OUT_OF_REACH_ALPHA = 0.5f;

  // Parts of the card; those marked optional may be missing.
  Ref<ui::Button> button;
  Ref<Object> shadowObject;
  Ref<Object> frameDefault, frameSelected, frameUnused;
  Ref<TextLocalized> carNameText, carRarityText;
  Ref<ui::Text> carTierText;
  Ref<ui::Image> carImage;
  Ref<Object> selectorObject;
  Ref<ui::CanvasGroup> contentCanvasGroup;
  Ref<ui::Text> powerText, maxPowerText;
  Ref<ui::Text> fuelText, maxFuelText;         // optional
  Ref<Object> lockObject, unLockObject;
  Ref<ui::Image> tokenSlider;                  // optional; its fill amount is the progress
  Ref<ui::Text> tokenSliderText;               // optional
  Ref<Object> rankMaxedText;                   // optional
  Ref<Object> statsObject;                     // optional
  Ref<Object> rankStarsContainer;              // optional
  Ref<Object> levelUpArrow;                    // optional
  std::vector<Ref<ui::Graphic>> coloredImages;
  Ref<TextLocalized> textManufacturer;
  Ref<TextLocalized> textManufacturerSelected;  // optional
  Ref<Object> trophyRoot;                       // optional
  Ref<ui::Text> textTrophies;                   // optional
  Ref<Object> rankRoot;                         // optional
  Ref<ui::Image> rankIcon;                      // optional
  bool allowPreview = false;

  const std::string& CarId() const { return carData.id; }
  DataCarConfig CarData() const { return carData; }
  bool IsLocked() const { return isLocked; }
  bool IsUnlockableNow() const { return isUnlockable; }
  Ref<StreamedIcon> GetStreamedIcon();

  void Start() override;
  // Remembers the template's colours, which every SetInfo starts from; the layout calls it once built.
  void KeepTemplateColors();

  virtual void SetInfo(const PlayerIdentity& identity);
  void SetFrame(Frame frame);
  bool IsUnlockable(const PlayerIdentity& identity) const;
  void SetSliderValue(int32_t currentTokens, int32_t rank);
  void SetFuelAndPower(const PlayerIdentity& identity, const DataCarState& carState);
  void SetRankStars(const DataCarState& carState);
  void SetRankSlider(const DataCarState& carState, const PlayerIdentity& identity);
  void SetUpgradeNotification(const DataCarState& carState, const PlayerIdentity& identity);
  virtual void OnClick_UnlockedTooltip();
  virtual void OnClick_LockedTooltip();

 protected:
  DataCarConfig carData;
  bool isLocked = true;
  bool isUnlockable = false;

 private:
  Ref<StreamedIcon> streamedIcon;
  std::vector<float> coloredAlphas;
  Color manufacturerColor = Color::White(), manufacturerSelectedColor = Color::White(),
        sliderTextColor = Color::White();
  bool templateKept = false;
};

}  // namespace dravik
