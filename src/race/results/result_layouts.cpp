/*
 * Turns a finished race's ResultsInfo into what the rewards page shows. A layout's Initialize
 * passes the parts of the result to its widgets and at the same time switches their objects on or
 * off, so a part the race did not give is hidden instead of showing stale values. Widget
 * references are tested before use, so a layout built without one still fills the others. Static
 * data, car pictures, mentors and server time come from shared managers that may be absent, and
 * the code then falls back to empty text, zero or a hidden block. The league layout also keeps
 * perk ids from Initialize until OnTransition first opens the page.
 */
#include "race/results/result_layouts.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include <fmt/format.h>
#include "frontend/pages/mentor/mentor_dialog_item.h"
#include "frontend/widgets/overlay_messages.h"
#include "frontend/widgets/streamed_icon.h"
#include "frontend/widgets/value_slider.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "race/results/result_rewards.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/text_util.h"
#include "toolbox/time/time_utils.h"

namespace dravik {
namespace {

// Null before a login manager exists, so callers test it. The pointer refers into the manager's
// own static data and owns nothing.
const StaticDataBlob* Blob() {
  if (!LoginManager::HasInstance()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

// A missing database and a car without a picture both give an empty address, so callers need no
// separate check.
std::string CarImageAddress(const std::string& carId) {
  auto* images = DataManager::CarImageDatabase();
  if (!images) return {};
  return images->GetFilePath(carId).value_or(std::string());
}

// "0.#": at most one decimal, none when it is 0 (1.5, 2, 0.3).
std::string OneDecimal(float value) {
  auto text = fmt::format("{:.1f}", value);
  // For example 2.0 is formatted as "2.0" and cut to "2", while 1.5 stays "1.5".
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  // A small negative such as -0.04 is formatted as "-0.0" and cut to "-0", so the sign is dropped
  // here.
  return text == "-0" ? "0" : text;
}

}  // namespace

// Anything but first place takes the fail lines, including placement 0, which stands for no
// result. After a win the mission's first end tag comes before the mentor's success lines, and no
// random number is drawn for it. The returned mentor points into npcs, so the database must
// outlive the MentorLine.
std::optional<MentorLine> CareerMentorLine(const SessionParams& params, int32_t placement, const NPCDatabase* npcs,
                                           Random& random) {
  const auto& mission = params.trackInfo.careerData;
  if (!mission || !npcs) return std::nullopt;
  const DatabaseNPC* mentor = npcs->GetItem(mission->opponentId);
  if (!mentor) return std::nullopt;
  auto pick = [&random](const std::vector<std::string>& lines) -> std::optional<std::string> {
    // An empty list has no valid index to draw, so it must be caught before Range is asked for
    // one.
    if (lines.empty()) return std::nullopt;
    return lines[static_cast<size_t>(random.Range(0, static_cast<int>(lines.size())))];
  };
  std::optional<std::string> line;
  if (placement != 1)
    line = pick(mentor->failDialogs);
  else if (!mission->DialogEndTags().empty())
    line = mission->DialogEndTags().front();
  else
    line = pick(mentor->successDialogs);
  if (!line) return std::nullopt;
  return MentorLine{mentor, *line};
}

void UIResultsVPDetailsItem::Initialize(int32_t points, const std::string& textTag, FormatValues textParams) {
  if (textPoints) textPoints->SetText(std::to_string(points));
  if (textDetails) textDetails->SetFormat(textTag, std::move(textParams));
}

void UIResultsVPDetails::Initialize(const DataVPResult& points, int32_t placement, int32_t collectedStars,
                                    const DataCarConfig& carConfig) {
  // The panel starts closed for every new result, even if the player had opened it for an earlier
  // one.
  SetVisible(false);
  if (textTotalPoints) textTotalPoints->SetText(std::to_string(points.totalPoints));
  std::string tier(EnumText(carConfig.GetTier()));
  // The suffix is passed as a text key built from the placement: second place gives "2",
  // "PLACEMENT_SUFFIX_2" and the car's tier.
  if (baseDetails)
    baseDetails->Initialize(points.basePoints, "MENU_RESULTS_BREAKDOWN_PLACEMENT_DETAILS",
                            {std::to_string(placement), "PLACEMENT_SUFFIX_" + std::to_string(placement), tier});
  if (bonusDetails)
    bonusDetails->Initialize(points.bonusPoints, "MENU_RESULTS_BREAKDOWN_BONUS_DETAILS",
                             {LocalizationHelper::FindRarityTag(RarityName(carConfig.GetRarity())),
                              OneDecimal(points.bonusModifier)});
  if (starDetails)
    starDetails->Initialize(points.starPoints, "MENU_RESULTS_BREAKDOWN_STARS_DETAILS",
                            {std::to_string(collectedStars), tier});
}

// The open state is not stored but read from root's active flag, so closing by OnClick_Close and
// toggling cannot disagree. Without a root, Visible is false and SetVisible does nothing.
void UIResultsVPDetails::ToggleVisibility() { SetVisible(!Visible()); }

void UIResultsVPDetails::SetVisible(bool on) {
  if (root) root->SetActive(on);
}

void UIResultsPoints::Initialize(const DataVPResult& points, const DataCarConfig& carConfig, int32_t placement,
                                 int32_t collectedStars) {
  if (textPointsTotal) textPointsTotal->SetText(std::to_string(points.totalPoints));
  if (textBasePoints) textBasePoints->SetText(std::to_string(points.basePoints));
  if (textBonusPoints) textBonusPoints->SetText(std::to_string(points.bonusPoints));
  if (textStarPoints) textStarPoints->SetText(std::to_string(points.starPoints));
  // The details panel takes placement and stars before the car config, unlike this method. Both
  // are plain int32_t, so swapping them would still compile.
  if (detailsRoot) detailsRoot->Initialize(points, placement, collectedStars, carConfig);
  if (textPlacement) TextUtil::SetLocalizedPlacement(*textPlacement, placement, false, "MENU_RESULTS_BREAKDOWN_PLACE");
}

void UIResultsPoints::OnClick_ToggleDetails() {
  if (detailsRoot) detailsRoot->ToggleVisibility();
}

void UIResultsMastery::Initialize(const std::optional<DataRankingResult>& ranking) {
  // A missing ranking and a delta of 0 both hide the block. With a delta of 0 the text below is
  // still written, but under a hidden root.
  if (masteryRoot) masteryRoot->SetActive(ranking && ranking->carRankDelta != 0);
  if (!ranking || !textAmount) return;
  int32_t delta = ranking->carRankDelta;
  // Only a gain needs its sign added: 3 becomes "+3", while -2 already carries its minus.
  textAmount->SetText(fmt::format("{}{}", delta > 0 ? "+" : "", delta));
  textAmount->SetColor(delta > 0 ? colorGain : colorLoss);
}

void IngameMissionProgressView::InitializeSequence(const PlayerIdentity&, const std::optional<Json>& teamProgress,
                                                   bool teamPerk, bool adMultiplier, bool ticketPerk, int32_t,
                                                   const std::vector<Json>& ticketFragments) {
  // Only the presence of team progress counts here; its content is not read.
  bool team = teamProgress.has_value();
  if (teamRoot) teamRoot->SetActive(team);
  // The perk and advert marks need team progress as well as their own flag, so a perk that fired
  // without any progress leaves no lone mark.
  if (teamPerkMark) teamPerkMark->SetActive(team && teamPerk);
  if (adMultiplierMark) adMultiplierMark->SetActive(team && adMultiplier);
  bool tickets = !ticketFragments.empty();
  if (ticketsRoot) ticketsRoot->SetActive(tickets);
  if (ticketPerkMark) ticketPerkMark->SetActive(tickets && ticketPerk);
  if (textTickets) textTickets->SetFormat("MENU_RESULTS_TICKET_FRAGMENTS", {std::to_string(ticketFragments.size())});
  Owner().SetActive(team || tickets);
}

void UIResultsRewardsLayout::Initialize(const std::vector<ResourceValue>& rewards) {
  if (waitingRoot) waitingRoot->SetActive(false);
  // ShownRewardsInOrder decides what is listed and in which order, so ShownCount can differ from
  // the number of rewards passed in.
  auto list = ShownRewardsInOrder(rewards);
  shown = static_cast<int32_t>(list.size());
  if (itemsRoot) FillRewardTiles(ui::Node(itemsRoot), list);
}

void UIResultsLeagueLayout::Initialize(const ResultsInfo& info) {
  const auto& result = info.result;
  if (pointsRoot) {
    // The whole block is switched by the optional, and the value is read only when present; a race
    // without victory points leaves the old numbers in place but hidden.
    pointsRoot->Owner().SetActive(result.victoryPoints.has_value());
    if (result.victoryPoints)
      pointsRoot->Initialize(*result.victoryPoints, info.carConfig, info.placement, info.collectedStars);
  }
  if (rewardsLayout) rewardsLayout->Initialize(result.RewardResources());
  if (masteryRoot) masteryRoot->Initialize(result.ranking);
  // These pointers are null for a perk that did not fire. They serve only within this call, since
  // just the ids are kept below.
  const auto* teamPerk = result.GetTriggeredPerk(ResourceType::TeamMissionGain);
  const auto* ticketPerk = result.GetTriggeredPerk(ResourceType::TicketGain);
  const auto* pointsPerk = result.GetTriggeredPerk(ResourceType::VictoryPoint);
  if (missionProgressView)
    missionProgressView->InitializeSequence(info.identity, result.teamProgress, teamPerk != nullptr,
                                            result.missionProgressAdMultiplier.has_value(), ticketPerk != nullptr,
                                            info.placement, result.gainedTicketFragments);
  if (perkIndicator) {
    perkIndicator->SetEnabled(pointsPerk != nullptr);
    perkIndicator->Owner().SetActive(pointsPerk != nullptr);  // with its icon
  }
  // A fresh list replaces ids left from an earlier result. No list means Initialize has not run;
  // an empty one means no perk fired or they were already told. The ids are queued as points,
  // team, ticket, which is the order they are displayed in.
  pendingPerks.emplace();
  for (const auto* perk : {pointsPerk, teamPerk, ticketPerk})
    if (perk) pendingPerks->push_back(perk->perkId);
}

void UIResultsLeagueLayout::SetDoubleButtonAvailable(bool value) {
  if (buttonDouble) buttonDouble->SetActive(value);
}

void UIResultsLeagueLayout::OnTransition(bool enter) {
  // Leaving the page, or opening it before a result has arrived, must not use up the list.
  if (!enter || !pendingPerks) return;
  // The perks are told once, on the first visit of the rewards page.
  if (OverlayMessages::HasInstance())
    for (const auto& perk : *pendingPerks) OverlayMessages::Instance()->DisplayPerkActivation(perk);
  // The list is emptied but kept, so later visits loop over nothing. This happens even when there
  // was no OverlayMessages to show the perks.
  pendingPerks->clear();
}

void UIResultsQualifierLayout::Initialize(const ResultsInfo& info) {
  if (rewardsLayout) rewardsLayout->Initialize(info.result.RewardResources());
}

// The argument is ignored: whatever the caller asks, this layout only hides the button.
void UIResultsQualifierLayout::SetDoubleButtonAvailable(bool) {
  if (buttonDouble) buttonDouble->SetActive(false);
}

void UIResultsCareerLayout::Initialize(const ResultsInfo& info) {
  const auto& rewards = info.result.RewardResources();
  if (rewardsLayout) {
    rewardsLayout->Owner().SetActive(!rewards.empty());
    // The list is filled even when its owner was just hidden, which also clears the waiting mark
    // and sets the shown count to 0.
    rewardsLayout->Initialize(rewards);
  }
  if (!dialogLayout) return;
  // The line is chosen anew on each call and may draw from the world's random generator. Without
  // session parameters there is no mission to ask, so the dialog is hidden.
  auto said = info.sessionParams
                  ? CareerMentorLine(*info.sessionParams, info.placement, DataManager::NpcDatabase(), World::Get().Rng())
                  : std::nullopt;
  dialogLayout->Owner().SetActive(said.has_value());
  if (!said) return;
  dialogLayout->Initialize(MentorLayout::Large, {said->mentor}, std::nullopt, std::nullopt, false,
                           HowToPlayComic::Undefined);
  dialogLayout->SetText(said->line, true);
}

void UIResultsCareerLayout::SetDoubleButtonAvailable(bool value) {
  if (buttonDouble) buttonDouble->SetActive(value);
}

void EventResultScreenInfo::Initialize(int32_t bestTimeMillis, int32_t rank, int32_t bestRank, int32_t tickets,
                                       bool newBestTime, bool infiniteTickets) {
  // A best time of 0 or less means none was set and shows the dashes. Otherwise milliseconds
  // become seconds: 83456 is formatted as 83.456.
  if (textBestTime)
    textBestTime->SetText(bestTimeMillis > 0 ? TimeUtils::GetFormattedSmallTime(static_cast<float>(bestTimeMillis) / 1000.0f)
                                             : "-:--.---");
  // Percentages above 0 name a top tier, such as 5 for the top 5 percent; both 0 and -1 fall
  // through to the no-tier text.
  auto top = [](const Ref<TextLocalized>& label, int32_t percent) {
    if (!label) return;
    if (percent > 0)
      label->SetFormat("EVENT_RESULTS_TOP_FORMAT", {std::to_string(percent)});
    else
      label->SetTag("EVENT_RESULTS_NO_TIER");
  };
  top(textRank, rank);
  top(textBestRank, bestRank);
  if (textTickets) textTickets->SetText(infiniteTickets ? "\u221e" : std::to_string(tickets));
  if (newBestRoot) newBestRoot->SetActive(newBestTime);
}

void UIResultsEventTiersLayout::Initialize(const ResultsInfo& info) {
  if (rewardsLayout) rewardsLayout->Initialize(info.result.RewardResources());
  const auto* eventInfo = info.sessionParams ? &info.sessionParams->eventInfo : nullptr;
  // Two separate cases end here: no session parameters, which leaves the pointer null, and a
  // session without an event, which leaves the optional empty.
  if (!eventInfo || !*eventInfo) return;
  // Part milliseconds are dropped, not rounded: 83.4567 s becomes 83456 ms.
  auto raceTimeMilliSeconds = static_cast<int32_t>(std::trunc(info.raceTime * 1000.0f));
  // A default state stands in when the answer carried none, so InitializeEvent can take a
  // reference and needs no null case.
  DataEventPlayerState none;
  InitializeEvent(**eventInfo, info.result.eventState ? *info.result.eventState : none, raceTimeMilliSeconds,
                  info.identity);
}

void UIResultsEventTiersLayout::InitializeEvent(const EventInfo& event, const DataEventPlayerState& state,
                                                int32_t raceTimeMilliSeconds, const PlayerIdentity& identity) {
  const auto* phaseState = state.GetPhaseState(event.phaseId);
  const auto* phase = event.eventData.GetPhase(event.phaseId);
  const auto& parameters = event.eventData.parameters;
  const auto* race = parameters.GetRaceParams(event.phaseId);
  // A phase with race parameters ranks and displays the time just driven. Without them the rank
  // stays 0, shown as no tier, and the tier list gets the player's best time instead, or 0 if the
  // phase has no state yet.
  int32_t displayed = raceTimeMilliSeconds, rank = 0, bestRank = phaseState ? phaseState->percentile : 0;
  if (race) {
    rank = race->GetRank(raceTimeMilliSeconds);
  } else {
    displayed = phaseState ? phaseState->bestTimeMillis : 0;
  }
  // Without a server time, tickets are counted as of time 0, while the infinite-ticket test
  // receives the missing time itself.
  ServerTime now = ConnectionManager::HasInstance() ? ConnectionManager::Instance()->ServerBackedTimestamp() : std::nullopt;
  if (eventResultScreenInfo)
    eventResultScreenInfo->Initialize(phaseState ? phaseState->bestTimeMillis : 0, rank, bestRank,
                                      state.ticketCount.GetCurrentValue(now.value_or(0)), state.newBestTime,
                                      parameters.HasInfiniteTickets(now, &identity));
  if (eventResultScreenLeaderboard)
    eventResultScreenLeaderboard->Initialize(event.eventData, phase, event.eventData.uiDefinition.common.eventIconColor,
                                             displayed);
}

void UIResultsEventDurabilityItem::Initialize(const std::string& titleTag, int32_t value) {
  if (textTitle) textTitle->SetTag(titleTag);
  if (!textValue) return;
  // Zero counts as a gain and shows as "+0" in the positive colour.
  textValue->SetText(value >= 0 ? "+" + std::to_string(value) : std::to_string(value));
  textValue->SetColor(value >= 0 ? colorPositive : colorNegative);
}

void UIResultsEventDurabilityLayout::Initialize(const ResultsInfo& info) {
  if (rewardsLayout) rewardsLayout->Initialize(info.result.RewardResources());
  // These three blocks start hidden because the returns below leave early; each is switched on
  // only once its data is found.
  if (rootDurability) rootDurability->SetActive(false);
  if (rootNextCar) rootNextCar->SetActive(false);
  if (rootStreakBonus) rootStreakBonus->SetActive(false);
  const auto& eventState = info.result.eventState;
  const auto* eventInfo = info.sessionParams ? &info.sessionParams->eventInfo : nullptr;
  if (!eventState || !eventInfo || !*eventInfo) return;
  const auto& event = **eventInfo;
  const auto& parameters = event.eventData.parameters;

  // The race's changes of durability, in the table's order.
  auto change = info.result.customEventData.find(std::string(DataEventCustomKeys::DURABILITY_CHANGE));
  if (change != info.result.customEventData.end() && itemsRoot)
    if (auto table = json::Parse<DataEventDictionary<int32_t>>(change->second, false))
      for (const auto& [key, value] : table->values) {
        // The name takes the count before the item is added, so the first is "Change_0" and the
        // next "Change_1".
        auto item = BuildDurabilityItem(ui::Node(itemsRoot), "Change_" + std::to_string(items.size()));
        item->Initialize(key, value);
        items.push_back(item);
      }

  // The event's parameters give the maximum and the player's state the current value. If either is
  // missing the method ends here, so the next car and the streak bonus stay hidden too.
  auto durability = parameters.ReadCustomData<DataEventCustomIntValue>(std::string(DataEventCustomKeys::DURABILITY));
  if (!durability || !eventState->HasCustomData({std::string(DataEventCustomKeys::DURABILITY)})) return;
  if (rootDurability) rootDurability->SetActive(true);
  if (sliderDurability)
    sliderDurability->Set(eventState->ReadCustomInteger(std::string(DataEventCustomKeys::DURABILITY)), durability->maxValue);

  int64_t points = eventState->GetResourceCount(ResourceType::EventPoint, true);
  const DataEventCarSetup *latest = nullptr, *next = nullptr;
  // An event without car parameters leaves both pointers null, which keeps the next-car block
  // hidden.
  if (const auto* cars = parameters.GetCarParams(event.phaseId)) {
    latest = cars->GetLatestCar(*eventState);
    next = cars->GetNextCar(*eventState);
  }
  if (latest && imageCar) imageCar->InitializeAddressable(CarImageAddress(latest->id));
  if (rootNextCar) rootNextCar->SetActive(next != nullptr);
  if (next) {
    if (imageNextCar) imageNextCar->InitializeAddressable(CarImageAddress(next->id));
    // The slider runs from the latest car's requirement to the next one's, not from zero. With
    // requirements of 100 and 250 and 160 points it is set to 60 of 150. A missing car or
    // requirement counts as 0.
    int64_t base = latest && latest->requirement ? latest->requirement->ValueAsInteger() : 0;
    int64_t target = next->requirement ? next->requirement->ValueAsInteger() : 0;
    if (upgradeSlider) upgradeSlider->Set(static_cast<int>(points - base), static_cast<int>(target - base));
    const auto* blob = Blob();
    const auto* config = blob ? blob->GetDataWithID<DataCarConfig>(next->id) : nullptr;
    // A car unknown to the static data gets empty tags, so no earlier car's name or maker stays on
    // screen.
    if (textNextCarName) textNextCarName->SetTag(config ? config->LocalizationTag() : std::string());
    if (textNextCarManufacturer) textNextCarManufacturer->SetTag(config ? config->manufacturerTag : std::string());
  }

  auto streak = eventState->ReadCustomIntegerArray(std::string(DataEventCustomKeys::STREAK_BONUS));
  // The array must hold exactly two values, since both are read by index below: 3 and 50 would
  // show as "3X" in the title and "+50" as the value.
  bool showStreak = streak && streak->size() == 2;
  if (rootStreakBonus) rootStreakBonus->SetActive(showStreak);
  if (!showStreak) return;
  if (streakBonusTitle) streakBonusTitle->SetFormat("EVENT_STREAK_BONUS_TITLE", {fmt::format("{}X", (*streak)[0])});
  if (streakBonusValue) streakBonusValue->SetText(fmt::format("+{}", (*streak)[1]));
}

}  // namespace dravik
