// "POPUP_LOOT_BOX": the one page that reveals rewards. Plain rewards come card by card; every opened
// loot box drops in as its 3D box, seen through a camera of its own, that opens on a tap and deals its
// contents as cards, each with a badge that counts the holding up. A box of several items ends on a
// summary, and holding a finger down for a second skips to one summary of everything left, queued boxes included. Boxes wait in a queue that
// outlives the page; the caller's callback runs once, after the batch's last run.
//
//   LootBoxPage::Show(claim.rewards, Bind([this] { ShowNextMission(); }));
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/ui_sounds.h"
#include "data/common/lootbox.h"
#include "data/common/reward_wrapper.h"
#include "data/enums/item_source.h"
#include "engine/animation/animator.h"
#include "engine/core/task.h"
#include "engine/particles/particle_system.h"
#include "engine/render/model.h"
#include "toolbox/assets/addressables_manager.h"
#include "frontend/pages/page.h"
#include "frontend/pages/rewards_popup.h"
#include "shop/lootbox/lootbox_cards.h"
#include "toolbox/definitions/databases.h"

namespace dravik {

class LootBoxPage;

// On the page's animated object: the clip events that start a card's gain and its badge's sound,
// passed to the page.
class LootboxAnimationEvents : public Component, public AnimationEventReceiver {
 public:
  static constexpr std::string_view BEGIN_RESOURCE_GAIN = "AnimEvent_BeginResourceGainAnimation";
  static constexpr std::string_view BADGE_TURN_SOUND = "AnimEvent_TriggerBadgeTurnSound";
  Ref<LootBoxPage> lootBoxPage;

  void OnAnimationEvent(std::string_view name) override;
  void AnimEvent_BeginResourceGainAnimation();
  void AnimEvent_TriggerBadgeTurnSound();
};

class LootBoxPage : public Page, public IRewardsPage {
 public:
  static constexpr float SKIP_ALL_DELAY = 1.0f;
  static constexpr float SKIP_SPEED = 3.0f;
  // s each card waits for its pictures, at most, before the next card is made; a picture that comes
  // later still shows, and one that never comes leaves the card with its glyph
  static constexpr double ART_WAIT = 0.3;
  // Where the stage puts the crate, the card and its badge (canvas units from the middle); without a
  // crate the whole stage moves down a little.
  static constexpr float BOX_Y = 120, CARD_Y = 130, BADGE_Y = -330, NO_BOX_SHIFT = -200;
  static constexpr float TOP_Y = -220;  // the title, tier and kind's name, from the top
  // The box's picture (canvas units, square), the texture its camera draws into, the layer only that
  // camera sees, and where its stage stands: far above the menu's world, out of every other camera's
  // reach (the matchmaking line-up stands 40 m away).
  static constexpr float BOX_PICTURE = 700;
  static constexpr const char* BOX_TARGET = "LootboxBox";
  static constexpr const char* BOX_LAYER = "3D UI";
  static constexpr Vec3 BOX_STAGE_PLACE{40, 500, 0};
  static constexpr const char* BOX_TEXTURED_MATERIAL = "Crate";  // the box model's material that takes the look's texture
  static constexpr float LID_OPEN_ANGLE = 115;  // degrees the lid swings back as the box opens

  // One queued loot box.
  using BoxData = RewardsPopup::QueuedBox;
  // The class-wide queue of boxes still to show (emptied when the game reloads).
  static std::deque<BoxData>& DeferredLootboxes() { return RewardsPopup::QueuedBoxes(); }

  // The entry for every screen: pushes the page and shows the rewards (see RewardsPopup).
  static bool Show(const RewardWrapper& rewards, std::function<void()> onFinished,
                   ItemSource source = ItemSource::Undefined);

  // The page's animator controller: drop, wait, open, card and summary states.
  static std::shared_ptr<const AnimatorController> MakeController();
  // The box's own: it drops in, sways while it waits, swings its lid open on the first click and
  // stays open; `lidPath` is the lid's path under the box (empty: a box without a lid only sways).
  static std::shared_ptr<const AnimatorController> MakeBoxController(const std::string& lidPath);

  void InitializeRewards(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>> perks,
                         std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                         std::string titleOverride, std::function<void()> onFinished) override;
  void InitializeRewards(const RewardWrapper& wrapper, ItemSource source, std::function<void()> onFinished);
  void InitializeLootbox(const ResourceValue& data, std::optional<std::vector<DataPerkActivation>> perks,
                         std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                         std::string titleOverride, std::function<void()> onFinished) override;
  void InitializeLootbox(BoxData data, std::function<void()> onFinished);
  void InitializeCards(std::vector<ResourceValue> data, std::optional<std::vector<DataPerkActivation>> perks,
                       std::optional<std::vector<DataOverflowActivation>> overflows,
                       std::function<void()> onFinished);
  bool IsRunning() const override { return running; }
  void ClearPending() override { pendingBatches.clear(); }
  void Enqueue(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>> perks,
               std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
               std::string titleOverride, std::function<void()> onFinished) override;

  void OnClick_Continue();
  void OnBackButtonPressed() override { OnClick_Continue(); }
  void OnAnimEvent_GainResource();
  static void TriggerBadgeSound();
  void TriggerLevelUp();

  bool ShowSummary() const { return showBox && currentContents.size() > 1; }
  bool AnimatorIsSkippable() const;
  bool AnimatorIsLastItem() const;
  // Read by tests and scripts.
  bool HasBoxShown() const { return showBox; }
  std::string BoxAnimatorState() const;
  float BoxAnimatorSpeed() const { return lootBoxAnimator ? lootBoxAnimator->Speed() : 0; }
  size_t CardsLeft() const { return lootboxRewardCardData.size(); }
  const LootboxCardData* CurrentCard() const { return currentCardData.get(); }
  std::string LeftText() const;
  std::string CurrentAnimatorState() const;
  const std::vector<ResourceValue>& CurrentContents() const { return currentContents; }
  float PressTimer() const { return pressTimer; }
  size_t SummaryCount() const { return summary ? summary->ItemCount() : 0; }
  bool SummaryShown() const { return summary && summary->Owner().ActiveInHierarchy(); }
  std::vector<Ref<LootboxBadge>> AllBadges() const;

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void Update() override;

 protected:
  void Build(ui::Node content) override;

 private:
  struct PendingBatch {
    std::vector<ResourceValue> rewards;
    std::optional<std::vector<DataPerkActivation>> perks;
    std::optional<std::vector<DataOverflowActivation>> overflows;
    ItemSource source;
    std::string titleOverride;
    std::function<void()> onFinished;
  };

  Task task_InitializeContents(const LootboxVisualDefinition* visual, std::optional<int32_t> tier,
                               std::vector<ResourceValue> contents,
                               std::optional<std::vector<DataPerkActivation>> perks,
                               std::optional<std::vector<DataOverflowActivation>> overflows,
                               std::string titleOverride, std::function<void()> onFinished);
  Task task_CreateRewardCards(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>> perks,
                              std::optional<std::vector<DataOverflowActivation>> overflows);
  Task task_OpenBox();
  Task task_NextCard();
  void InitializeNextCard();
  bool SkipBadge();
  void HideAllBadges();
  void SkipRemaining();
  void ClosePage();
  void SetBoxCanvas(bool hasBox);
  void ApplyBoxLook(const LootboxVisualDefinition* visual);
  // The 3D box: its stage (a camera of its own drawing into the page's picture), the definition's
  // model and texture loaded into it, with an animator of its own that the page drives beside its own.
  void BuildBoxStage();
  void SetBoxStageActive(bool on);
  Task task_LoadBox(std::string modelAddress, std::string textureAddress);
  // A box that came while the run was already on takes the run's parameters and stands where the page is.
  void CatchUpBoxAnimator();
  void SetAnimatorBool(std::string_view name, bool value, bool toBox = true);
  void SetAnimatorTrigger(std::string_view name);
  void SetAnimatorSpeed(float speed);
  void StartSunRotation();
  void StopSunRotation();
  void Finish(const std::function<void()>& callback);

  // Scene parts (the layout file).
  Ref<Animator> lootUIAnimator;
  Ref<Object> lootboxRoot, glowTransform, cardRoot, skipRoot, boxParticles, leftBox, leftNoBox;
  Ref<ui::Image> bgImage, skipImage, glowImage;
  std::vector<Ref<ui::Image>> rayImages;
  // The box's stage, far from the menu's world; the model turns on the turntable.
  Ref<Object> boxStage, boxTurntable, boxModel, boxLid;
  Ref<Animator> lootBoxAnimator;  // the box's, absent while no box stands
  AssetInstance<Model> boxModelAsset;
  AssetInstance<Texture> boxTextureAsset;
  std::string loadedBoxModel, loadedBoxTexture;
  TaskHandle boxRoutine;
  Ref<ui::Text> rewardNameText, lootBoxTitle, lootBoxTier, leftText, leftTextNoBox;
  Ref<LootboxCard> card;
  Ref<LootboxSummary> summary;
  Ref<LootboxCurrencyGainBadge> currencyBadge;
  Ref<LootboxCarRankTokenGainBadge> rankTokenBadge;
  Ref<LootboxMentorGainBadge> mentorBadge;
  Ref<LootboxImportPartGainBadge> importPartBadge;
  Ref<LootboxGearBadge> gearBadge;
  Ref<LootboxCustomizationBadge> customizationBadge;
  Ref<Jingle> jingle;

  // Run-time state.
  CardList lootboxRewardCardData;
  std::shared_ptr<LootboxCardData> currentCardData;
  std::vector<ResourceValue> currentContents;
  std::function<void()> closeCallback;
  bool initialized = false, showBox = false, firstItem = false, rotatingSun = false, running = false;
  bool swallowRelease = false;  // the release that ends a skip hold is no tap
  int releasedFrames = 0;
  bool closing = false;
  float pressTimer = 0;
  TaskHandle openRoutine, contentsRoutine, nextCardRoutine;
  std::optional<Quat> storedSun;  // the sun's turn before the run, restored at close
  ItemSource analyticsSource = ItemSource::Undefined;
  std::deque<PendingBatch> pendingBatches;  // rewards that came while a run was on screen
};

}  // namespace dravik
