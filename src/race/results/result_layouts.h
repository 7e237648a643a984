// The rewards page's layouts, one per kind of race (league, qualifier, career, event tiers, event
// durability), and the small widgets they share: the victory-point breakdown with its details panel,
// the car mastery change, the mission progress line and the reward list. Each layout is told once
// what the race gave; the league layout also shows the perks that fired, the first time its page opens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/race.h"
#include "data/player/player_identity.h"
#include "data/static/car_config.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "toolbox/localization/text_localized.h"
#include "race/session/session_params.h"

namespace dravik {

class MentorDialogItem;
class NPCDatabase;
class Random;
struct DatabaseNPC;
class StreamedIcon;
class ValueSlider;

// What a rewards layout needs of a race, built once per race result.
struct ResultsInfo {
  std::shared_ptr<const SessionParams> sessionParams;
  PlayerIdentity identity;
  answer::RaceResult result;
  DataCarConfig carConfig;  // the local car's
  int32_t collectedStars = 0;
  int32_t placement = 0;  // 1 for first; 0 without the player's result
  float raceTime = 0;     // s; 0 without the player's result
};

// What a career mission's mentor says after the race: the mission's closing line (or one of the
// mentor's success lines) after a win, one of its fail lines otherwise; none without a mission, a
// known mentor or a line.
struct MentorLine {
  const DatabaseNPC* mentor = nullptr;
  std::string line;  // text key
};
std::optional<MentorLine> CareerMentorLine(const SessionParams& params, int32_t placement, const NPCDatabase* npcs,
                                           Random& random);

class IRewardsLayout : public Component {
 public:
  virtual void Initialize(const ResultsInfo& info) = 0;
  virtual void SetDoubleButtonAvailable(bool value) = 0;
  // True when the rewards page opens, false when the results page returns.
  virtual void OnTransition(bool enter) = 0;
};

// The rewards as tiles; a waiting mark until the server's answer has come.
class UIResultsRewardsLayout : public Component {
 public:
  Ref<Object> waitingRoot, itemsRoot;
  void Initialize(const std::vector<ResourceValue>& rewards);
  int32_t ShownCount() const { return shown; }

 private:
  int32_t shown = 0;
};

// One row of the victory-point details: what the points were given for.
class UIResultsVPDetailsItem : public Component {
 public:
  Ref<TextLocalized> textDetails;
  Ref<ui::Text> textPoints;
  void Initialize(int32_t points, const std::string& textTag, FormatValues textParams);
};

// The panel that explains the victory points: placement, car bonus and stars, with the total.
class UIResultsVPDetails : public Component {
 public:
  Ref<ui::Text> textTotalPoints;
  Ref<Object> root;
  Ref<UIResultsVPDetailsItem> baseDetails, bonusDetails, starDetails;

  void Initialize(const DataVPResult& points, int32_t placement, int32_t collectedStars, const DataCarConfig& carConfig);
  void ToggleVisibility();
  void OnClick_Close() { SetVisible(false); }
  bool Visible() const { return root && root->ActiveSelf(); }

 private:
  // A hidden panel takes no touches.
  void SetVisible(bool on);
};

// The victory points of a league race, and the button that opens their details.
class UIResultsPoints : public Component {
 public:
  Ref<ui::Text> textPointsTotal, textBasePoints, textBonusPoints, textStarPoints;
  Ref<TextLocalized> textPlacement;
  Ref<UIResultsVPDetails> detailsRoot;

  void Initialize(const DataVPResult& points, const DataCarConfig& carConfig, int32_t placement, int32_t collectedStars);
  void OnClick_ToggleDetails();
};

// The change of the car's mastery rank; hidden when it did not move.
class UIResultsMastery : public Component {
 public:
  Ref<Object> masteryRoot;
  Ref<ui::Text> textAmount;
  Color colorGain = Color::Rgb(0x3ccb7f), colorLoss = Color::Rgb(0xe5484d);
  void Initialize(const std::optional<DataRankingResult>& ranking);
};

// What the race did for the player's missions: the team mission's progress (with its perk and the
// advert's multiplier marked) and the ticket fragments gained. Hidden when the race moved neither.
class IngameMissionProgressView : public Component {
 public:
  Ref<Object> teamRoot, teamPerkMark, adMultiplierMark, ticketsRoot, ticketPerkMark;
  Ref<TextLocalized> textTickets;
  void InitializeSequence(const PlayerIdentity& identity, const std::optional<Json>& teamProgress, bool teamPerk,
                          bool adMultiplier, bool ticketPerk, int32_t placement, const std::vector<Json>& ticketFragments);
};

class UIResultsLeagueLayout : public IRewardsLayout {
 public:
  Ref<UIResultsPoints> pointsRoot;
  Ref<UIResultsRewardsLayout> rewardsLayout;
  Ref<UIResultsMastery> masteryRoot;
  Ref<IngameMissionProgressView> missionProgressView;
  Ref<Object> buttonDouble;
  Ref<ui::Image> perkIndicator;

  void Initialize(const ResultsInfo& info) override;
  void SetDoubleButtonAvailable(bool value) override;
  void OnTransition(bool enter) override;
  const std::optional<std::vector<std::string>>& PendingPerks() const { return pendingPerks; }

 private:
  std::optional<std::vector<std::string>> pendingPerks;
};

class UIResultsQualifierLayout : public IRewardsLayout {
 public:
  Ref<UIResultsRewardsLayout> rewardsLayout;
  Ref<Object> buttonDouble;
  void Initialize(const ResultsInfo& info) override;
  void SetDoubleButtonAvailable(bool) override;
  void OnTransition(bool) override {}
};

class UIResultsCareerLayout : public IRewardsLayout {
 public:
  Ref<UIResultsRewardsLayout> rewardsLayout;
  Ref<MentorDialogItem> dialogLayout;
  Ref<Object> buttonDouble;
  void Initialize(const ResultsInfo& info) override;
  void SetDoubleButtonAvailable(bool value) override;
  void OnTransition(bool) override {}
};

// The event's standing after the race: best time, the tier the race reached, the best tier, tickets.
class EventResultScreenInfo : public Component {
 public:
  Ref<ui::Text> textBestTime, textTickets;
  Ref<TextLocalized> textRank, textBestRank;
  Ref<Object> newBestRoot;
  // rank and bestRank are top percentages; -1 (or 0) means none reached.
  void Initialize(int32_t bestTimeMillis, int32_t rank, int32_t bestRank, int32_t tickets, bool newBestTime,
                  bool infiniteTickets);
};

// The event's reward tiers, best first, with the one the shown time reaches marked.
class EventRewardTiersView : public Component {
 public:
  Ref<Object> listRoot;
  Ref<ui::Text> textTime;
  Color highlightColor = Color::Rgb(0xff7a1a, 0.3f);
  void Initialize(const DataEvent& event, const DataEventPhase* phase, const std::string& iconColor, int32_t timeMillis);
  int32_t MarkedTier() const { return marked; }

 private:
  int32_t marked = -1;
};

class UIResultsEventTiersLayout : public IRewardsLayout {
 public:
  Ref<UIResultsRewardsLayout> rewardsLayout;
  Ref<EventRewardTiersView> eventResultScreenLeaderboard;
  Ref<EventResultScreenInfo> eventResultScreenInfo;
  void Initialize(const ResultsInfo& info) override;
  void SetDoubleButtonAvailable(bool) override {}
  void OnTransition(bool) override {}

 private:
  void InitializeEvent(const EventInfo& event, const DataEventPlayerState& state, int32_t raceTimeMilliSeconds,
                       const PlayerIdentity& identity);
};

// One change of the car's durability in the race ("+2", "-1").
class UIResultsEventDurabilityItem : public Component {
 public:
  Ref<TextLocalized> textTitle;
  Ref<ui::Text> textValue;
  Color colorPositive = Color::Rgb(0x3ccb7f), colorNegative = Color::Rgb(0xe5484d);
  void Initialize(const std::string& titleTag, int32_t value);
};

class UIResultsEventDurabilityLayout : public IRewardsLayout {
 public:
  Ref<UIResultsRewardsLayout> rewardsLayout;
  Ref<StreamedIcon> imageCar, imageNextCar;
  Ref<ValueSlider> sliderDurability, upgradeSlider;
  Ref<Object> itemsRoot;  // where the durability changes are listed
  Ref<Object> rootDurability, rootStreakBonus, rootNextCar;
  Ref<TextLocalized> streakBonusTitle, textNextCarName, textNextCarManufacturer;
  Ref<ui::Text> streakBonusValue;
  void Initialize(const ResultsInfo& info) override;
  void SetDoubleButtonAvailable(bool) override {}
  void OnTransition(bool) override {}
  int32_t DurabilityItems() const { return static_cast<int32_t>(items.size()); }
  const std::vector<Ref<UIResultsEventDurabilityItem>>& Items() const { return items; }

 private:
  std::vector<Ref<UIResultsEventDurabilityItem>> items;
};

// The five layouts under one parent, in the result screen's order; the shared double button is
// handed to the layouts that offer it.
std::vector<Ref<IRewardsLayout>> BuildRewardLayouts(ui::Node parent, Ref<Object> buttonDouble);
// The reward tiles, three to a row, in place of what the node held.
void FillRewardTiles(ui::Node parent, const std::vector<ResourceValue>& shown);
Ref<UIResultsEventDurabilityItem> BuildDurabilityItem(ui::Node parent, std::string name);

}  // namespace dravik
