/*
 * Shows the mission picked on the career map and starts its race. Initialize binds one mission to
 * the texts, opponent, car and reward chips, while identity refreshes feed a fuel readout
 * recomputed once a second. A click on the race button runs a single launch task: fresh identity,
 * fuel check, ghost download, then the career session. Rebinding, closing, disabling and failed
 * steps all go through CancelRaceLaunch, which stops the task and its requests and puts the button
 * back.
 */
#include "career/map/career_mission_view.h"

#include <utility>

#include "career/map/career_page.h"
#include "data/identity/npc_visuals.h"
#include "engine/core/world.h"
#include "engine/ui/theme.h"
#include "frontend/pages/mentor/mentor_dialog_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/resources/resource_util.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "race/ghosts/ghosts_manager.h"
#include "race/session/career_progress_helper.h"
#include "race/session/session_manager.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/time/recurring_action.h"

namespace dravik {
namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RED{1, 0, 0, 1};

const ServerStaticData* StaticData() {
  if (!LoginManager::HasInstance()) return nullptr;
  auto& data = LoginManager::Instance()->StaticData();
  return data.Initialized() ? &data : nullptr;
}

std::optional<int64_t> ServerNow() {
  if (!ConnectionManager::HasInstance()) return std::nullopt;
  return ConnectionManager::Instance()->ServerBackedTimestamp();
}

void Show(const Ref<Object>& object, bool on) {
  if (object && object->ActiveSelf() != on) object->SetActive(on);
}

}  // namespace

float CareerMissionView::RetryDelay() const { return forceErrorCases ? 0.1f : 10.0f; }

void CareerMissionView::Start() {
  Show(rewardLayout.root, false);
  Show(buttonLoadingRoot, false);
  // A view bound before its Start must stay visible, so it hides itself only while it has no
  // mission.
  if (!hasData) Owner().SetActive(false);
}

void CareerMissionView::OnEnable() {
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&CareerMissionView::OnIdentityRefreshed),
                                                          "career_popover_identity", Priority::Minor);
}

void CareerMissionView::OnDisable() {
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = {};
  retryRoutine.Stop();
  CancelRaceLaunch();
}

void CareerMissionView::Initialize(const DataCareerEpisode& episodeData, const DataCareerMission& data,
                                   Ref<CareerPage> page, bool isLocked) {
  // A launch in progress belongs to the mission shown before; it never races this one.
  CancelRaceLaunch();
  hasData = true;
  locked = isLocked;
  missionData = data;
  careerPage = page;
  // Pictures may arrive after the view has moved to another mission; the number captured with each
  // request tells a late one apart.
  ++bindGeneration;
  auto episodeNumber = CareerProgressHelper::GetEpisodeDataIndex(episodeData.episodeId) + 1;
  episodeText->SetFormat("CAREER_EPISODE_NUMBERED_FORMAT", {"CAREER_NUMBER_" + std::to_string(episodeNumber)});
  missionText->SetFormat("CAREER_RACE_NUMBERED_FORMAT",
                         {std::to_string(CareerProgressHelper::GetMissionIndexInEpisode(data.missionId) + 1)});

  // The opponent and their car.
  auto* npcs = DataManager::NpcDatabase();
  opponentImage->SetTexture(nullptr);
  Show(opponentImage->OwnerRef(), false);
  std::optional<std::string> nameKey;
  if (npcs) {
    auto generation = bindGeneration;
    nameKey = npcs->GetVisuals(data.opponentId, ImageSize::Large, Bind([this, generation](const PictureAsset& picture) {
                                 if (generation != bindGeneration || !picture) return;
                                 opponentImage->SetTexture(picture);
                                 Show(opponentImage->OwnerRef(), true);
                               }));
  }
  opponentName->SetTag(nameKey.value_or(PLACEHOLDER_NAME));
  opponentInitial->SetText(theme::IconText(theme::Icon::Trophy));
  // Blanked first: if the new car cannot be looked up, the former mission's car must not remain on
  // show.
  carName->SetTag("");
  carClass->SetText("");
  if (npcs && StaticData())
    if (auto* car = StaticData()->Blob().GetDataWithID<DataCarConfig>(npcs->GetCarId(data.opponentId))) {
      carName->SetTag(car->LocalizationTag());
      carClass->SetText(car->tier);
    }
  carPower->SetText(std::to_string(data.power));

  // The rewards the player sees (points, tickets and perks have no chip): those to claim after the
  // win first, then the race's own.
  std::vector<ResourceValue> rewards;
  for (auto* list : {&data.ClaimableResources(), &data.RewardResources()})
    for (auto& r : ResourceUtil::GetVisibleRewards(*list))
      if (r.ID() != ResourceType::Undefined) rewards.push_back(r);
  Show(rewardRoot, !rewards.empty());
  // Chips are reused: after a mission with three rewards, one with a single reward shows items[0]
  // and hides the other two.
  while (items.size() < rewards.size()) {
    auto chip = RewardChip::Build(ui::Node(rewardLayout.root->Parent()), "Reward", 84);
    items.push_back(chip);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    Show(items[i].root, i < rewards.size());
    if (i < rewards.size()) items[i].Show(rewards[i]);
  }

  Show(dialogButton, !data.DialogStartTags().empty());
  Show(noFuelRequirementIndicator, data.ignoreFuel);
  Show(fuelDisplay, !data.ignoreFuel);
  if (isLocked) missionText->SetTag("GENERAL_LOCKED");
  Show(dimmer, isLocked);
  // The cancel at the top set the button by the former mission's lock; this sets it by the new
  // one.
  SetRaceButtonInteractable(!isLocked);
}

// Callers may pass true without checking: a locked mission keeps the button off, which
// CancelRaceLaunch relies on.
void CareerMissionView::SetRaceButtonInteractable(bool value) {
  if (raceButton) raceButton->SetInteractable(value && !locked);
}

void CareerMissionView::OnIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity) {
    textFuelAmount->SetText("-");
    textFuelMax->SetText("/?");
    textFuelAmount->SetColor(RED);
    textFuelMax->SetColor(RED);
    Show(noFuelRequirementIndicator, false);
    fuelAmount = 0;
    // At most one retry waits at a time; a refresh that again brings no identity schedules the
    // next.
    retryRoutine.Stop();
    retryRoutine = StartTask(task_Retry(RetryDelay()));
    return;
  }
  auto car = identity->GetActiveCarState();
  // The running timer holds a copy of the older car state, so it goes before a new one starts;
  // otherwise both would write the same texts.
  if (fuelTimerRefresh) Object::Destroy(fuelTimerRefresh);
  auto tick = [this, car] {
    // Fuel is worked out from the car state and the server clock, so the readout moves on without
    // another fetch.
    fuelAmount = car.fuel.GetCurrentValue(ServerNow());
    textFuelAmount->SetText(std::to_string(fuelAmount));
    textFuelMax->SetText("/" + std::to_string(car.fuel.generatedMax));
    auto color = fuelAmount >= 2 ? WHITE : RED;
    textFuelAmount->SetColor(color);
    textFuelMax->SetColor(color);
  };
  tick();
  fuelTimerRefresh = RecurringAction::Create(Ref<Component>(this), 1, tick);
}

Task CareerMissionView::task_Retry(float delay) {
  co_await RealSeconds{delay};
  if (refreshHandler) refreshHandler->Refresh();
}

// A click while a launch runs starts no second one. The floater goes by the last displayed amount;
// whether the race may start is decided later from a fresh identity.
void CareerMissionView::OnClick_Race() {
  if (fuelFloater && fuelAmount > 0) Show(fuelFloater, !missionData.ignoreFuel);
  if (!raceLaunchRoutine.IsRunning()) raceLaunchRoutine = StartTask(task_LaunchRace());
}

void CareerMissionView::OnClick_Close() {
  CancelRaceLaunch();
  if (careerPage) careerPage->DeselectMission();
  Show(fuelFloater, false);
  Owner().SetActive(false);
}

void CareerMissionView::OnClick_PlayDialog() {
  if (missionData.DialogStartTags().empty() || !PageManager::HasInstance()) return;
  if (auto mentor = PageManager::Require().Push<MentorDialogPage>(PageIds::Popup::MENTOR))
    mentor->InitializeLarge(missionData.opponentId, missionData.DialogStartTags(), "GENERAL_CONTINUE", {});
}

// Every step that fails calls CancelRaceLaunch and leaves. Closing or rebinding the view can end
// the task at a wait, so a callback that may come later must not refer to its locals.
Task CareerMissionView::task_LaunchRace() {
  SetRaceButtonInteractable(false);
  Show(buttonLoadingRoot, true);
  // The fuel check below needs the server's time.
  co_await Until([] { return ConnectionManager::TimeReady(); });
  ServerQuery<PlayerIdentity> answer([this](auto ok, auto fail) {
    // Keeps the id so that CancelRaceLaunch can cancel the request; -1 means none is pending.
    activeRequest = ServerAPI::API_GetIdentity(Priority::Major, std::move(ok), std::move(fail));
  });
  co_await Until([&] { return answer.IsDone(); });
  activeRequest = -1;
  const auto& fetched = answer.Data();
  if (answer.IsError() || !fetched) {
    CancelRaceLaunch();
    co_return;
  }
  auto identity = &*fetched;
  // Asks the fresh answer, not the amount on screen. Fuel of 1 passes, 0 opens the no-fuel
  // overlay, and a mission that ignores fuel skips the check.
  if (!missionData.ignoreFuel &&
      identity->GetActiveCarState().fuel.GetCurrentValue(ConnectionManager::ServerTime()) <= 0) {
    if (PageManager::HasInstance()) PageManager::Require().Push(PageIds::Overlay::NO_FUEL);
    CancelRaceLaunch();
    co_return;
  }
  if (!GhostsManager::HasInstance() || !SessionManager::HasInstance()) {
    CancelRaceLaunch();
    co_return;
  }
  auto& ghosts = GhostsManager::Require();
  // The ghosts manager is shared, so what an earlier race loaded is dropped before this query.
  ghosts.ClearData();

  auto& random = World::Get().Rng();
  std::vector<VisualOverride> overrides;
  auto* npcs = DataManager::NpcDatabase();
  auto* data = StaticData();
  // One override is made in either case, to match the one position asked for: the mission's
  // opponent, or a placeholder when the character or the static data cannot be found.
  if (auto* npc = npcs ? npcs->GetItem(missionData.opponentId) : nullptr; npc && data) {
    overrides.push_back(GetVisualOverride(*npc, data->Blob().clothing, random));
  } else {
    VisualOverride placeholder;
    placeholder.carId = PLACEHOLDER_CAR;
    placeholder.playerName = PLACEHOLDER_NAME;
    placeholder.playerIcon = DataPlayerIcon::Dummy();
    if (data) placeholder.avatarState = data->GenerateRandomAvatarState(random);
    overrides.push_back(std::move(placeholder));
  }

  std::vector<int32_t> positions{OPPONENT_POSITION};
  request::GhostQuery query;
  query.carId = identity->selectedCarID;
  query.gameMode = GameMode::Career;
  query.startPosition = positions;
  query.trackId = missionData.trackId;
  query.targetRaceTime = missionData.targetTime;
  ghosts.QueryGhosts(Priority::Major, query, positions, {InvalidDetails(identity->publicId, identity->PlayerName({}))});
  co_await Until([&] { return ghosts.GhostsReady() || ghosts.IsError(); });
  if (!ghosts.GhostsReady()) {
    // A failed download has had its own popup; a file that does not read is told here.
    if (ghosts.Unreadable()) GhostsManager::ShowUnreadableNotice();
    CancelRaceLaunch();
    co_return;
  }
  auto list = ghosts.GetGhosts(positions, GhostData::Sorting::None, {});
  for (size_t i = 0; i < list.size() && i < overrides.size(); ++i) list[i]->SetVisualOverride(overrides[i]);

  // The session may answer after this launch was cancelled, so the answer outlives the task.
  auto result = std::make_shared<std::optional<bool>>();
  // The callback holds its own reference to the page, so it does not need this view when the
  // session calls it.
  auto page = careerPage;
  SessionManager::Require().InitializeCareerSession(
      missionData,
      [page] {
        if (page && PageManager::HasInstance()) PageManager::Require().ClosePage(*page);
      },
      SessionGhosts(list.begin(), list.end()), [result](bool ok) { *result = ok; });
  co_await Until([&] { return result->has_value(); });
  if (!result->value_or(false)) {
    CancelRaceLaunch();
    co_return;
  }
  // A started race only lets go of the handle. The button stays off and the loading sign on until
  // a later CancelRaceLaunch, such as the one on disable, resets them.
  raceLaunchRoutine = {};
}

// Runs on each binding, close and disable as well as on failures, so it must also work with no
// launch running: activeRequest is -1 then and no identity request is cancelled.
void CareerMissionView::CancelRaceLaunch() {
  SetRaceButtonInteractable(true);
  Show(buttonLoadingRoot, false);
  raceLaunchRoutine.Stop();
  raceLaunchRoutine = {};
  if (activeRequest != -1 && ConnectionManager::HasInstance()) ConnectionManager::Instance()->CancelRequest(activeRequest);
  activeRequest = -1;
  if (GhostsManager::HasInstance()) GhostsManager::Require().CancelActiveRequests();
}

}  // namespace dravik
