// "GARAGE_LEVEL": every garage level of the game data as a block with its number, the cars and import
// parts it brings within reach, a check mark or a lock, and a glow on the player's level, which the
// list scrolls to. Blocks are built once, one a frame; later showings only refresh them.
#pragma once

#include <vector>

#include "frontend/pages/page.h"
#include "garage/garage/car_item.h"
#include "garage/garage/garage_level_widget.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik {

class GarageLevelCarItem : public CarItem {
 public:
  Ref<ui::CanvasGroup> canvasGroup;
  Ref<ui::Image> carTierBase;

  void Initialize(const DataCarConfig& data) { carData = data; }
  void SetInfo(const PlayerIdentity& identity) override;
  void RefreshContent(const PlayerIdentity& identity, bool hasLevel);
  void OnClick_UnlockedTooltip() override;
  void OnClick_LockedTooltip() override;
};

class GarageLevelImportPartItem : public Component {
 public:
  Ref<ui::CanvasGroup> canvasGroup;
  Ref<TextLocalized> textRarity, textTitle;
  Ref<ui::Text> textTier;
  Ref<Object> lockObject;
  Ref<ui::Image> imagePart, imageTierBG;

  void Initialize(const std::string& rarity, const std::string& tier);
  void RefreshContent(bool hasLevel);
  void OnClick_LockedTooltip();
};

class GarageLevelBlock : public Component {
 public:
  Ref<ui::Text> levelText, levelNumberText;
  Ref<Object> checkMark, lockMark;
  std::vector<Ref<Object>> glows;
  Ref<Object> gridRoot;

  void Initialize(int32_t level);
  void RefreshContent(bool hasLevel, bool isLevel);
};

class GarageLevelPage : public Page {
 public:
  static constexpr float ITEM_SCALE = 0.75f;

  struct GarageLevelUI {
    int32_t level = 0;
    Ref<ui::Rect> gridRect;
    Ref<GarageLevelBlock> block;
    std::vector<Ref<GarageLevelCarItem>> carItems;
    std::vector<Ref<GarageLevelImportPartItem>> importPartItems;
  };

  void OnShow(const std::string& extraParam) override;
  void OnClick_InfoTooltip();
  void OnClick_Close();

  bool Ready() const { return ready; }
  const std::vector<GarageLevelUI>& Blocks() const { return uiItems; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_PopulateGrids();
  Task task_FocusToGrid(int32_t currentGarageLevel);
  GarageLevelUI CreateGarageLevelContent(const DataGarageLevelUnlocks& levelUnlocks);
  Ref<GarageLevelCarItem> CreateCarItem(ui::Node targetGrid, const std::string& carId);
  Ref<GarageLevelImportPartItem> CreateImportPartItem(const std::string& rarity, const std::string& tier,
                                                      ui::Node targetGrid);
  Ref<GarageLevelBlock> CreateBlock();
  void SetReady(bool value);

  Ref<Object> gridContainer;
  Ref<GarageLevelWidget> garageLevelWidget;
  Ref<AutoScrollRect> scrollRect;
  Ref<Object> rootLoading, rootReady, rootError;
  std::vector<GarageLevelUI> uiItems;
  TaskHandle populate;
  bool ready = false;
};

}  // namespace dravik
