/*
 * Fills the player card from a server answer or from the player's own identity, and keeps late
 * answers off a card that has moved on. Each opening raises a counter; whatever returns after a
 * wait compares its copy and gives up on a mismatch. Both sources meet in Initialize, which fills
 * the player, the cars and the team and then lets SetState choose the visible blocks. The driver
 * and the car items are made by tasks spread over frames. Car items are kept once all exist and
 * are only refreshed for later cards, and the order of unlockedCars is the order the full-screen
 * car view steps through.
 */
#include "garage/card/player_card_page.h"

#include <algorithm>
#include <chrono>

#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/icons/player_badges_widget.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "frontend/widgets/icons/team_icon_widget.h"
#include "frontend/widgets/ui_dropdown.h"
#include "garage/carviews/standalone_car_view.h"
#include "garage/garage/garage_support.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "toolbox/localization/text_localized.h"
#include "visuals/driver/avatar_clothing.h"
#include "visuals/driver/driver_visualization.h"

namespace dravik {
namespace {

// Both tables are indexed by the sorting type, 0 to 3, which is also the order of the sort buttons
// in Build. A new sort needs an entry in each, a button, and the wider range check in SortCars.
constexpr const char* SORT_KEYS[] = {"PLAYER_CARD_SORT_DEFAULT", "PLAYER_CARD_SORT_MASTERY", "PLAYER_CARD_SORT_POWER",
                                     "PLAYER_CARD_SORT_RARITY"};
using Comparison = int (*)(const CarViewItem&, const CarViewItem&);
// Each answers below zero when its first car goes first.
constexpr Comparison SORT_FUNCS[] = {CarViewItem::SortFuncDefault, CarViewItem::SortFuncMastery,
                                     CarViewItem::SortFuncPower, CarViewItem::SortFuncRarity};

// Tolerates an unset reference, so callers need no check of their own.
void SetActive(const Ref<Object>& object, bool on) {
  if (object) object->SetActive(on);
}

// A text's label: set by key, or by a format key with values, re-localised with the language.
Ref<TextLocalized> Label(const Ref<ui::Text>& text) {
  return text ? text->Owner().GetOrAdd<TextLocalized>() : Ref<TextLocalized>();
}

}  // namespace

// A server call cannot be taken back, so the counter invalidates its answer, while the two tasks
// are simply stopped. carsTask keeps running on purpose of the flow: InitializeGarageView stops it
// or uses its finished items when the next card arrives.
void PlayerCardPage::BeginOpening() {
  ++opening;
  selfTask.Stop();
  driverTask.Stop();
  SetState(DataState::Loading);
}

void PlayerCardPage::InitializeFromSelf() {
  BeginOpening();
  selfTask = StartTask(task_InitializeFromSelf(opening));
}

void PlayerCardPage::InitializeFromId(const std::string& publicId) {
  BeginOpening();
  // Captured by value: the answer compares the number of its own opening with the page's current
  // one.
  uint64_t mine = opening;
  // An answer for an earlier opening (another player's card, or a card already closed) is dropped.
  ServerAPI::API_GetPlayerCard(publicId, Bind([this, mine](const answer::PlayerCardData& card) {
                                 if (mine == opening) Initialize(card, false);
                               }),
                               Bind([this, mine](int, const std::string&) {
                                 if (mine == opening) SetState(DataState::Error);
                               }));
}

// Gathers identity and team, then the league if the player has it, into the same card structure
// the server sends for others. A failure of any question shows the error block, never a
// half-filled card.
Task PlayerCardPage::task_InitializeFromSelf(uint64_t forOpening) {
  ServerQuery<PlayerIdentity> identity(
      [](auto ok, auto fail) { ServerAPI::API_GetIdentity(std::move(ok), std::move(fail)); });
  ServerQuery<answer::TeamsTrackWrapper> team(
      [](auto ok, auto fail) { ServerAPI::API_GetTeamsTrack(std::move(ok), std::move(fail)); });
  // Both queries are made before this wait, so it lasts as long as the slower one, not the sum.
  co_await Until([&] { return identity.IsDone() && team.IsDone(); });
  // Another opening may have begun during the wait; from here on the page belongs to it.
  if (forOpening != opening) co_return;
  const std::optional<PlayerIdentity>& player = identity.Data();
  const std::optional<answer::TeamsTrackWrapper>& teams = team.Data();
  if (identity.IsError() || team.IsError() || !player || !teams) {
    SetState(DataState::Error);
    co_return;
  }
  // Stays empty while the league is locked, and SetLeague then shows the GENERAL_NA_SHORT label.
  std::optional<std::string> leagueId;
  if (player->IsLeagueUnlocked()) {
    ServerQuery<answer::LeagueLeaderboard> board(
        [](auto ok, auto fail) { ServerAPI::API_GetLeaderboard(std::move(ok), std::move(fail)); });
    co_await Until([&] { return board.IsDone(); });
    if (forOpening != opening) co_return;
    const std::optional<answer::LeagueLeaderboard>& standings = board.Data();
    if (board.IsError() || !standings) {
      SetState(DataState::Error);
      co_return;
    }
    leagueId = standings->leagueId;
  }
  Initialize(answer::PlayerCardData::GenerateFromIdentity(*player, teams->teamsTrack, leagueId), true);
}

// The mentors are stored first, because the car view gets them on a later tap. SetState comes
// after the content, so the blocks appear already filled, and it also switches on the stage the
// driver task waits for.
void PlayerCardPage::Initialize(const answer::PlayerCardData& card, bool isLocalPlayer) {
  mentors = card.mentors;
  SetPlayerContent(card, isLocalPlayer);
  InitializeGarageView(card);
  // Without a team the old team texts stay in their labels, but DataNoTeam hides that block.
  if (card.teamsTrack) SetTeamContent(*card.teamsTrack);
  SetState(card.teamsTrack ? DataState::Data : DataState::DataNoTeam);
  // Each card starts with the player section open and the other two folded, whatever the last card
  // was left at.
  if (playerDropdown) playerDropdown->SetOpen(true);
  if (teamDropdown) teamDropdown->SetOpen(false);
  if (garageDropdown) garageDropdown->SetOpen(false);
}

// The single place that maps the state to visible blocks. DataNoTeam, for example, shows the
// player and the cars but no team section.
void PlayerCardPage::SetState(DataState value) {
  state = value;
  bool data = value == DataState::Data || value == DataState::DataNoTeam;
  SetActive(characterBlock, data);
  SetActive(blockLoading, value == DataState::Loading);
  SetActive(blockError, value == DataState::Error);
  SetActive(teamBlockNormal, value == DataState::Data);
  SetActive(teamBlockEmpty, false);
  SetActive(garageBlock, data);
  // Having data is not enough: a page that is covered keeps its stage off, and OnContentActive
  // switches it on later.
  if (stageRoot) stageRoot->SetActive(data && IsContentActive());
}

void PlayerCardPage::SetPlayerContent(const answer::PlayerCardData& card, bool isLocalPlayer) {
  SetPlayerName(card.playerName);
  SetPlayerIcon(card.playerIcon);
  SetLicenseRank(card.licenseId);
  if (badgesWidget) badgesWidget->SetContent(card.seasonBadges, isLocalPlayer);
  if (reputationText) reputationText->SetText(std::to_string(card.reputation));
  SetLeague(card.leagueId);
  // The earlier task may still be waiting for its figure, and two running at once would share
  // driverVisualization. The new task removes the old figure itself.
  driverTask.Stop();
  driverTask = StartTask(task_LoadDriver(card.avatar));
}

void PlayerCardPage::SetPlayerName(const std::string& name) {
  // The name goes in as a value of the format, so it is not looked up as a key.
  if (auto label = Label(textPlayerName)) label->SetFormat("FORMAT_EMPTY", {name});
}

void PlayerCardPage::SetPlayerIcon(const DataPlayerIcon& icon) {
  if (playerIconWidget) playerIconWidget->SetIcon(icon);
}

// No static data, no licence and an unknown id all end in the same GENERAL_NA_SHORT label.
void PlayerCardPage::SetLicenseRank(const std::optional<std::string>& licenseId) {
  auto label = Label(rankText);
  if (!label) return;
  const auto* blob = garage::StaticBlob();
  const auto* level = blob && licenseId ? blob->license.GetLevel(*licenseId) : nullptr;
  label->SetTag(level ? level->rankTag : "GENERAL_NA_SHORT");
}

// Like the licence, with an empty id also counted as no league.
void PlayerCardPage::SetLeague(const std::optional<std::string>& leagueId) {
  auto label = Label(leagueText);
  if (!label) return;
  const auto* blob = garage::StaticBlob();
  const auto* league = blob && leagueId && !leagueId->empty() ? blob->GetDataWithID<DataLeagueItem>(*leagueId) : nullptr;
  label->SetTag(league ? league->LocalizationTag() : "GENERAL_NA_SHORT");
}

void PlayerCardPage::SetTeamContent(const DataTeamsTrack& teamsTrack) {
  const auto& team = teamsTrack.teamContent;
  if (auto label = Label(teamNameText)) label->SetFormatOrDefault("MENU_TEAMS_NO_TEAM", "FORMAT_EMPTY", {team.name});
  if (auto label = Label(teamDescriptionText))
    label->SetFormatOrDefault("MENU_TEAMS_NO_DESCRIPTION", "FORMAT_EMPTY", {team.description});
  auto active = team.ActiveMembers();
  // A missing member list counts as none. With 12 active members and a maxSize of 30 the text
  // reads "12/30".
  size_t count = active ? active->size() : 0;
  if (memberCountText) memberCountText->SetText(std::to_string(count) + "/" + std::to_string(team.maxSize));
  if (seasonPointsText) seasonPointsText->SetText(std::to_string(team.score));
  if (teamTrophiesText) teamTrophiesText->SetText(std::to_string(team.trophies));
  if (teamIconWidget) teamIconWidget->SetContent(team.teamIcon, team.region, "");
}

// Takes the cheap way when every item exists, otherwise starts the building over.
void PlayerCardPage::InitializeGarageView(const answer::PlayerCardData& card) {
  if (carsComplete) {
    RefreshCars(card);
    return;
  }
  // Items half made for an earlier card are made again for this one.
  carsTask.Stop();
  // The task is stopped before this loop because it appends to the same lists.
  for (auto& item : allCars)
    if (item) Object::Destroy(item->OwnerRef());
  allCars.clear();
  unlockedCars.clear();
  carsTask = StartTask(task_LoadCars(card));
}

// Makes an item for every configured car, owned or not, so that later cards only need RefreshCars.
// The card is taken by value, since the caller's object may be gone when the task resumes in a
// later frame.
Task PlayerCardPage::task_LoadCars(answer::PlayerCardData card) {
  ShowCars(false);
  while (!garage::StaticBlob()) co_await NextFrame{};
  const StaticDataBlob& blob = *garage::StaticBlob();
  auto started = std::chrono::steady_clock::now();
  for (const auto& config : blob.configData) {
    auto owned = std::find_if(card.cars.begin(), card.cars.end(), [&](const auto& s) { return s.id == config.id; });
    bool isOwned = owned != card.cars.end();
    auto item = CarViewItem::Create(ui::Node(carGrid), "Car_" + config.id);
    // A car the player lacks gets a placeholder state, and its item is switched off until a card
    // that owns it comes.
    item->Initialize(config, isOwned ? *owned : DataCarState::Create_DummyMinState(config), card.mentors,
                     Bind(&PlayerCardPage::OnCarPressed));
    item->Owner().SetActive(isOwned);
    allCars.push_back(item);
    if (isOwned) unlockedCars.push_back(item);
    auto spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The clock is read after each item, so a frame always makes at least one. With items of 2 ms,
    // the third brings the total to 6 ms, over the limit of 5, and the rest wait for the next
    // frame.
    if (spent > static_cast<double>(INIT_TIMESTEP_MS)) {
      co_await NextFrame{};
      started = std::chrono::steady_clock::now();
    }
  }
  // Set only after the last item: a task stopped halfway leaves it false, and the next card builds
  // everything again.
  carsComplete = true;
  // Sorted while the grid is still hidden, so the cars do not jump about in view.
  SortCars(0);
  ShowCars(true);
}

// Reuses the items of the last card: matches them by car id, switches off those this player lacks
// and rebuilds unlockedCars from the rest. The sort goes back to the default.
void PlayerCardPage::RefreshCars(const answer::PlayerCardData& card) {
  unlockedCars.clear();
  for (auto& item : allCars) {
    if (!item) continue;
    auto owned = std::find_if(card.cars.begin(), card.cars.end(),
                              [&](const auto& s) { return s.id == item->CarData().id; });
    if (owned == card.cars.end()) {
      item->Owner().SetActive(false);
      continue;
    }
    item->Refresh(*owned, card.mentors);
    item->Owner().SetActive(true);
    unlockedCars.push_back(item);
  }
  SortCars(0);
  ShowCars(true);
}

void PlayerCardPage::ShowCars(bool show) {
  SetActive(carGrid, show);
  SetActive(loadingSpinner, !show);
}

// Reorders the owned cars only. A type outside 0 to 3 falls back to the default sort.
void PlayerCardPage::SortCars(int32_t sortingType) {
  if (sortingType < 0 || sortingType > 3) sortingType = 0;
  activeSort = sortingType;
  if (auto label = Label(sortingTypeText)) label->SetTag(SORT_KEYS[sortingType]);
  // The button of the active sort cannot be pressed, which also marks it.
  for (size_t i = 0; i < sortButtons.size(); ++i)
    if (sortButtons[i]) sortButtons[i]->SetInteractable(static_cast<int32_t>(i) != sortingType);
  Comparison compare = SORT_FUNCS[sortingType];
  // Cars that compare equal may land in any order. The comparison dereferences both items, so
  // unlockedCars must hold no empty reference.
  std::sort(unlockedCars.begin(), unlockedCars.end(),
            [compare](const Ref<CarViewItem>& a, const Ref<CarViewItem>& b) { return compare(*a, *b) < 0; });
  for (size_t i = 0; i < unlockedCars.size(); ++i) {
    unlockedCars[i]->Owner().SetSiblingIndex(static_cast<int>(i));
    // The item's index must equal its place in unlockedCars: OnCarPressed hands it to the car
    // view, and OnShowNextCar steps on from it.
    unlockedCars[i]->SetIndex(static_cast<int32_t>(i));
  }
}

// Among 5 cars, forward from 4 gives 0 and back from 0 gives 4. A lone car gives itself, and an
// empty list gives -1.
int32_t PlayerCardPage::NextIndex(int32_t currentIndex, bool forward, int32_t count) {
  if (count <= 0) return -1;
  int32_t next = forward ? currentIndex + 1 : currentIndex - 1;
  if (next >= 0 && next < count) return next;
  return forward ? 0 : count - 1;
}

void PlayerCardPage::OnCarPressed(Ref<CarViewItem> carItem) {
  if (!carItem || !PageManager::HasInstance()) return;
  // Kept in a member because OnShowNextCar refreshes this same view.
  carView = PageManager::Instance()->Push<StandaloneCarView>(PageIds::Overlay::STANDALONE_CAR_VIEW);
  if (!carView) return;
  carView->Initialize(carItem->CarData(), carItem->CarState(), mentors, carItem->Index(),
                      Bind(&PlayerCardPage::OnShowNextCar));
}

void PlayerCardPage::OnClick_Close() {
  if (PageManager::HasInstance()) PageManager::Instance()->ClosePage(*this);
}

void PlayerCardPage::OnShowNextCar(int32_t currentIndex, bool forward) {
  int32_t next = NextIndex(currentIndex, forward, static_cast<int32_t>(unlockedCars.size()));
  // The -1 of an empty list must be caught before the cast to size_t turns it into a huge index.
  if (next < 0 || !carView) return;
  const auto& item = unlockedCars[static_cast<size_t>(next)];
  // The view is told the new index, so its next step starts from there.
  carView->Refresh(item->CarData(), item->CarState(), mentors, next);
}

void PlayerCardPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  // The menus' header stands over the card's top; the race's stack has none, and the card takes the room.
  bool header = PageManager::HasInstance() && PageManager::Instance()->Header();
  // Replaces the top offset set in Build each time the page is shown.
  if (pageColumn) pageColumn->SetOffsets({0, 0}, {0, header ? -tabs_layout::HEADER_SPACE : -theme::GAP});
  // Opened by id alone (by a screen that cannot call the page), the parameter is the public id, and
  // none is the player's own card; a caller's Initialize right after the push starts a later opening.
  if (extraParam.empty())
    InitializeFromSelf();
  else
    InitializeFromId(extraParam);
}

void PlayerCardPage::OnContentActive(bool active) {
  Page::OnContentActive(active);
  // The driver's stage draws only while the card can be seen (not under the full-screen car view).
  if (stageRoot) stageRoot->SetActive(active && (state == DataState::Data || state == DataState::DataNoTeam));
}

// Finished car items survive for the next opening; half-made ones stay until InitializeGarageView
// clears them.
void PlayerCardPage::OnHide() {
  Page::OnHide();
  // Closed: whatever this opening still waits for is dropped, and its driver released.
  ++opening;
  selfTask.Stop();
  carsTask.Stop();
  ReleaseDriver();
  if (stageRoot) stageRoot->SetActive(false);
}

// The task goes first, since it still reads driverVisualization after its waits.
void PlayerCardPage::ReleaseDriver() {
  driverTask.Stop();
  if (driverVisualization) Object::Destroy(driverVisualization->OwnerRef());
  driverVisualization = {};
}

Task PlayerCardPage::task_LoadDriver(DataAvatarState avatarState) {
  // Each card stands its own driver: the last one goes first.
  if (driverVisualization) Object::Destroy(driverVisualization->OwnerRef());
  driverVisualization = {};
  // The spinner and the picture are opposites; they swap at the end of the task.
  SetActive(driverLoadingRoot, true);
  SetActive(driverImage, false);
  while (!garage::StaticBlob()) co_await NextFrame{};
  const StaticDataBlob& blob = *garage::StaticBlob();
  if (!driverRoot) co_return;
  // The driver streams only on a stage that is out: the card shows it once the card has its data.
  co_await Until([this] { return stageRoot && stageRoot->ActiveInHierarchy(); });
  driverRoot->SetActive(true);
  auto figure = Object::Create("Driver", driverRoot);
  driverVisualization = figure->Add<DriverVisualization>();
  std::optional<Color> skin;
  // An empty skin tone is passed on as no colour instead of being parsed.
  if (!avatarState.skinTone.empty()) skin = avatarState.SkinTone();
  driverVisualization->InitializeStandalone(avatarState.GetGender(),
                                            AvatarClothing(blob.clothing, avatarState, blob.sharedConfig.initialClothingSets),
                                            skin, DriverVisualization::State::GearTab, DriverVisualization::ANIM_GEARTAB,
                                            std::string(LAYER));
  // The wait also ends when the figure is gone, and the line after it then leaves.
  co_await Until([this] { return !driverVisualization || driverVisualization->Initialized(); });
  // A rig that did not load leaves the spinner up.
  if (!driverVisualization || driverVisualization->StreamingError()) co_return;
  while (driverVisualization && driverVisualization->IsStreaming()) co_await NextFrame{};
  // Reached only when streaming has ended, so a partly loaded driver is not shown.
  SetActive(driverLoadingRoot, false);
  SetActive(driverImage, true);
}

}  // namespace dravik
