/*
 * Turns lootbox rewards into what the player sees: a visual record per reward, the card that
 * reveals it, the badge that counts the gain up, and the closing summary. A badge's Initialize
 * cancels earlier work and starts a setup task, which fetches the identity, works out the start
 * and end values and then calls FinishSetup. BeginAnimation and Skip may arrive while that task
 * still runs, so they are remembered and replayed by FinishSetup. Once running, Update moves the
 * shown value from start to end. The gear and customization badges have no count and are filled
 * directly.
 */
#include "shop/lootbox/lootbox_cards.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/common/customization.h"
#include "data/enums/enum_text.h"
#include "engine/ui/theme.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "frontend/widgets/overlay_messages.h"
#include "frontend/widgets/resources/resource_util.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/colors.h"

namespace dravik {
namespace {

// Null until the login manager exists and its static data is initialized; the setup tasks that
// need it wait for a non-null result before reading.
const StaticDataBlob* Data() {
  if (!LoginManager::HasInstance()) return nullptr;
  auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data.Blob() : nullptr;
}

std::string Upper(std::string_view wire) { return std::string(wire); }

// The card and the badges are set up while the page's animation still keeps them hidden (inactive), so
// their tasks start under their own handle rather than as tasks of an active object; hiding them
// later still stops the tasks.
TaskHandle StartHidden(const Component* owner, Task task) {
  return StartTask(std::move(task), WeakHandle::Of(owner));
}

}  // namespace

// --- how a reward looks ---

LootboxRewardVisual LootboxRewardVisual::Get(const ResourceValue& resource) {
  LootboxRewardVisual v;
  v.resource = resource;
  v.type = resource.ID();
  v.typeTag = "RESOURCE_" + Upper(resource.id);
  auto hoover = HooverVisual::Of(v.type);
  // Icon, colour and amount start from the general look of the type; the switch below replaces
  // them only for the kinds that need something else.
  v.icon = hoover.icon;
  v.color = hoover.color;
  v.amount = resource.ValueAsInteger();
  v.art = ResourceVisual::Get(resource);
  using enum ResourceType;
  switch (v.type) {
    case Blueprint:
    case MentorToken:
      // The value of these two kinds is an id with a count. If it does not parse, itemId and
      // itemTag stay empty, the amount remains the plain integer reading, and Fill names the card
      // by typeTag instead.
      if (auto item = json::Parse<IdValue<int32_t>>(resource.value, false)) {
        v.itemId = item->id;
        v.amount = item->value;
        // The id goes on opposite sides: a blueprint with id X looks up CAR_NAME_X, a mentor token
        // with id X looks up X_NAME.
        v.itemTag = v.type == Blueprint ? "CAR_NAME_" + item->id : item->id + "_NAME";
      }
      if (v.type == MentorToken) {
        v.icon = theme::IconText(theme::Icon::Trophy);
        v.color = Colors::RandomResourceColor("MentorToken");
      }
      break;
    case ImportPart:
      v.icon = theme::IconText(theme::Icon::Settings);
      v.color = Color::Rgb(0xad48fa);
      // A part reward counts as at least one, even when partsCount is 0 or negative.
      if (auto part = json::Parse<DataImportPart>(resource.value, false)) v.amount = std::max(1, part->partsCount);
      break;
    case Clothing:
    case PlayerIcon:
    case PlayerBadge:
      v.icon = theme::IconText(theme::Icon::Star);
      v.color = Color::Rgb(0xffe27a);
      // These rewards are single items, so the amount is fixed at 1 and AmountText leaves it off
      // the card.
      v.amount = 1;
      break;
    case Customization:
      v.icon = theme::IconText(theme::Icon::Car);
      v.color = Color::Rgb(0xff7a1a);
      v.amount = 1;
      break;
    case StoreToken: v.icon = theme::IconText(theme::Icon::Bolt); break;
    default: break;
  }
  return v;
}

OptionalSprite LootboxRewardVisual::ArtSprite() const {
  if (!art) return std::nullopt;
  // The current sprite is preferred and the small one stands in for it; the result can still be
  // empty, and Fill then shows the glyph.
  if (auto sprite = art->CurrentSprite()) return sprite;
  return art->SmallSprite();
}

std::string LootboxRewardVisual::AmountText() const {
  switch (type) {
    case ResourceType::Clothing:
    case ResourceType::Customization:
    case ResourceType::PlayerIcon:
    case ResourceType::PlayerBadge: return "";
    default: return "+" + std::to_string(amount);
  }
}

// --- card records ---

LootboxCardData::LootboxCardData(const ResourceValue& reward, const DataPerkActivation* perk,
                                 const DataOverflowActivation* overflow, ILootboxResourceBadge* badge,
                                 std::function<void()> levelUp)
    : resourceBadge(badge), levelUpCallback(std::move(levelUp)) {
  // With an overflow both visuals come from the overflow record, and reward is not read for them.
  if (overflow) {
    originalResource = LootboxRewardVisual::Get(overflow->originalResource);
    overflowResource = LootboxRewardVisual::Get(overflow->overflowResource);
  } else {
    originalResource = LootboxRewardVisual::Get(reward);
  }
  if (perk) perkId = perk->perkId;
}

ImportPartCardData::ImportPartCardData(const ResourceValue& reward, const DataPerkActivation* perk,
                                       const DataOverflowActivation* overflow, ILootboxResourceBadge* badge)
    : LootboxCardData(reward, perk, overflow, badge, {}) {
  // Stays empty when the value does not parse; the import part badge then abandons its setup.
  importPart = json::Parse<DataImportPart>(CardResource().resource.value, false);
}

CustomizationCardData::CustomizationCardData(const ResourceValue& reward, ILootboxResourceBadge* badge)
    : LootboxCardData(reward, nullptr, nullptr, badge, {}) {
  ResourceUtil::TryParseCustomization(reward, dataCustomization);
  ResourceDisplay shown;
  // The callbacks capture the shared load state and not this, so a sprite that arrives after the
  // card record is gone still has somewhere to go.
  auto into = loads;
  ResourceUtil::FetchCustomization(
      reward, shown,
      ResourceSpriteCallback([into](OptionalSprite sprite) {
        into->customizationSprite = std::move(sprite);
        // Counts answers, not pictures: an empty sprite raises it too, so one answer from each
        // callback makes 2.
        ++into->loadCount;
      }),
      ResourceSpriteCallback([into](OptionalSprite sprite) {
        into->carSprite = std::move(sprite);
        ++into->loadCount;
      }));
  customizationTag = shown.extraTag;
  color = shown.color;
}

// --- badges ---

void LootboxBadge::SetVisible(bool on) {
  // Visibility is only the group's alpha; the object's active state is left alone. Without a
  // canvas group the badge counts as hidden, and BeginAnimation will not start it.
  if (canvasGroup) canvasGroup->alpha = on ? 1.0f : 0.0f;
}

bool LootboxBadge::Visible() const { return canvasGroup && canvasGroup->alpha > 0.5f; }

void LootboxBadge::CancelSetup() {
  // Clears the remembered begin and skip along with the task, so a request made for the previous
  // card cannot act on the next one.
  setup.Stop();
  settingUp = false;
  pendingBegin = false;
  pendingSkip = false;
}

void LootboxBadge::Hide() {
  CancelSetup();
  SetVisible(false);
}

// Hands the identity back through the shared optional, since a task returns no value here. On an
// error the optional is left untouched, which the callers read as a failed fetch.
Task LootboxBadge::task_FetchIdentity(std::shared_ptr<std::optional<PlayerIdentity>> into) {
  ServerQuery<PlayerIdentity> query([](Callback<const PlayerIdentity&> ok, Callback<int, std::string> fail) {
    ServerAPI::API_GetIdentity(std::move(ok), std::move(fail));
  });
  co_await Until([query] { return query.IsDone(); });
  if (!query.IsError()) *into = query.Data();
}

int64_t LootboxCountingBadge::Interpolate(int64_t from, int64_t to, float t) {
  // Computed in double so that large amounts keep their precision. From 10 to 20, t = 0.25 gives
  // 12.5 and shows 12, while t = 0.75 gives 17.5 and shows 18.
  double value = static_cast<double>(from) + static_cast<double>(to - from) * std::clamp(t, 0.0f, 1.0f);
  return static_cast<int64_t>(std::nearbyint(value));  // the default rounding sends halves to even
}

void LootboxCountingBadge::Show(int64_t value) {
  if (amountLabel) amountLabel->SetText(std::to_string(value));
}

std::string LootboxCountingBadge::ShownAmount() const { return amountLabel ? amountLabel->GetText() : ""; }

void LootboxCountingBadge::BeginAnimation() {
  if (settingUp) {
    // The values are not known yet, so the request is only noted; FinishSetup starts the count
    // from it.
    pendingBegin = true;
    return;
  }
  if (!Visible()) return;  // a failed fetch: nothing to count
  running = true;
}

void LootboxCountingBadge::Skip() {
  // The gain has fired but the player's numbers are not in yet: it completes once they are.
  if (settingUp && pendingBegin) {
    pendingSkip = true;
    return;
  }
  // A skip before the count was asked for ends here and is not remembered.
  if (!running) return;
  running = false;
  timer = DURATION;
  Show(endValue);
}

void LootboxCountingBadge::Update() {
  if (!running || !CanAdvance()) return;
  // Checked before drawing, so the count closes on exactly endValue however far the last frame
  // overshot.
  if (timer > DURATION) {
    Show(endValue);
    running = false;
    return;
  }
  Show(Interpolate(startValue, endValue, timer / DURATION));
  // Advanced after drawing, so the first frame of a count shows startValue.
  timer += Time::Delta();
}

void LootboxCurrencyGainBadge::Initialize(const LootboxCardData& card) {
  // Must come before settingUp is set, because CancelSetup clears that flag. The same order holds
  // in the other counting badges.
  CancelSetup();
  running = false;
  settingUp = true;
  // The task takes its own copy of the visual, so it does not depend on the card while it waits.
  setup = StartHidden(this, task_Setup(card.CardResource()));
}

Task LootboxCurrencyGainBadge::task_Setup(LootboxRewardVisual r) {
  auto identity = std::make_shared<std::optional<PlayerIdentity>>();
  co_await task_FetchIdentity(identity);
  auto& fetched = *identity;
  if (!fetched) {
    AbandonSetup();
    co_return;
  }
  // The fetched total is the end of the count and the start is worked back from it. Holding 250
  // after a gain of 100 counts from 150 to 250; holding 40 after the same gain counts from 0 to
  // 40.
  endValue = fetched->GetResourceCount(r.type);
  co_await Seconds{SHOW_DELAY};
  // Nothing below suspends, so the badge becomes visible and receives its new texts in one step,
  // without a frame of the previous card's numbers.
  SetVisible(true);
  startValue = std::max<int64_t>(0, endValue - r.amount);
  if (header) {
    header->SetText(LocalizationHelper::Find(r.typeTag));
    header->SetColor(r.color);
  }
  if (amountLabel) amountLabel->SetColor(r.color);
  LootboxCard::ShowSmallPicture(r, r.TypeSprite(), resourcePicture, resourceImage, true);
  FinishSetup();
}

void LootboxImportPartGainBadge::Initialize(const LootboxCardData& card) {
  CancelSetup();
  running = false;
  settingUp = true;
  // A card of another kind gives no part, and the task then abandons the setup.
  auto* part = dynamic_cast<const ImportPartCardData*>(&card);
  setup = StartHidden(this, task_Setup(card.CardResource(), part ? part->importPart : std::nullopt));
}

Task LootboxImportPartGainBadge::task_Setup(LootboxRewardVisual r, std::optional<DataImportPart> part) {
  auto identity = std::make_shared<std::optional<PlayerIdentity>>();
  co_await task_FetchIdentity(identity);
  auto& fetched = *identity;
  if (!fetched || !part) {
    AbandonSetup();
    co_return;
  }
  // Counts only the parts that share this part's rarity, tier and stat, not the whole stock of
  // parts.
  endValue = fetched->GetAvailableImportPartsCount(part->GetRarity(), part->GetTier(), part->GetStatId());
  co_await Seconds{SHOW_DELAY};
  SetVisible(true);
  startValue = std::max<int64_t>(0, endValue - r.amount);
  if (header) header->SetText(LocalizationHelper::Find(r.typeTag));
  LootboxCard::ShowSmallPicture(r, r.SmallSprite(), resourcePicture, resourceImage, false);
  if (tierLabel) {
    tierLabel->SetText(part->tier);
    tierLabel->SetColor(Colors::ImportPartColor(RarityName(part->GetRarity())));
  }
  if (rarityLabel)
    rarityLabel->SetText(LocalizationHelper::Find(LocalizationHelper::FindRarityTag(RarityName(part->GetRarity()))));
  FinishSetup();
}

void LootboxCountingBadge::FinishSetup() {
  // Puts the start value on screen even when no begin has been asked for, so the badge can stand
  // still at it until BeginAnimation.
  Show(startValue);
  timer = 0;
  running = pendingBegin;
  // The skip is copied out and the flags are cleared before Skip is called; with settingUp and
  // pendingBegin still set, Skip would only note the request again. After a begin and a skip
  // during the fetch, running is true here and Skip goes straight to endValue.
  bool skip = pendingSkip;
  settingUp = pendingBegin = pendingSkip = false;
  if (skip) Skip();
}

void LootboxProgressBadge::FinishSetup(std::function<void()> onLevelUp) {
  levelUpCallback = std::move(onLevelUp);
  // Set before the base call, which shows startValue. A count that begins at or above the
  // threshold is thus already marked and raises no level-up: with 50 needed, 40 to 55 raises it on
  // the way, 50 to 60 does not.
  levelUp = nextLevelValue && startValue >= *nextLevelValue;
  LootboxCountingBadge::FinishSetup();
}

void LootboxProgressBadge::Show(int64_t value) {
  if (nextLevelValue) {
    if (amountLabel)
      amountLabel->SetText(LocalizationHelper::Format("GENERAL_PROGRESS_FORMAT",
                                                      {std::to_string(value), std::to_string(*nextLevelValue)}));
    if (value >= *nextLevelValue && !levelUp) {
      // Marked before the callback runs, so each card raises the level-up at most once, even if
      // the callback leads back here.
      levelUp = true;
      if (levelUpCallback) levelUpCallback();
      SetLevelupText(unlocked);
    }
  } else if (amountLabel) {
    // No next threshold means the top is reached, so the maxed text replaces the progress numbers.
    amountLabel->SetText(LocalizationHelper::Find("MENU_UPGRADE_MAXED"));
  }
  // A missing or zero threshold fills the bar and avoids the division. Otherwise 30 of 120 fills
  // 0.25, and 150 of 120 is held at 1.
  float fill = nextLevelValue && *nextLevelValue > 0
                   ? std::clamp(static_cast<float>(value) / static_cast<float>(*nextLevelValue), 0.0f, 1.0f)
                   : 1.0f;
  if (slider) slider->SetFillAmount(fill);
}

// Wipes what the last card left, including its threshold and callback, so nothing can be compared
// with or reported to the earlier card. settingUp is set last because CancelSetup clears it.
void LootboxProgressBadge::ResetForCard() {
  CancelSetup();
  running = false;
  levelUp = false;
  timer = 0;
  nextLevelValue.reset();
  levelUpCallback = {};
  settingUp = true;
}

void LootboxCarRankTokenGainBadge::Initialize(const LootboxCardData& card) {
  ResetForCard();
  // Both texts stay hidden until Show crosses the threshold and SetLevelupText picks one.
  if (levelupText) levelupText->SetActive(false);
  if (unlockText) unlockText->SetActive(false);
  auto* blueprint = dynamic_cast<const BlueprintCardData*>(&card);
  setup = StartHidden(this, task_Setup(blueprint ? blueprint->CarId() : std::string(), card.CardResource().amount,
                               card.LevelUpCallback(), card.CardResource()));
}

Task LootboxCarRankTokenGainBadge::task_Setup(std::string carId, int64_t amount, std::function<void()> callback,
                                              LootboxRewardVisual r) {
  auto identity = std::make_shared<std::optional<PlayerIdentity>>();
  co_await task_FetchIdentity(identity);
  // The static data is looked up only after this wait, since the config pointer below is taken
  // from it.
  co_await Until([] { return Data() != nullptr; });
  auto* config = Data()->GetDataWithID<DataCarConfig>(carId);
  auto& fetched = *identity;
  if (!fetched || !config) {
    AbandonSetup();
    co_return;
  }
  auto& player = *fetched;
  auto* state = player.FindCarState(carId);
  // No car state counts as rank 0, the same as a car not yet unlocked; unlocked below then selects
  // the unlock text instead of the level-up text.
  int32_t rank = state ? state->rank : 0;
  // The count ends on what the player holds; a gain that did not all arrive (an overflow) starts at 0.
  int64_t held = std::max<int64_t>(0, player.GetCarBlueprints(carId));
  int64_t start = std::max<int64_t>(0, held - amount);
  int32_t next = config->GetBlueprintsForNextRank(rank);
  // A negative requirement stands for no further rank and becomes an empty threshold. With 35
  // held, a gain of 10 and 30 needed, the count runs from 25 to 35 and levels up at 30.
  nextLevelValue = next < 0 ? std::nullopt : std::optional<int32_t>(next);
  endValue = held;
  // Judged by the final value, so the arrow is already there when the badge appears, before the
  // count reaches the threshold.
  if (upgradeArrow) upgradeArrow->SetActive(nextLevelValue && endValue >= *nextLevelValue);
  unlocked = rank != 0;
  // The badge is reused between cards, so the previous car's stars are destroyed before new ones
  // are made.
  for (auto& s : stars)
    if (s) Object::Destroy(s->OwnerRef());
  stars.clear();
  auto& steps = config->stats.statUpgradeStepsAtRank;
  // One star fewer than there are steps: 6 steps make 5 stars, and at rank 2 the first two are
  // active. The size is compared as a signed number with the 1 added to i, so an empty list makes
  // no star.
  for (int i = 0; i + 1 < static_cast<int>(steps.size()); ++i) {
    auto star = RankUpgradePanelStar::Create(ui::Node(starContainer), "Star" + std::to_string(i), 48);
    star->SetType(i < rank ? RankUpgradePanelStar::Type::Active : RankUpgradePanelStar::Type::Inactive);
    star->SetRarity(config->GetRarity());
    stars.push_back(star);
  }
  for (auto& g : coloredImages)
    if (g) g->SetColor(Colors::BluePrintColor(RarityName(config->GetRarity())));
  if (header) header->SetText(LocalizationHelper::Find("CAR_NAME_" + carId));
  LootboxCard::ShowSmallPicture(r, r.TypeSprite(), resourcePicture, resourceImage, false);
  co_await Seconds{SHOW_DELAY};
  SetVisible(true);
  startValue = start;
  FinishSetup(std::move(callback));
}

void LootboxCarRankTokenGainBadge::SetLevelupText(bool isUnlocked) {
  if (levelupText) levelupText->SetActive(isUnlocked);
  if (unlockText) unlockText->SetActive(!isUnlocked);
}

void LootboxMentorGainBadge::Initialize(const LootboxCardData& card) {
  ResetForCard();
  auto* mentor = dynamic_cast<const MentorTokenCardData*>(&card);
  setup = StartHidden(this, task_Setup(mentor ? mentor->MentorId() : std::string(), card.CardResource().amount,
                               card.LevelUpCallback(), card.CardResource()));
}

Task LootboxMentorGainBadge::task_Setup(std::string mentorId, int64_t amount, std::function<void()> callback,
                                        LootboxRewardVisual r) {
  auto identity = std::make_shared<std::optional<PlayerIdentity>>();
  co_await task_FetchIdentity(identity);
  co_await Until([] { return Data() != nullptr; });
  auto& fetched = *identity;
  if (!fetched) {
    AbandonSetup();
    co_return;
  }
  auto& player = *fetched;
  endValue = std::max(0, player.GetMentorTokenCount(mentorId));
  int32_t level = player.GetMentorLevel(mentorId);
  // Remains -1 when no entry matches the mentor, which below means no threshold, as does a
  // negative requirement.
  int32_t required = -1;
  for (auto& m : Data()->mentorData)
    if (m.mentorId == mentorId) required = m.GetRequiredTokensForLevel(level);
  nextLevelValue = required < 0 ? std::nullopt : std::optional<int32_t>(required);
  // Level 0 is a mentor not yet unlocked, so reaching the threshold shows the unlock text.
  unlocked = level != 0;
  co_await Seconds{SHOW_DELAY};
  SetVisible(true);
  // As with the other gains, a total smaller than the gain starts the count at 0 instead of below
  // it.
  startValue = std::max<int64_t>(0, endValue - amount);
  if (description) description->SetText(LocalizationHelper::Find(r.itemTag));
  if (amountLabel) amountLabel->SetColor(r.color);
  if (levelLabel) levelLabel->SetText(std::to_string(level));
  FinishSetup(std::move(callback));
}

void LootboxGearBadge::Initialize(const LootboxCardData& card) {
  CancelSetup();
  if (label) label->SetText(LocalizationHelper::Find(card.CardResource().typeTag));
  // Nothing has to be fetched or counted, so the badge is shown at once without a setup task.
  SetVisible(true);
}

void LootboxCustomizationBadge::Initialize(const LootboxCardData& card) {
  CancelSetup();
  auto* c = dynamic_cast<const CustomizationCardData*>(&card);
  if (!c) {
    SetVisible(false);
    return;
  }
  if (nameRoot) nameRoot->SetActive(!c->customizationTag.empty());
  if (customizationTypeText) customizationTypeText->SetText(LocalizationHelper::Find(c->customizationTag));
  bool forCar = !c->CarId().empty();
  if (carRoot) carRoot->SetActive(forCar);
  if (carNameText && forCar) carNameText->SetText(LocalizationHelper::Find("CAR_NAME_" + c->CarId()));
  // Holds the picture state shared with the card record, so the car sprite can be picked up by
  // Update whenever it arrives; null for an item that belongs to no car.
  pictures = forCar ? c->SharedPictures() : nullptr;
  carShown = false;
  if (carImage) carImage->Owner().SetActive(false);
  // Called directly so that a car picture already loaded appears with the badge and not an update
  // later.
  Update();
  auto type = c->dataCustomization.Type();
  // Only decals and paints show this badge; for other customization types it is filled but stays
  // hidden.
  SetVisible(type == CustomizationType::Decal || type == CustomizationType::Paint);
}

void LootboxCustomizationBadge::Update() {
  // Polls until the car sprite is there; carShown then ends the work until the next Initialize.
  if (carShown || !pictures || !pictures->carSprite || !carImage) return;
  carImage->SetStreamedSprite(pictures->carSprite);
  carImage->Owner().SetActive(true);
  carShown = true;
}

// --- the card and the summary ---

void LootboxCard::Fill(const LootboxRewardVisual& r, const Ref<StreamedIcon>& art, const Ref<ui::Text>& icon,
                       const Ref<ui::Text>& amount, const Ref<ui::Text>& name) {
  auto sprite = r.ArtSprite();
  if (art) {
    // The icon widget can be filled again for another reward, so the earlier subscription is
    // replaced first; a late picture for that reward would otherwise land on this one.
    art->Hold(nullptr);
    art->SetStreamedSprite(sprite);
    // A paint's thumbnail is white: it wears the paint's colour.
    art->SetColor(r.type == ResourceType::Customization && r.art ? r.art->color : Color::White());
    art->Owner().SetActive(sprite.has_value());
    // A picture still on its way takes the glyph's place when it comes.
    if (!sprite && r.art && !r.art->IsReady())
      art->Hold(r.art->SubscribeSpriteStreamed(ResourceSpriteCallback([art, icon](OptionalSprite late) {
        // An empty late answer leaves the glyph standing, so the card is not left without a
        // picture.
        if (!late || !art) return;
        art->SetStreamedSprite(late);
        art->Owner().SetActive(true);
        if (icon) icon->Owner().SetActive(false);
      })));
  }
  if (icon) {
    icon->SetText(r.icon);
    icon->SetColor(r.color);
    // Glyph and picture exclude each other: the glyph shows when there is no sprite yet or no
    // widget to show one.
    icon->Owner().SetActive(!sprite || !art);
  }
  if (amount) amount->SetText(r.AmountText());
  if (name) name->SetText(LocalizationHelper::Find(r.itemTag.empty() ? r.typeTag : r.itemTag));
}

void LootboxCard::ShowSmallPicture(const LootboxRewardVisual& r, const OptionalSprite& sprite,
                                   const Ref<StreamedIcon>& picture, const Ref<ui::Text>& glyph, bool tint) {
  // Both a sprite and a widget are needed to count as pictured; if either is missing the glyph's
  // text is used.
  bool pictured = sprite.has_value() && picture;
  if (picture) {
    picture->Hold(nullptr);
    picture->SetStreamedSprite(sprite);
    picture->Owner().SetActive(pictured);
  }
  if (glyph) {
    // The picture stands inside the glyph's box: the glyph only empties.
    glyph->SetText(pictured ? std::string() : r.icon);
    if (tint) glyph->SetColor(r.color);
  }
}

void LootboxCard::Init(std::shared_ptr<LootboxCardData> card) {
  // The layout is hidden and the running reveal stopped before the new one starts, so a second
  // Init during the delay cannot end up showing the first card.
  if (layout) layout->SetActive(false);
  showing.Stop();
  showing = StartHidden(this, task_Show(std::move(card)));
}

Task LootboxCard::task_Show(std::shared_ptr<LootboxCardData> card) {
  co_await Seconds{SHOW_DELAY};
  if (layout) layout->SetActive(true);
  // A reference into the record is enough here, because the task's own shared pointer keeps the
  // card alive across the delay.
  auto& r = card->CardResource();
  Fill(r, art, icon, amount, name);
  // The kind's name stands above the card; the card names only a car, a mentor or an item.
  if (name) name->Owner().SetActive(!r.itemTag.empty());
  if (plate) plate->SetColor(r.color.WithAlpha(0.22f));
  if (perkIndicator) perkIndicator->SetActive(!card->PerkId().empty());
  if (auto overlay = OverlayMessages::Instance()) overlay->DisplayPerkActivation(card->PerkId());
  if (auto& overflow = card->OverflowResource()) {
    if (overflowRoot) overflowRoot->SetActive(true);
    ShowSmallPicture(*overflow, overflow->SmallSprite(), overflowPicture, overflowIcon, true);
    if (overflowAmount) {
      overflowAmount->SetText(std::to_string(overflow->amount));
      overflowAmount->SetColor(overflow->color);
    }
  } else if (overflowRoot) {
    // Switched off explicitly, since an earlier card on the same widget may have turned it on.
    overflowRoot->SetActive(false);
  }
}

void LootboxSummary::Populate(const CardList& cards) {
  if (!container) return;
  container->DestroyChildren();
  for (auto& card : cards)
    if (card && itemPrototype) itemPrototype(ui::Node(container), card->SummaryResource());
  if (panel && grid) {
    constexpr float ROW = 300, ROW_GAP = 24, FRAME = 200;  // tile height, gap, title and padding
    // Three tiles to a row, rounded up, and at least one row for an empty list: 7 cards give (7 +
    // 2) / 3 = 3 rows.
    auto rows = static_cast<float>(std::max<size_t>(1, (cards.size() + 2) / 3));
    // Gaps lie only between rows: 3 rows need 900 + 48 = 948.
    float height = rows * ROW + (rows - 1) * ROW_GAP;
    ui::Node(grid).Size(860, height);
    // The panel stops growing at 1300 while the grid keeps its full height: 3 rows make 1148, but
    // 4 rows would make 1472 and are held at 1300.
    ui::Node(panel).Size(940, std::min(1300.0f, height + FRAME));
  }
  // Taps go through the tiles to the page beneath.
  for (auto& graphic : container->GetAllInChildren<ui::Graphic>(true)) graphic->SetRaycastTarget(false);
}

size_t LootboxSummary::ItemCount() const {
  if (!container) return 0;
  return container->Children().size();
}

}  // namespace dravik
