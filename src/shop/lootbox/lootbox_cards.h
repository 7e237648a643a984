// What the loot-box page deals: a card record per reward, the one card on screen, the gain badges that
// count the player's holding up from before the gain to after it (or just show what was won), and the
// summary grid that ends a box of several items.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/common/customization.h"
#include "data/common/import_part.h"
#include "data/common/resource_value.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "frontend/widgets/rank_upgrade_panel_star.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "frontend/widgets/streamed_icon.h"

namespace dravik {

// How a reward looks: its kind's name key, the item's own name key, amount, icon glyph and colour.
struct LootboxRewardVisual {
  ResourceValue resource;
  ResourceType type = ResourceType::Undefined;
  std::string typeTag;
  std::string itemTag;  // car, mentor or item name key; empty when the kind says it all
  std::string itemId;   // the car or mentor id of blueprints and mentor tokens
  int64_t amount = 0;
  std::string icon;
  Color color = Color::White();
  // The reward's art as every screen shows it (a car, an outfit, a paint's thumbnail, the coin...);
  // the glyph stands in while it has none.
  std::shared_ptr<ResourceVisual> art;

  static LootboxRewardVisual Get(const ResourceValue& resource);
  std::string AmountText() const;
  // The art's picture has come (or the art said there is none to come).
  bool SpriteReady() const { return !art || art->IsReady(); }
  // The picture to show, none when only the glyph can show it.
  OptionalSprite ArtSprite() const;
  // The small pictures of the shared resource visuals: the kind's, and the small one (the kind's when
  // it has none of its own); none when the visuals have neither.
  OptionalSprite TypeSprite() const { return art ? art->typeSprite : std::nullopt; }
  OptionalSprite SmallSprite() const { return art ? art->SmallSprite() : std::nullopt; }
};

class ILootboxResourceBadge;

class LootboxCardData {
 public:
  LootboxCardData(const ResourceValue& reward, const DataPerkActivation* perk, const DataOverflowActivation* overflow,
                  ILootboxResourceBadge* badge, std::function<void()> levelUpCallback);
  virtual ~LootboxCardData() = default;

  virtual bool IsReady() const {
    return originalResource.SpriteReady() && (!overflowResource || overflowResource->SpriteReady());
  }
  ILootboxResourceBadge* ResourceBadge() const { return resourceBadge; }
  const std::string& PerkId() const { return perkId; }
  const std::function<void()>& LevelUpCallback() const { return levelUpCallback; }
  const LootboxRewardVisual& CardResource() const { return originalResource; }
  const std::optional<LootboxRewardVisual>& OverflowResource() const { return overflowResource; }
  const LootboxRewardVisual& SummaryResource() const { return overflowResource ? *overflowResource : originalResource; }

 private:
  std::string perkId;
  ILootboxResourceBadge* resourceBadge = nullptr;  // one of the page's six, which outlive every card
  LootboxRewardVisual originalResource;
  std::optional<LootboxRewardVisual> overflowResource;
  std::function<void()> levelUpCallback;
};

// The card kinds by what their badge needs.
class BlueprintCardData : public LootboxCardData {
 public:
  using LootboxCardData::LootboxCardData;
  std::string CarId() const { return CardResource().itemId; }
};
class MentorTokenCardData : public LootboxCardData {
 public:
  using LootboxCardData::LootboxCardData;
  std::string MentorId() const { return CardResource().itemId; }
};
class ImportPartCardData : public LootboxCardData {
 public:
  ImportPartCardData(const ResourceValue& reward, const DataPerkActivation* perk,
                     const DataOverflowActivation* overflow, ILootboxResourceBadge* badge);
  std::optional<DataImportPart> importPart;
};
class ClothingCardData : public LootboxCardData {
 public:
  ClothingCardData(const ResourceValue& reward, ILootboxResourceBadge* badge)
      : LootboxCardData(reward, nullptr, nullptr, badge, {}) {}
};
// A paint or decal: the item's name key and colour, and two pictures fetched with it, the item's
// thumbnail and the car it is for (either may come empty); the card is ready once both have come.
class CustomizationCardData : public LootboxCardData {
 public:
  CustomizationCardData(const ResourceValue& reward, ILootboxResourceBadge* badge);
  bool IsReady() const override { return LootboxCardData::IsReady() && LoadCount() > 1; }

  std::string customizationTag;
  DataCustomization dataCustomization;
  Color color = Color::White();
  const std::string& CarId() const { return dataCustomization.carId; }
  // The two pictures as they come; shared with the fetch's callbacks, which may come after the card
  // has gone, and with the badge, which shows the car's when it comes late.
  struct Pictures {
    int32_t loadCount = 0;
    OptionalSprite carSprite, customizationSprite;
  };
  int32_t LoadCount() const { return loads->loadCount; }
  const OptionalSprite& CarSprite() const { return loads->carSprite; }
  const OptionalSprite& CustomizationSprite() const { return loads->customizationSprite; }
  std::shared_ptr<const Pictures> SharedPictures() const { return loads; }

 private:
  std::shared_ptr<Pictures> loads = std::make_shared<Pictures>();
};

using CardList = std::vector<std::shared_ptr<LootboxCardData>>;

class ILootboxResourceBadge {
 public:
  virtual ~ILootboxResourceBadge() = default;
  virtual bool IsFinished() const = 0;
  virtual void Initialize(const LootboxCardData& card) = 0;
  virtual void BeginAnimation() = 0;
  virtual void Skip() = 0;
  virtual void Hide() = 0;
  virtual void TriggerBadgeTurnSound() {}
};

// Shared by the badges: shown and hidden through a canvas group, and the player-state fetch.
class LootboxBadge : public Component, public ILootboxResourceBadge {
 public:
  static constexpr float DURATION = 0.4f;
  static constexpr float SHOW_DELAY = 0.1f;
  Ref<ui::CanvasGroup> canvasGroup;

  void Hide() override;
  bool Visible() const;
  // Tests and the script player read the shown count.
  virtual std::string ShownAmount() const { return {}; }

 protected:
  void SetVisible(bool on);
  // Stops the set-up of the previous card; every Initialize and Hide starts here.
  void CancelSetup();
  // The player's state, fetched afresh for each card; none on a failed fetch.
  static Task task_FetchIdentity(std::shared_ptr<std::optional<PlayerIdentity>> into);
  // The set-up gave up (no player state, no data): there is nothing to count.
  void AbandonSetup() { settingUp = pendingBegin = pendingSkip = false; }
  TaskHandle setup;
  bool settingUp = false;  // the gain waits for the set-up (a late start would count stale numbers)
  bool pendingBegin = false;
  bool pendingSkip = false;  // a tap asked to complete the waiting gain: it ends on the gain at once
};

// Counts an integer from start to end over DURATION, halves rounding to even.
class LootboxCountingBadge : public LootboxBadge {
 public:
  Ref<ui::Text> header, amountLabel, resourceImage;  // resourceImage: the glyph while no picture shows
  Ref<StreamedIcon> resourcePicture;                 // the resource's small picture, over the glyph
  bool IsFinished() const override { return !running && !pendingBegin; }
  void BeginAnimation() override;
  void Skip() override;
  void Update() override;
  std::string ShownAmount() const override;
  int64_t StartValue() const { return startValue; }
  int64_t EndValue() const { return endValue; }
  static int64_t Interpolate(int64_t from, int64_t to, float t);

 protected:
  virtual void Show(int64_t value);
  virtual bool CanAdvance() const { return true; }
  // The set-up is done: shows the start value, and counts at once when the gain was asked for
  // while the set-up ran.
  void FinishSetup();
  bool running = false;
  int64_t startValue = 0, endValue = 0;
  float timer = 0;
};

class LootboxCurrencyGainBadge : public LootboxCountingBadge {
 public:
  void Initialize(const LootboxCardData& card) override;

 private:
  Task task_Setup(LootboxRewardVisual resource);
};

class LootboxImportPartGainBadge : public LootboxCountingBadge {
 public:
  Ref<ui::Text> tierLabel, rarityLabel;
  void Initialize(const LootboxCardData& card) override;

 private:
  Task task_Setup(LootboxRewardVisual resource, std::optional<DataImportPart> part);
};

// A count towards the next level, on a bar; the level-up fires once when the count reaches it.
class LootboxProgressBadge : public LootboxCountingBadge {
 public:
  Ref<ui::Image> slider;
  Ref<ui::Rect> sliderRect;
  bool LevelUp() const { return levelUp; }
  std::optional<int32_t> NextLevelValue() const { return nextLevelValue; }

 protected:
  void Show(int64_t value) override;
  bool CanAdvance() const override { return nextLevelValue.has_value(); }
  virtual void SetLevelupText(bool isUnlocked) = 0;
  void ResetForCard();
  // As the counting badge's, with the callback of the level-up; a start that already reaches the
  // next level is no level-up of this card.
  void FinishSetup(std::function<void()> onLevelUp);
  std::optional<int32_t> nextLevelValue;
  bool unlocked = false;
  bool levelUp = false;
  std::function<void()> levelUpCallback;
};

class LootboxCarRankTokenGainBadge : public LootboxProgressBadge {
 public:
  Ref<Object> starContainer, upgradeArrow, levelupText, unlockText;
  std::vector<Ref<ui::Graphic>> coloredImages;
  void Initialize(const LootboxCardData& card) override;
  size_t StarCount() const { return stars.size(); }

 protected:
  void SetLevelupText(bool isUnlocked) override;

 private:
  Task task_Setup(std::string carId, int64_t amount, std::function<void()> callback, LootboxRewardVisual resource);
  std::vector<Ref<RankUpgradePanelStar>> stars;
};

class LootboxMentorGainBadge : public LootboxProgressBadge {
 public:
  Ref<ui::Text> description, levelLabel;
  void Initialize(const LootboxCardData& card) override;

 protected:
  void SetLevelupText(bool) override {}

 private:
  Task task_Setup(std::string mentorId, int64_t amount, std::function<void()> callback, LootboxRewardVisual resource);
};

// Clothing, player icons and badges: nothing counts.
class LootboxGearBadge : public LootboxBadge {
 public:
  Ref<ui::Text> label;
  bool IsFinished() const override { return true; }
  void Initialize(const LootboxCardData& card) override;
  void BeginAnimation() override {}
  void Skip() override {}
};

class LootboxCustomizationBadge : public LootboxBadge {
 public:
  Ref<Object> carRoot, nameRoot;
  Ref<ui::Text> customizationTypeText, carNameText;
  Ref<StreamedIcon> carImage;  // the car the item is for
  bool IsFinished() const override { return true; }
  void Initialize(const LootboxCardData& card) override;
  void Update() override;

 private:
  std::shared_ptr<const CustomizationCardData::Pictures> pictures;  // the shown card's, for a late car picture
  bool carShown = false;
  void BeginAnimation() override {}
  void Skip() override {}
};

// The card on screen: the reward's icon, amount and name, a perk mark and an overflow line.
class LootboxCard : public Component {
 public:
  static constexpr float SHOW_DELAY = 0.1f;
  Ref<Object> layout, perkIndicator, overflowRoot;
  Ref<ui::Text> icon, amount, name, overflowAmount, overflowIcon;
  Ref<StreamedIcon> art;              // the reward's picture, over the glyph
  Ref<StreamedIcon> overflowPicture;  // the overflow resource's small picture, over its glyph
  Ref<ui::Image> plate;

  void Init(std::shared_ptr<LootboxCardData> card);
  // The layout's fill, shared with the summary items: the art when the reward has a picture, else
  // the glyph.
  static void Fill(const LootboxRewardVisual& r, const Ref<StreamedIcon>& art, const Ref<ui::Text>& icon,
                   const Ref<ui::Text>& amount, const Ref<ui::Text>& name);
  // A small picture (a kind's or a resource's) over its glyph: the picture when there is one, else
  // the reward's glyph; the glyph takes the reward's colour when `tint`.
  static void ShowSmallPicture(const LootboxRewardVisual& r, const OptionalSprite& sprite,
                               const Ref<StreamedIcon>& picture, const Ref<ui::Text>& glyph, bool tint);

 private:
  Task task_Show(std::shared_ptr<LootboxCardData> card);
  TaskHandle showing;
};

// The grid at the end of a box: one small tile per card.
class LootboxSummary : public Component {
 public:
  Ref<Object> container;
  // The panel around the grid, fitted to the rows of items.
  Ref<Object> panel, grid;
  std::function<void(ui::Node parent, const LootboxRewardVisual& r)> itemPrototype;
  void Initialize() {}
  void Populate(const CardList& cards);
  size_t ItemCount() const;
};

}  // namespace dravik
