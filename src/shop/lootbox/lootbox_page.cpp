/*
 * Deals rewards one card at a time and ends in a summary grid or by closing the page. The
 * Initialize entries lead to task_InitializeContents, which resets the reused page, builds the
 * cards and then sets `initialized`. From there each tap goes through OnClick_Continue to
 * task_OpenBox, which hurries an animation, completes a count, deals the next card, shows the
 * summary or closes. The page's animator and the 3D box's share the LastItem and FirstItem bools
 * and the Click trigger, and events in the card's clip start its badge. Two queues chain the runs:
 * ClosePage takes the next deferred box, and Finish takes the next pending batch once no box is
 * left.
 */
#include "shop/lootbox/lootbox_page.h"

#include <set>
#include <utility>

#include "analytics/catalogue/analytics_hit.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/render_component.h"
#include "toolbox/core/logs.h"
#include "engine/ui/theme.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/ui/transition_notifiers.h"
#include "frontend/widgets/overlay_messages.h"
#include "frontend/widgets/resources/resource_util.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/text_util.h"

namespace dravik {
namespace {

// The box's look, tier and contents; an unparsable box has no contents, an unknown look none.
struct ParsedBox {
  // Without a tier the page's tier label is blank.
  std::optional<int32_t> tier;
  // Points into the visuals database, not owned. Null makes the run deal its contents without a
  // crate.
  const LootboxVisualDefinition* visual = nullptr;
  std::vector<ResourceValue> contents;
};

// The box travels as JSON in the resource's value. Text that does not parse gives the same empty
// result as a box without look, tier or contents, so the caller needs no separate error path: the
// run simply has no cards to deal.
ParsedBox TryParseLootbox(const ResourceValue& resource) {
  ParsedBox parsed;
  auto box = json::Parse<DataLootbox>(resource.value, false);
  if (!box) return parsed;
  parsed.tier = box->tier;
  parsed.contents = box->contents;
  if (auto* db = DataManager::LootboxVisualsDatabase())
    parsed.visual = db->Find(box->visualizationId);
  return parsed;
}

}  // namespace

bool LootBoxPage::Show(const RewardWrapper& rewards, std::function<void()> onFinished, ItemSource source) {
  return RewardsPopup::Show(rewards, source, std::move(onFinished));
}

// The states run Idle, Drop, Wait, Open, CardIn, Card, then back to CardIn for each further card,
// and SummaryIn to Summary at the end. Without a box, Idle goes straight to CardIn.
std::shared_ptr<const AnimatorController> LootBoxPage::MakeController() {
  auto c = std::make_shared<AnimatorController>();
  c->Bool("LastItem").Bool("HasBox").Bool(IN_SKIPPABLE_TRANSITION).Bool(IN_FINISHED_TRANSITION).Bool("FirstItem").Trigger("Click").Trigger(
      "LevelUp");
  auto clip = [](std::string name, float length) { return std::make_shared<AnimationClip>(std::move(name), length); };
  // The crate falls from above the screen, bounces and settles.
  auto drop = clip("Drop", 0.8f);
  // The stage's layout places the crate and the card; their drop and bob move about those places.
  auto about = [](float base, std::initializer_list<Keyframe> keys) {
    // Adds the resting place to each key's value, so a key of 0 is at rest and 1500 is 1500 units
    // above it. The tangents stay as they are, because a constant shift does not change a slope.
    Curve curve;
    for (auto key : keys) curve.AddKey({key.time, base + key.value, key.inTangent, key.outTangent});
    return curve;
  };
  auto atBox = [&](std::initializer_list<Keyframe> keys) { return about(BOX_Y, keys); };
  auto atCard = [&](std::initializer_list<Keyframe> keys) { return about(CARD_Y, keys); };
  // Lands at 0.42 s, bounces to 70 and then to 18 above the resting place, and is still at 0.8 s,
  // where the clip ends. MakeBoxController times the model's turn to the same landing.
  drop->Track("Stage/Box", Channel::PositionY,
              atBox({{0, 1500}, {0.42f, 0}, {0.55f, 70}, {0.68f, 0}, {0.76f, 18}, {0.8f, 0}}));
  drop->Scale("Stage/Box", {0.9f, 1.15f, 1}, {1, 1, 1}, 0.3f, 0.5f);
  drop->Scale("Stage/Glow", {0, 0, 1}, {1, 1, 1}, 0.4f, 0.8f);
  drop->Active("Stage/Card", {{0, false}});
  drop->Active("Stage/Summary", {{0, false}});
  drop->Active("Stage/Box", {{0, true}});
  drop->Active("Stage/Badges", {{0, false}});
  // Waiting: the crate breathes and the rays turn.
  auto wait = clip("Wait", 1.6f);
  // Width and height move against each other, 1.04 wide with 0.97 high at 0.8 s, and both end on
  // their starting value so that the loop has no jump.
  wait->Track("Stage/Box", Channel::ScaleX, Curve({{0, 1}, {0.8f, 1.04f}, {1.6f, 1}}));
  wait->Track("Stage/Box", Channel::ScaleY, Curve({{0, 1}, {0.8f, 0.97f}, {1.6f, 1}}));
  wait->Track("Stage/Glow", Channel::RotationZ, Curve({{0, 0}, {1.6f, -30}}));
  // Still for 1.2 s, then a short shake that ends upright again before the loop restarts.
  wait->Track("Stage/Box", Channel::RotationZ, Curve({{0, 0}, {1.2f, 0}, {1.3f, 4}, {1.4f, -4}, {1.5f, 2}, {1.6f, 0}}));
  // Opening: the box squashes, its lid flies open and the box sinks away.
  auto open = clip("Open", 0.7f);
  open->Track("Stage/Box", Channel::ScaleY, Curve({{0, 1}, {0.12f, 0.82f}, {0.24f, 1.12f}, {0.4f, 1}}));
  // The box's lid swings open in 3D meanwhile (PoseBox).
  open->Track("Stage/Box", Channel::PositionY, atBox({{0, 0}, {0.4f, 0}, {0.7f, -700}}));
  // The box goes off at 0.69 s, just inside the 0.7 s clip, so it is already hidden when the exit
  // at the clip's end hands over to CardIn.
  open->Active("Stage/Box", {{0, true}, {0.69f, false}});
  open->Active("Stage/Badges", {{0, false}});
  open->Active("Top/RewardName", {{0, false}});
  // The glow flares as the lid goes and settles behind the cards.
  open->Track("Stage/Glow", Channel::ScaleX, Curve({{0, 1}, {0.15f, 1}, {0.45f, 1.8f}, {0.7f, 1.25f}}));
  open->Track("Stage/Glow", Channel::ScaleY, Curve({{0, 1}, {0.15f, 1}, {0.45f, 1.8f}, {0.7f, 1.25f}}));
  // A ring of sparks bursts out as the lid goes.
  open->AddEvent(0.2f, "ActivateParticleEffect");
  open->Scale("Stage/Burst", {0.3f, 0.3f, 1}, {1.7f, 1.7f, 1}, 0.2f, 0.6f);
  open->AddEvent(0.62f, "DeactivateParticleEffect");
  // A card flips up from small with an overshoot; its gain starts part-way.
  auto cardIn = clip("CardIn", 0.55f);
  cardIn->Track("Stage/Card", Channel::ScaleX, Curve({{0, 0}, {0.18f, 1.12f}, {0.3f, 1}}));
  cardIn->Track("Stage/Card", Channel::ScaleY, Curve({{0, 0.2f}, {0.18f, 1.12f}, {0.3f, 1}}));
  cardIn->Track("Stage/Card", Channel::PositionY, atCard({{0, -240}, {0.2f, 0}}));
  cardIn->Active("Stage/Card", {{0, true}});
  cardIn->Active("Stage/Badges", {{0, true}});
  cardIn->Active("Top/RewardName", {{0, true}});
  cardIn->Active("Stage/Summary", {{0, false}});
  cardIn->AddEvent(0.1f, std::string(LootboxAnimationEvents::BADGE_TURN_SOUND));
  // The gain starts at 0.3 s, when the card has settled at its full size. By then
  // InitializeNextCard must have set up the badge, since this event begins whatever badge the
  // current card has.
  cardIn->AddEvent(0.3f, std::string(LootboxAnimationEvents::BEGIN_RESOURCE_GAIN));
  auto cardIdle = clip("Card", 2.0f);
  // Starts and ends at the resting place, which is also where CardIn leaves the card.
  cardIdle->Track("Stage/Card", Channel::PositionY, atCard({{0, 0}, {1, 12}, {2, 0}}));
  auto summaryIn = clip("SummaryIn", 0.45f);
  // Hides both the card and the box, since the summary can be entered from any state and either
  // may be showing.
  summaryIn->Active("Stage/Card", {{0, false}});
  summaryIn->Active("Stage/Box", {{0, false}});
  summaryIn->Active("Stage/Summary", {{0, true}});
  summaryIn->Scale("Stage/Summary", {0.6f, 0.6f, 1}, {1, 1, 1}, 0, 0.3f);
  auto summaryIdle = clip("Summary", 1);

  // Marks the states a tap hurries through: Drop, Open, CardIn and SummaryIn. task_OpenBox reads
  // the mark as IN_SKIPPABLE_TRANSITION. Wait, Card and Summary stay unmarked, so a tap there acts
  // at once.
  auto skippable = NotifySkippableTransition;
  c->State("Idle");
  skippable(c->State("Drop", drop));
  c->State("Wait", wait).Loop();
  skippable(c->State("Open", open));
  skippable(c->State("CardIn", cardIn));
  c->State("Card", cardIdle).Loop();
  skippable(c->State("SummaryIn", summaryIn));
  NotifyFinishedTransition(c->State("Summary", summaryIdle).Loop());
  // "LastItem" with a click reaches the summary from wherever the page is.
  c->FromAny("SummaryIn").When("LastItem").When("Click");
  c->Transition("Idle", "Drop").When("HasBox");
  // Used by runs without a box, where HasBox stays false and the click comes from
  // task_InitializeContents itself.
  c->Transition("Idle", "CardIn").When("Click");
  c->Transition("Drop", "Wait").ExitTime(1);
  c->Transition("Wait", "Open").When("Click");
  c->Transition("Open", "CardIn").ExitTime(1);
  c->Transition("CardIn", "Card").ExitTime(1);
  c->Transition("Card", "CardIn").When("Click");
  c->Transition("SummaryIn", "Summary").ExitTime(1);
  return c;
}

// Drives the turn of the 3D model and its lid beside the page's own controller. Its drop and open
// clips last 0.8 s and 0.7 s like the page's, so changing a length here means changing it there
// too. An empty lid path gives a box that turns but has no moving lid.
std::shared_ptr<const AnimatorController> LootBoxPage::MakeBoxController(const std::string& lidPath) {
  auto c = std::make_shared<AnimatorController>();
  c->Bool("LastItem").Bool("FirstItem").Trigger("Click");
  auto clip = [](std::string name, float length) { return std::make_shared<AnimationClip>(std::move(name), length); };
  // Turned a little to show its side while it falls and waits; faces the player once open.
  constexpr float SIDE = -18;
  auto drop = clip("BoxDrop", 0.8f);
  // Turns from -43 to -18 degrees by 0.42 s, the moment the page's drop lands.
  drop->Track("", Channel::RotationY, Curve({{0, SIDE - 25}, {0.42f, SIDE}, {0.8f, SIDE}}));
  auto wait = clip("BoxWait", 3.9f);
  // Swings ten degrees to either side of the waiting angle: -18, -8, -18, -28 and back to -18.
  wait->Track("", Channel::RotationY, Curve({{0, SIDE}, {0.98f, SIDE + 10}, {1.96f, SIDE}, {2.94f, SIDE - 10}, {3.9f, SIDE}}));
  auto open = clip("BoxOpen", 0.7f);
  open->Track("", Channel::RotationY, Curve({{0, SIDE}, {0.23f, 0}, {0.7f, 0}}));
  auto opened = clip("BoxOpened", 1);
  opened->Track("", Channel::RotationY, Curve({{0, 0}, {1, 0}}));
  // The lid is keyed in all four clips, also where it stays still, so that each state sets its
  // angle itself instead of depending on the state before.
  if (!lidPath.empty()) {
    drop->Track(lidPath, Channel::RotationX, Curve({{0, 0}, {0.8f, 0}}));
    wait->Track(lidPath, Channel::RotationX, Curve({{0, 0}, {3.9f, 0}}));
    // The lid lifts as the page's burst goes off, eased in and out, and overshoots a little.
    open->Track(lidPath, Channel::RotationX,
                Curve({{0, 0}, {0.14f, 0}, {0.25f, -LID_OPEN_ANGLE * 0.5f}, {0.36f, -LID_OPEN_ANGLE - 8}, {0.46f, -LID_OPEN_ANGLE}}));
    opened->Track(lidPath, Channel::RotationX, Curve({{0, -LID_OPEN_ANGLE}, {1, -LID_OPEN_ANGLE}}));
  }
  c->State("Drop", drop);
  c->State("Wait", wait).Loop();
  c->State("Open", open);
  c->State("Opened", opened).Loop();
  c->Transition("Drop", "Wait").ExitTime(1);
  // The first click opens it, also one that cut the drop short; a skip to the summary leaves it open.
  for (const char* closed : {"Drop", "Wait"}) {
    c->Transition(closed, "Open").When("FirstItem").When("Click");
    c->Transition(closed, "Opened").When("LastItem");
  }
  // Nothing leads out of Opened, so the clicks that deal later cards leave the lid up until the
  // animator is rebound for the next run.
  c->Transition("Open", "Opened").ExitTime(1);
  return c;
}

// The CardIn clip's two named events arrive here, the sound at 0.1 s and the gain at 0.3 s. Other
// names, such as the particle ones of the Open clip, do nothing here.
void LootboxAnimationEvents::OnAnimationEvent(std::string_view name) {
  if (name == BEGIN_RESOURCE_GAIN) AnimEvent_BeginResourceGainAnimation();
  else if (name == BADGE_TURN_SOUND) AnimEvent_TriggerBadgeTurnSound();
}

void LootboxAnimationEvents::AnimEvent_BeginResourceGainAnimation() {
  if (lootBoxPage) lootBoxPage->OnAnimEvent_GainResource();
}

void LootboxAnimationEvents::AnimEvent_TriggerBadgeTurnSound() { LootBoxPage::TriggerBadgeSound(); }

// --- entries ---

void LootBoxPage::InitializeRewards(const RewardWrapper& wrapper, ItemSource source, std::function<void()> onFinished) {
  // A wrapper carries no title of its own, so the override is empty and a box's title comes from
  // its look.
  InitializeRewards(wrapper.rewards, wrapper.triggeredPerks, wrapper.triggeredOverflows, source, {},
                    std::move(onFinished));
}

// Splits the rewards into loose ones and boxes. The loose ones run first as cards without a crate,
// and the boxes wait in the deferred queue until ClosePage takes them one by one. Coins with boxes
// A and B thus give three runs, coins, A and B, and onFinished is called after the last.
void LootBoxPage::InitializeRewards(std::vector<ResourceValue> rewards,
                                    std::optional<std::vector<DataPerkActivation>> perks,
                                    std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                                    std::string titleOverride, std::function<void()> onFinished) {
  running = true;
  std::vector<ResourceValue> contents;
  for (auto& r : rewards) {
    if (ResourceUtil::IsHiddenType(r.ID())) continue;  // points, tickets and perks: no card
    // Each box takes its own copy of the perks, overflows and title, because it is played after
    // this call has returned.
    if (r.ID() == ResourceType::LootboxOpen)
      DeferredLootboxes().push_back({r, perks, overflows, source, titleOverride});
    else
      contents.push_back(r);
  }
  if (!contents.empty()) {
    // A set-up still waiting for pictures would otherwise go on writing to the same page and card
    // list.
    contentsRoutine.Stop();
    contentsRoutine = StartTask(task_InitializeContents(nullptr, std::nullopt, std::move(contents), perks, overflows,
                                                        {}, std::move(onFinished)));
    return;
  }
  if (DeferredLootboxes().empty()) {
    // Nothing to show. The page closes before Finish, because Finish may push it again for a
    // waiting batch and a later close would take that one down.
    PageManager::Require().ClosePage(*this);
    Finish(onFinished);
    return;
  }
  // The oldest box goes first. It is moved out before the pop, which destroys the queue's element.
  auto next = std::move(DeferredLootboxes().front());
  DeferredLootboxes().pop_front();
  InitializeLootbox(std::move(next), std::move(onFinished));
}

void LootBoxPage::InitializeLootbox(BoxData data, std::function<void()> onFinished) {
  InitializeLootbox(data.lootbox, std::move(data.perkActivations), std::move(data.overflowActivations), data.source,
                    std::move(data.titleOverride), std::move(onFinished));
}

// Plays one box with the look and tier parsed from it, and reports the opening. A box with an
// unknown look still runs, with its contents dealt as plain cards.
void LootBoxPage::InitializeLootbox(const ResourceValue& data, std::optional<std::vector<DataPerkActivation>> perks,
                                    std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                                    std::string titleOverride, std::function<void()> onFinished) {
  if (data.ID() != ResourceType::LootboxOpen) {
    running = false;
    PageManager::Require().ClosePage(*this);
    return;
  }
  running = true;
  analyticsSource = source;
  auto parsed = TryParseLootbox(data);
  contentsRoutine.Stop();
  contentsRoutine = StartTask(task_InitializeContents(parsed.visual, parsed.tier, parsed.contents, std::move(perks),
                                                      std::move(overflows), std::move(titleOverride),
                                                      std::move(onFinished)));
  // An unknown look sends an empty id rather than none.
  AnalyticsHit::LootBoxOpen(analyticsSource, parsed.visual ? parsed.visual->id : std::string(), data.value);
}

// Deals the list as it is given. Unlike InitializeRewards it neither filters hidden kinds nor sets
// boxes aside; a kind that task_CreateRewardCards has no case for gets no card.
void LootBoxPage::InitializeCards(std::vector<ResourceValue> data, std::optional<std::vector<DataPerkActivation>> perks,
                                  std::optional<std::vector<DataOverflowActivation>> overflows,
                                  std::function<void()> onFinished) {
  running = true;
  contentsRoutine.Stop();
  contentsRoutine = StartTask(task_InitializeContents(nullptr, std::nullopt, std::move(data), std::move(perks),
                                                      std::move(overflows), {}, std::move(onFinished)));
}

// Only stores the batch. Finish starts it after an earlier run has ended, in the order the batches
// were added.
void LootBoxPage::Enqueue(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>> perks,
                          std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source,
                          std::string titleOverride, std::function<void()> onFinished) {
  pendingBatches.push_back(
      {std::move(rewards), std::move(perks), std::move(overflows), source, std::move(titleOverride),
       std::move(onFinished)});
}

// Ends a run and starts at most one waiting batch, whose own Finish takes the one after it. The
// callback runs before the queue is looked at, so a batch it enqueues is picked up here, and
// `running` already reads false to it.
void LootBoxPage::Finish(const std::function<void()>& callback) {
  running = false;
  if (callback) callback();
  if (pendingBatches.empty() || !PageManager::HasInstance()) return;
  auto next = std::move(pendingBatches.front());
  pendingBatches.pop_front();
  // When the page cannot be pushed, the batch's callback is still called so that its owner is not
  // left waiting. Batches behind it stay queued.
  if (!PageManager::Require().Push(PageIds::Popup::LOOTBOX)) {
    if (next.onFinished) next.onFinished();
    return;
  }
  InitializeRewards(std::move(next.rewards), std::move(next.perks), std::move(next.overflows), next.source,
                    std::move(next.titleOverride), std::move(next.onFinished));
}

// --- the run ---

Task LootBoxPage::task_InitializeContents(const LootboxVisualDefinition* visual, std::optional<int32_t> tier,
                                          std::vector<ResourceValue> contents,
                                          std::optional<std::vector<DataPerkActivation>> perks,
                                          std::optional<std::vector<DataOverflowActivation>> overflows,
                                          std::string titleOverride, std::function<void()> onFinished) {
  // The same page object serves run after run, so everything down to the first co_await clears
  // what the last run left behind.
  StartSunRotation();
  showBox = visual != nullptr;
  SetBoxStageActive(showBox);
  currentContents = contents;
  SetContentActive(showBox);
  // A skip that was stopped half-way leaves the animators at SKIP_SPEED.
  SetAnimatorSpeed(1);
  SetAnimatorBool("LastItem", false);
  firstItem = true;
  closeCallback = std::move(onFinished);
  // Taps that come during the set-up wait for this flag in task_OpenBox, so none is served from a
  // half-built card list.
  initialized = false;
  closing = false;
  currentCardData.reset();
  openRoutine.Stop();
  if (lootUIAnimator) lootUIAnimator->Rebind();
  if (lootBoxAnimator) lootBoxAnimator->Rebind();
  // Lets Idle go on to Drop, so it comes after the Rebind. The last argument keeps it from the
  // box's animator, whose controller declares no HasBox.
  SetAnimatorBool("HasBox", showBox, false);
  HideAllBadges();
  // The tier is shown as a Roman numeral, 3 as III. Without one, the label is emptied of the last
  // run's text.
  if (tier)
    lootBoxTier->SetText(LocalizationHelper::Format("GENERAL_TIER_FORMAT", {TextUtil::NumberToRomanNumber(*tier)}));
  else
    lootBoxTier->SetText("");
  // The override wins over the look's own title. Either one is a localization key, and with
  // neither the title is blank.
  std::string title = !titleOverride.empty() ? titleOverride : visual ? visual->localizationTag : std::string();
  lootBoxTitle->SetText(title.empty() ? std::string() : LocalizationHelper::Find(title));
  rewardNameText->SetText("");
  // Counts the contents as given. Once cards are dealt, task_NextCard writes the number of cards
  // instead, which can be lower because some kinds have none.
  leftText->SetText(std::to_string(contents.size()));
  leftTextNoBox->SetText(std::to_string(contents.size()));
  SetBoxCanvas(showBox);
  ApplyBoxLook(visual);
  SetAnimatorBool("FirstItem", firstItem);
  leftBox->SetActive(showBox && contents.size() > 1);
  leftNoBox->SetActive(!showBox && contents.size() > 1);
  co_await task_CreateRewardCards(contents, perks, overflows);

  if (summary) summary->Owner().SetActive(false);
  // Filled now, while the list still holds every card: InitializeNextCard removes each one as it
  // deals it.
  if (ShowSummary()) summary->Populate(lootboxRewardCardData);
  currentCardData.reset();
  // Skipping is offered only when it leads somewhere, to queued boxes or to a summary.
  skipRoot->SetActive(!DeferredLootboxes().empty() || ShowSummary());
  initialized = true;
  if (showBox) {
    if (jingle) jingle->Play();
    UISounds::Play(AudioEnum::LootboxDrop);
    boxParticles->SetActive(true);
  } else {
    SetContentActive(true);
    boxParticles->SetActive(false);
    // There is no crate to tap, so the first card is dealt as if the player had tapped.
    OnClick_Continue();
  }
}

// Rebuilds the card list in the order of the rewards, waiting for one card's pictures before
// making the next. The arguments are taken by value so that they stay valid in the coroutine
// across those waits. With five rewards whose pictures never come, the whole wait is about five
// times ART_WAIT.
Task LootBoxPage::task_CreateRewardCards(std::vector<ResourceValue> rewards,
                                         std::optional<std::vector<DataPerkActivation>> perks,
                                         std::optional<std::vector<DataOverflowActivation>> overflows) {
  lootboxRewardCardData.clear();
  for (auto& reward : rewards) {
    auto* perk = RewardWrapper::GetMatchingPerk(reward.ID(), perks);
    auto* overflow = RewardWrapper::GetMatchingOverflow(reward, overflows);
    // On an overflow the card's kind follows what was won, not what was paid out: a blueprint
    // turned into soft currency still gets a blueprint card and the rank token badge.
    ResourceType shown = overflow ? overflow->originalResource.ID() : reward.ID();
    std::shared_ptr<LootboxCardData> made;
    // The cards keep this callback, so it holds a Ref that it checks instead of a bare `this`.
    auto levelUp = [self = Ref<LootBoxPage>(this)] {
      if (self) self->TriggerLevelUp();
    };
    using enum ResourceType;
    switch (shown) {
      case SoftCurrency:
      case HardCurrency:
      case StoreToken:
        made = std::make_shared<LootboxCardData>(reward, perk, overflow, currencyBadge.Get(), nullptr);
        break;
      case ImportPart:
        made = std::make_shared<ImportPartCardData>(reward, perk, overflow, importPartBadge.Get());
        break;
      case Blueprint:
        made = std::make_shared<BlueprintCardData>(reward, perk, overflow, rankTokenBadge.Get(), levelUp);
        break;
      case MentorToken:
        made = std::make_shared<MentorTokenCardData>(reward, perk, overflow, mentorBadge.Get(), levelUp);
        break;
      case Clothing:
      case PlayerIcon:
      case PlayerBadge: made = std::make_shared<ClothingCardData>(reward, gearBadge.Get()); break;
      case Customization: made = std::make_shared<CustomizationCardData>(reward, customizationBadge.Get()); break;
      default: break;
    }
    // Kinds without a case above leave `made` empty and are passed over, so the list may be
    // shorter than the rewards.
    if (made) lootboxRewardCardData.push_back(made);
    // Pictures stream in: each card waits for its own, no longer than ART_WAIT, so that one that
    // never comes (an unknown item) cannot hold the reveal up.
    if (!lootboxRewardCardData.empty()) {
      // A copy of the shared pointer, which keeps the card alive for the wait whatever happens to
      // the list.
      auto last = lootboxRewardCardData.back();
      const double deadline = Time::Now() + ART_WAIT;
      co_await Until([last, deadline] { return last->IsReady() || Time::Now() >= deadline; });
      if (!last->IsReady())
        Log::Warning(Logs::UI, "Loot box: the pictures of the {} card did not come within {} s; it shows without them",
                     reward.id, ART_WAIT);
    }
  }
}

void LootBoxPage::OnClick_Continue() {
  // Lifting the finger after a hold-to-skip also arrives as a tap. That one is dropped, or it
  // would act on the summary the hold has just asked for.
  if (swallowRelease) {
    swallowRelease = false;
    return;
  }
  // Taps during a running step are dropped, not queued, so quick tapping cannot run two steps at
  // once.
  if (openRoutine.IsRunning() || closing) return;
  SetAnimatorBool("FirstItem", firstItem);
  openRoutine = StartTask(task_OpenBox());
}

// Decides what one tap does, in this order: hurry the running animation, complete a running count,
// deal the next card, leave the summary, show the summary, or close when there is none.
Task LootBoxPage::task_OpenBox() {
  co_await Until([this] { return initialized; });
  if (AnimatorIsSkippable()) {
    SetAnimatorSpeed(SKIP_SPEED);
    // Plays on at speed until a resting state is reached. A tap during Open therefore runs through
    // CardIn as well and stops at Card.
    co_await Until([this] { return !AnimatorIsSkippable(); });
    SkipBadge();
    SetAnimatorSpeed(1);
    // No card yet means the tap cut the crate's drop short. The same tap then opens the box, so
    // the player need not tap twice.
    bool noCard = !currentCardData;
    // Lets go of the handle first: this coroutine is still running, and OnClick_Continue would
    // refuse the tap while the handle says so.
    openRoutine = {};
    if (noCard) OnClick_Continue();
    co_return;
  }
  if (SkipBadge()) {
  } else if (!lootboxRewardCardData.empty()) {
    UISounds::Play(AudioEnum::LootboxOpen);
    nextCardRoutine.Stop();
    nextCardRoutine = StartTask(task_NextCard());
    // Must be down before the click, since LastItem together with Click leads to the summary from
    // any state.
    SetAnimatorBool("LastItem", false);
    SetAnimatorTrigger("Click");
    // Cleared after the click. The animators still hold the true value written by
    // OnClick_Continue, and the next tap writes false, so just the first click of a run opens the
    // lid.
    firstItem = false;
    boxParticles->SetActive(false);
  } else if (AnimatorIsLastItem()) {
    ClosePage();
  } else {
    HideAllBadges();
    if (ShowSummary()) {
      SetAnimatorBool("LastItem", true);
      SetAnimatorTrigger("Click");
      summary->Owner().SetActive(true);
      rewardNameText->SetText("");
      // Nothing of this box is left to count or skip; queued boxes may still be skipped.
      leftBox->SetActive(false);
      leftNoBox->SetActive(false);
      skipRoot->SetActive(!DeferredLootboxes().empty());
    } else {
      ClosePage();
    }
  }
  // The handle now reads as ended; a close that started the next run may already hold a new one.
}

Task LootBoxPage::task_NextCard() {
  rewardNameText->SetText("");
  // Read before the card is taken off the list, so the count includes the card about to show:
  // three cards read 3, 2, 1.
  std::string left = std::to_string(lootboxRewardCardData.size());
  leftText->SetText(left);
  leftTextNoBox->SetText(left);
  co_await Seconds{0.01f};
  InitializeNextCard();
}

void LootBoxPage::InitializeNextCard() {
  if (lootboxRewardCardData.empty()) return;
  // Must come before the badge's Initialize below. Cards of one kind share a badge, and hiding it
  // afterwards would cancel the set-up just begun.
  HideAllBadges();
  // Holds its own share of the card, so the card and the reference `r` outlive the erase from the
  // list.
  currentCardData = lootboxRewardCardData.front();
  lootboxRewardCardData.erase(lootboxRewardCardData.begin());
  auto& r = currentCardData->CardResource();
  rewardNameText->SetText(LocalizationHelper::Find(r.typeTag));
  card->Init(currentCardData);
  // Without a crate the background leans a tenth of the way to the reward's colour: a channel at
  // 0.2 with a reward at 0.8 becomes 0.26.
  if (!showBox) bgImage->SetColor(Lerp(theme::palette::BACKGROUND, r.color, 0.1f));
  if (auto* badge = currentCardData->ResourceBadge()) badge->Initialize(*currentCardData);
}

// Returns true when the tap was spent on completing a count. Gear and customization badges report
// finished at all times, so with them the tap moves on to the next card.
bool LootBoxPage::SkipBadge() {
  if (!currentCardData) return false;
  auto* badge = currentCardData->ResourceBadge();
  if (!badge || badge->IsFinished()) return false;
  badge->Skip();
  return true;
}

// Called by the CardIn clip's event. The badge may still be fetching the player's state; a
// counting badge then starts once its set-up is done.
void LootBoxPage::OnAnimEvent_GainResource() {
  if (!currentCardData) return;
  if (auto* badge = currentCardData->ResourceBadge()) badge->BeginAnimation();
  UISounds::Play(currentCardData->CardResource().type == ResourceType::SoftCurrency ? AudioEnum::LootboxMoney
                                                                                  : AudioEnum::LootboxGeneric);
}

void LootBoxPage::TriggerBadgeSound() { UISounds::Play(AudioEnum::LootboxReveal); }

// Reached through the callback given to blueprint and mentor token cards. The trigger goes to the
// page's animator alone, as the box's controller does not declare it.
void LootBoxPage::TriggerLevelUp() {
  if (lootUIAnimator) lootUIAnimator->SetTrigger("LevelUp");
}

// With no animator nothing counts as skippable, so a tap acts directly instead of waiting for a
// state that cannot change.
bool LootBoxPage::AnimatorIsSkippable() const {
  return lootUIAnimator && lootUIAnimator->GetBool(IN_SKIPPABLE_TRANSITION);
}
bool LootBoxPage::AnimatorIsLastItem() const { return lootUIAnimator && lootUIAnimator->GetBool("LastItem"); }

std::string LootBoxPage::LeftText() const { return leftText ? leftText->GetText() : ""; }
std::string LootBoxPage::CurrentAnimatorState() const {
  return lootUIAnimator ? lootUIAnimator->CurrentStateName() : "";
}

// HideAllBadges relies on this list. A badge left out of it would stay on screen beside the next
// card's.
std::vector<Ref<LootboxBadge>> LootBoxPage::AllBadges() const {
  return {currencyBadge, rankTokenBadge, mentorBadge, importPartBadge, gearBadge, customizationBadge};
}

void LootBoxPage::HideAllBadges() {
  for (auto& b : AllBadges())
    if (b) b->Hide();
}

// The box's animator exists only once its model has loaded. Values set before that do not reach
// it, and CatchUpBoxAnimator copies them over later.
void LootBoxPage::SetAnimatorBool(std::string_view name, bool value, bool toBox) {
  if (lootUIAnimator) lootUIAnimator->SetBool(name, value);
  if (toBox && lootBoxAnimator) lootBoxAnimator->SetBool(name, value);
}
void LootBoxPage::SetAnimatorTrigger(std::string_view name) {
  if (lootUIAnimator) lootUIAnimator->SetTrigger(name);
  if (lootBoxAnimator) lootBoxAnimator->SetTrigger(name);
}
void LootBoxPage::SetAnimatorSpeed(float speed) {
  if (lootUIAnimator) lootUIAnimator->SetSpeed(speed);
  if (lootBoxAnimator) lootBoxAnimator->SetSpeed(speed);
}

std::string LootBoxPage::BoxAnimatorState() const {
  return lootBoxAnimator ? lootBoxAnimator->CurrentStateName() : "";
}

// Brings a model that loaded late into step with the page. While the page is in Idle or Drop, the
// box plays its own drop. In Wait it joins the waiting swing, and in any later state it appears
// already open, so that no shut box turns up after the opening.
void LootBoxPage::CatchUpBoxAnimator() {
  if (!lootBoxAnimator || !lootUIAnimator) return;
  for (const char* name : {"LastItem", "FirstItem"}) lootBoxAnimator->SetBool(name, lootUIAnimator->GetBool(name));
  lootBoxAnimator->SetSpeed(lootUIAnimator->Speed());
  std::string state = CurrentAnimatorState();
  if (state == "Wait") lootBoxAnimator->Play("Wait");
  else if (state != "Idle" && state != "Drop") lootBoxAnimator->Play("Opened");
}

// --- skipping and closing ---

// --- the 3D box ---

void LootBoxPage::SetBoxStageActive(bool on) {
  if (boxStage && boxStage->ActiveSelf() != on) boxStage->SetActive(on);
}

// Puts the look's model and then its texture on the turntable. Each address is remembered once its
// part is in place, so asking for the same look again loads nothing, while a load that was cut
// short or failed is tried again.
Task LootBoxPage::task_LoadBox(std::string modelAddress, std::string textureAddress) {
  if (modelAddress != loadedBoxModel || !boxModel) {
    // The instance goes before the asset it was made from is released, and the lid and animator
    // references go with it.
    if (boxModel) Object::Destroy(boxModel);
    boxModel = {};
    boxLid = {};
    lootBoxAnimator = {};
    boxModelAsset.Release();
    loadedBoxModel.clear();
    if (modelAddress.empty()) co_return;
    boxModelAsset = AddressablesManager::LoadAsset<Model>(modelAddress, AssetLoadMode::Scene);
    co_await boxModelAsset.Yield();
    auto model = boxModelAsset.GetAsset();
    if (!model || !boxTurntable) {
      Log::Warning(Logs::UI, "the loot box model {} is missing", modelAddress);
      co_return;
    }
    boxModel = Instantiate(*model, boxTurntable);
    boxModel->SetLocalPose(Vec3(0), Quat(IDENTITY));
    int layer = Layers::NameToLayer(BOX_LAYER);
    // A layer name that is not known gives a negative index, and the model then keeps the layers
    // it came with.
    if (layer >= 0) boxModel->SetLayerRecursively(layer);
    boxLid = boxModel->FindDeep("Lid", true);
    // Collects the names from the lid up to the model, leaving out the model itself because the
    // tracks start there. A lid under Body gives Lid, Body, which the loop below reverses into
    // "Body/Lid". Without a lid the path stays empty.
    std::vector<std::string> lidParts;
    for (auto at = boxLid; at && at != boxModel; at = at->Parent()) lidParts.push_back(at->Name());
    std::string lidPath;
    for (auto part = lidParts.rbegin(); part != lidParts.rend(); ++part) {
      if (!lidPath.empty()) lidPath += '/';
      lidPath += *part;
    }
    lootBoxAnimator = boxModel->Add<Animator>(MakeBoxController(lidPath));
    // The page's animation has gone on while the model loaded.
    CatchUpBoxAnimator();
    loadedBoxModel = modelAddress;
    // The fresh instance does not carry the look's texture yet, so it must be applied even if the
    // address is the same as before.
    loadedBoxTexture.clear();
  }
  if (!boxModel || textureAddress == loadedBoxTexture) co_return;
  boxTextureAsset.Release();
  // Stays null for an empty address, which takes the previous look's texture off the material.
  std::shared_ptr<const Texture> texture;
  if (!textureAddress.empty()) {
    boxTextureAsset = AddressablesManager::LoadAsset<Texture>(textureAddress, AssetLoadMode::Scene);
    co_await boxTextureAsset.Yield();
    texture = boxTextureAsset.GetAsset();
    // The model may have been destroyed while the texture loaded.
    if (!boxModel) co_return;
  }
  // The look's texture goes on the box's wood; its metal keeps its own colour.
  for (auto& renderer : boxModel->GetAllInChildren<MeshRenderer>(true))
    for (auto& material : renderer->Materials())
      if (material && material->Name() == BOX_TEXTURED_MATERIAL)
        material->SetTexture("mainTex", std::const_pointer_cast<Texture>(texture));
  loadedBoxTexture = textureAddress;
}

void LootBoxPage::Update() {
  // Turns the scene's sun one degree about each of two axes per frame, not per second.
  // StopSunRotation puts the stored rotation back.
  if (rotatingSun)
    if (auto sun = RenderSettings::Sun())
      sun->Owner().SetRotation(sun->Owner().Rotation() * (AngleAxis(1.0f, Vec3(0, 1, 0)) * AngleAxis(1.0f, Vec3(1, 0, 0))));
  bool held = Input::Exists() && Input::Get().PointerHeld();
  // A release that made no tap (the finger slid off the page) must not swallow the next real one.
  if (swallowRelease && !held) {
    // The first frame without a touch only raises the counter from 0 to 1, which gives the tap
    // time to arrive. The second such frame clears the flag.
    if (releasedFrames++ > 0) swallowRelease = false;
  } else {
    releasedFrames = 0;
  }
  // Holding counts only while the skip mark is on show, so a press that began earlier starts from
  // zero when it appears.
  if (!IsContentActive() || !skipRoot || !skipRoot->ActiveSelf()) {
    pressTimer = 0;
    return;
  }
  // Lifting the finger starts the hold over. The ring shows the share of the delay held so far,
  // half full at half of SKIP_ALL_DELAY.
  pressTimer = held ? pressTimer + Time::Delta() : 0;
  if (skipImage) skipImage->SetFillAmount(std::clamp(pressTimer / SKIP_ALL_DELAY, 0.0f, 1.0f));
  if (pressTimer >= SKIP_ALL_DELAY) {
    pressTimer = 0;
    swallowRelease = true;
    SkipRemaining();
  }
}

// Gathers what this run and the queued boxes hold into one summary, behind a fade. Cards already
// dealt are included, because the list starts from the run's full contents.
void LootBoxPage::SkipRemaining() {
  // Read before the queue is cleared below. It tells whether the title and tier on the page still
  // fit the summary, which they do not when several boxes are merged.
  bool singleBox = showBox && DeferredLootboxes().empty();
  skipRoot->SetActive(false);
  std::vector<std::string> perkIds;
  // Keeps each perk id once, so a perk that applies to several rewards or boxes is announced a
  // single time.
  auto addPerk = [&](const std::string& id) {
    if (!id.empty() && std::find(perkIds.begin(), perkIds.end(), id) == perkIds.end()) perkIds.push_back(id);
  };
  // Covers just the cards still in the list, that is, those not yet dealt.
  for (auto& c : lootboxRewardCardData) addPerk(c->PerkId());
  std::vector<ResourceValue> all = currentContents;
  for (auto& box : DeferredLootboxes()) {
    if (box.perkActivations)
      for (auto& p : *box.perkActivations) addPerk(p.perkId);
    // A queued box that does not parse adds nothing to the list.
    auto parsed = TryParseLootbox(box.lootbox);
    all.insert(all.end(), parsed.contents.begin(), parsed.contents.end());
  }
  DeferredLootboxes().clear();
  if (auto overlay = OverlayMessages::Instance())
    for (auto& id : perkIds) overlay->DisplayPerkActivation(id);
  // Stopped so that a tap still in progress cannot deal another card under the fade.
  openRoutine.Stop();
  nextCardRoutine.Stop();
  HideAllBadges();
  FadeArgs args(0.25f);
  args.DebugDescription = "LootboxSkip";
  auto self = Ref<LootBoxPage>(this);
  // The inner lambda captures nothing and takes its data as parameters. A coroutine copies its
  // parameters into its own frame but not a lambda's captures, which would be gone if this closure
  // were destroyed while the task waits.
  args.OnBlackAction = [self, all, singleBox]() -> Task {
    return [](Ref<LootBoxPage> page, std::vector<ResourceValue> list, bool single) -> Task {
      if (!page) co_return;
      // No perks or overflows are passed, so each tile shows the reward as it was paid out.
      co_await page->task_CreateRewardCards(list, std::nullopt, std::nullopt);
      // Checked again, since the page may have gone while the pictures were awaited.
      if (!page) co_return;
      page->currentContents = list;
      page->summary->Populate(page->lootboxRewardCardData);
      page->summary->Owner().SetActive(true);
      page->leftBox->SetActive(false);
      page->leftNoBox->SetActive(false);
      page->rewardNameText->SetText("");
      page->currentCardData.reset();
      if (!single) {
        page->showBox = true;  // the summary closes the run as a box's would
        page->SetBoxCanvas(false);
        page->lootBoxTier->SetText("");
        page->lootBoxTitle->SetText("");
      }
      // The tiles are already made. With the list empty and LastItem set, the next tap reaches the
      // closing branch of task_OpenBox instead of dealing these cards.
      page->lootboxRewardCardData.clear();
      page->SetAnimatorBool("LastItem", true);
      page->SetAnimatorTrigger("Click");
    }(self, all, singleBox);
  };
  if (!FullScreenFader::TransitionWithAction(TransitionPriority::Low, {}, args)) {
    // Without a fader the summary comes at once.
    auto task = args.OnBlackAction();
    StartTask(std::move(task));
  }
}

// Closes the page under a fade, then plays the next deferred box or ends the run. The callback
// travels from box to box and is called after the last one, or when the page cannot be pushed
// again.
void LootBoxPage::ClosePage() {
  FadeArgs args(0.25f);
  args.DebugDescription = "LootboxClose";
  auto close = [self = Ref<LootBoxPage>(this)] {
    if (!self) return;
    self->StopSunRotation();
    if (self->jingle) self->jingle->Stop();
    self->SetBoxStageActive(false);
    // Keeps taps out until task_InitializeContents clears it for the next run.
    self->closing = true;
    PageManager::Require().ClosePage(*self);
    self->SetContentActive(false);
    // Taken out of the member first, because the callback or the next run may set a new one.
    auto callback = std::move(self->closeCallback);
    self->closeCallback = {};
    if (DeferredLootboxes().empty()) {
      self->Finish(callback);
      return;
    }
    auto next = std::move(DeferredLootboxes().front());
    DeferredLootboxes().pop_front();
    if (!PageManager::Require().Push(PageIds::Popup::LOOTBOX)) {
      self->Finish(callback);
      return;
    }
    self->InitializeLootbox(std::move(next), std::move(callback));
  };
  if (FullScreenFader::HasInstance()) {
    // A refused fade leaves the page as it is; the next tap tries again.
    FullScreenFader::TransitionWithAction(TransitionPriority::Medium, close, args);
  } else {
    close();
  }
}

void LootBoxPage::StartSunRotation() {
  // The rotation is stored only when the sun is not yet turning. A run that starts during another
  // would otherwise keep an already turned sun as the one to restore.
  if (!rotatingSun)
    if (auto sun = RenderSettings::Sun()) storedSun = sun->Owner().Rotation();
  rotatingSun = true;
}

void LootBoxPage::StopSunRotation() {
  rotatingSun = false;
  if (storedSun)
    if (auto sun = RenderSettings::Sun()) sun->Owner().SetRotation(*storedSun);
  // Makes a second call harmless: closing stops the turning, and OnHide calls this again.
  storedSun.reset();
}

void LootBoxPage::OnShow(const std::string& extraParam) { Page::OnShow(extraParam); }

void LootBoxPage::OnHide() {
  Page::OnHide();
  // Popped by other means (a reload, the stack cleared): the turned sun goes back.
  StopSunRotation();
}

}  // namespace dravik
