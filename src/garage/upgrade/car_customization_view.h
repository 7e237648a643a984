// The Customize page of the car upgrade page: paints and decals in two tabs, each a row of texture
// items, and one row of colour swatches that colours the paint on the Paint tab and the decal on the
// Decal tab. Choosing an unlocked item makes it the car's at once (the podium car repaints from the
// identity) and is sent when the page closes; a locked item says how to get it and sends nothing, and
// a car the player does not own is never painted. While the page is open the page's other panels dim
// and the menu camera's picture loses focus beyond the podium car.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/enums/customization_type.h"
#include "data/static/car_customization.h"
#include "engine/core/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "frontend/widgets/streamed_icon.h"
#include "engine/animation/animator.h"
#include "garage/upgrade/tab_view_context.h"

namespace dravik {

class RefreshHandler;

// A paint or decal thumbnail, or a colour swatch.
class CarCustomizationItem : public Component {
 public:
  Ref<ui::Text> titleText;  // optional
  Ref<Object> lockImage, selector;
  Ref<ui::Button> button;
  Ref<ui::CanvasGroup> canvasGroup;
  Ref<ui::Image> image;
  Ref<StreamedIcon> streamedIcon;  // thumbnails only
  bool isColor = false;

  // A swatch whose colour does not parse takes a random one from `random`.
  void Initialize(std::string id, const DataCarCustomizationItem& data, bool isLocked,
                  std::function<void(const std::string&)> clickCallback, Random& random);
  void OnClick_Button();
  void Select();
  void Deselect();
  // Tints a thumbnail with an HTML colour; swatches and unparsable colours stay as they are.
  void Colorize(const std::string& color);

  const std::string& ID() const { return itemID; }
  bool Locked() const { return itemLocked; }
  bool Selected() const { return selected; }

 private:
  std::string itemID;
  DataCarCustomizationItem itemData;
  std::function<void(const std::string&)> onClick;
  bool itemLocked = false, selected = false;
};

class CarCustomizationTabButton : public Component {
 public:
  static constexpr const char* TYPE_DECAL = "MENU_UPGRADE_DECAL";
  static constexpr const char* TYPE_PAINT = "MENU_UPGRADE_PAINT";

  Ref<ui::Text> tabNameText;
  Ref<Object> selectedObject, deselectedObject;
  Ref<AttentionMarkerItem> attentionMarker;

  void Initialize(CustomizationType type, std::function<void(CustomizationType)> onClicked, const std::string& carId);
  void OnClick();
  void SetActiveStatus(bool active);
  CustomizationType Type() const { return type; }

 private:
  CustomizationType type = CustomizationType::Undefined;
  std::function<void(CustomizationType)> onButtonClicked;
};

class CarCustomizationView : public Component, public ITabViewContext {
 public:
  static constexpr const char* TAB_TAG = "MENU_UPGRADE_CUSTOMIZE";
  static constexpr float FADE_ALPHA = 0.15f;
  // The menu camera's depth of field while open: sharp up to this far behind the podium car (m), fully
  // blurred this much further (m), by this many pixels at most.
  static constexpr float FOCUS_BEHIND_CAR = 2.5f, FOCUS_RANGE = 6, BLUR_RADIUS = 8;

  Ref<Object> customizationPanel, customizationTabsContainer, paintScrollview, decalScrollview;
  Ref<Object> paintItemsContainer, decalItemsContainer, colorItemsContainer;
  Ref<ui::ScrollView> paintScroll, decalScroll;
  Ref<Animator> boxAnimator;  // the box the three pages share
  // The page's other panels, dimmed while this page is open.
  std::vector<Ref<ui::CanvasGroup>> fadeCanvasGroups;

  static Ref<CarCustomizationView> Create(ui::Node box);

  std::string TabTag() const override { return TAB_TAG; }
  void Open(const DataCarConfig& car, const PlayerIdentity& identity) override;
  void Close() override;
  // Hides the panel of a car that cannot be customised.
  void DisableView();
  bool IsItemUnlocked(const std::string& id, const DataCarCustomizationItem& item) const;
  bool IsItemLocked(const std::string& id, const DataCarCustomizationItem& item) const {
    return !IsItemUnlocked(id, item);
  }

  void OnTextureItemClicked(const std::string& id);
  void OnColorItemClicked(const std::string& id);
  void OnTabButtonClicked(CustomizationType type);

  CustomizationType CurrentTab() const { return currentCustomizationTypeTab; }
  const std::vector<Ref<CarCustomizationItem>>& TextureItems() const {
    return currentCustomizationTypeTab == CustomizationType::Paint ? paintItems : decalItems;
  }
  const std::vector<Ref<CarCustomizationItem>>& ColorItems() const { return colorItems; }
  const std::vector<Ref<CarCustomizationTabButton>>& TabButtons() const { return tabButtons; }

  bool LooksOpen() const { return lookOpen; }

  void Update() override;
  void OnDisable() override;
  // The source of the colours of swatches whose own colour does not parse.
  void SetRandom(Random r) { random = r; }

 private:
  void OnIdentity(const PlayerIdentity* identity);
  void CreateColorItems();
  void CreateAndAddColorItem(const std::string& id);
  std::vector<Ref<CarCustomizationItem>> CreateTextureItems(Ref<Object> container, CustomizationType type);
  void SetInitialSelection(CustomizationType type, const std::vector<Ref<CarCustomizationItem>>& items);
  void RefreshItemSelection(const std::vector<Ref<CarCustomizationItem>>& items, const std::string& id,
                            CustomizationType type, bool initialSelection);
  void ChangeCustomization(const std::string& id, CustomizationType type);
  void TintThumbnails();
  // Dims the other panels and blurs the scene behind the car, or puts both back.
  void SetOpenLook(bool open);
  void FocusOnCar();
  bool SuitableDefault(const DataCarCustomizationItem& item, CustomizationType type) const;
  Ref<CarCustomizationItem> MakeItem(Ref<Object> container, bool color, const std::string& name);
  Ref<CarCustomizationTabButton> MakeTabButton(CustomizationType type);

  std::map<CustomizationType, std::vector<std::string>> unlockedItems;
  std::map<CustomizationType, std::string> currentCustomizations;
  std::vector<Ref<CarCustomizationTabButton>> tabButtons;
  std::vector<Ref<CarCustomizationItem>> paintItems, decalItems, colorItems;
  DataCarConfig carData;
  CustomizationType currentCustomizationTypeTab = CustomizationType::Paint;
  CustomizationType currentCustomizationTypeColor = CustomizationType::PaintColor;
  const DataCarCustomization* customizationConfigs = nullptr;
  std::string selectedColorId;
  Ref<RefreshHandler> refreshHandler;
  bool lookOpen = false;
  Random random{0xC0102u};
};

}  // namespace dravik
