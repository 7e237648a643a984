/*
 * Controls which header groups show, handles the buttons and keeps the player and team data up to
 * date. OnEnable subscribes to the player's identity, and the first good identity starts the team
 * subscription. A null answer from either goes to StartRetry, which waits, puts teamsState back to
 * Uninitialized and asks for the identity again, and a good answer to that leads on to the teams.
 */
#include "frontend/widgets/header/menu_header.h"

#include "engine/ui/layout.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/ui/canvas_group_extension.h"

namespace dravik {

void MenuHeader::Awake() { SetState(HeaderState::CurrencyProfile); }

void MenuHeader::OnEnable() {
  // Being enabled again must not add a second identity subscription.
  if (started) return;
  started = true;
  auto holder = Object::Create("IdentityHandler", OwnerRef());
  identityHandler = RefreshHandler::Create<PlayerIdentity>(holder, Bind(&MenuHeader::OnIdentityRefreshed),
                                                           "menu_header_identity", Priority::Minor);
}

void MenuHeader::SetHeaderState(HeaderState state) {
  if (auto header = Instance()) header->SetState(state);
}

void MenuHeader::SetState(HeaderState state) {
  // Inherit leaves the current state in place, so State() never returns it after this call.
  if (state == HeaderState::Inherit) return;
  headerState = state;
  using enum HeaderState;
  bool header = state != None;
  bool profile = state == CurrencyProfile || state == CurrencyProfileRep;
  bool back = state == CurrencyBack || state == Back;
  bool rep = state == CurrencyProfileRep;
  // Also true for None, where it makes no difference because the root group is hidden.
  bool currency = state != Back;
  // A hidden group also gives up its place in the strip's row.
  auto set = [](const Ref<ui::CanvasGroup>& group, bool visible) {
    if (!group) return;
    CanvasGroupExtension::Ext_SetVisiblity(*group, visible);
    if (auto element = group->Owner().Get<ui::LayoutElement>()) element->SetIgnoreLayout(!visible);
  };
  set(rootCanvas, header);
  set(profileCanvas, profile);
  set(backCanvas, back);
  set(repCanvas, rep);
  for (auto& c : currencyCanvases) set(c, currency);
}

float MenuHeader::RetryDelay() { return forcedNetworkErrors ? RETRY_SECONDS_FORCED_ERRORS : RETRY_SECONDS; }

void MenuHeader::OnClick_OpenSettingsMenu() {
  if (auto pages = PageManager::Instance()) pages->Push(PageIds::Overlay::SETTINGS);
}

void MenuHeader::OnClick_OpenProfilePage() {
  if (auto pages = PageManager::Instance()) pages->Push(PageIds::Overlay::PROFILE);
}

void MenuHeader::OnClick_BackButton() {
  auto pages = PageManager::Instance();
  if (!pages) return;
  auto top = pages->TopmostPage();
  // A dialog that only its buttons close stays up.
  if (!top || top->Type() == PageType::MainPage || top->ClosesOnlyByButtons()) return;
  pages->Pop(top->PageId());
}

void MenuHeader::OnIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity) {
    // A failed refresh blanks the name until a later one succeeds.
    if (textPlayerName) textPlayerName->Debug_SetText({});
    if (textTeamName) textTeamName->Debug_SetText({});
    StartRetry();
    return;
  }
  if (textPlayerName) {
    // A player who has not chosen a name yet is "you", as before the first-time flow reaches the cars.
    std::string you = LocalizationHelper::Find("GENERAL_YOU");
    std::string name = identity->PlayerName(you);
    textPlayerName->SetFormat("FORMAT_EMPTY", {name.empty() ? you : name});
  }
  if (playerIconWidget) playerIconWidget->SetIcon(identity->playerIcon);
  // Later identity refreshes stop here, so they update the name and icon without asking for the
  // team again.
  if (teamsState != TeamsState::Uninitialized) return;
  // Set before the request, so an identity that arrives while the team's answer is pending does
  // not ask twice.
  teamsState = TeamsState::Initializing;
  if (teamsHandler) {
    // One team subscription for the header's life: a retry asks it again instead of adding another.
    teamsHandler->Refresh();
    return;
  }
  auto holder = Object::Create("TeamsHandler", OwnerRef());
  teamsHandler = RefreshHandler::Create<answer::TeamsTrackWrapper>(
      holder, Bind(&MenuHeader::OnTeamTrackWrapperRefreshed), "menu_header_teams", Priority::Minor);
}

void MenuHeader::OnTeamTrackWrapperRefreshed(const answer::TeamsTrackWrapper* wrapper) {
  if (!wrapper) {
    if (textTeamName) textTeamName->Debug_SetText({});
    StartRetry();
    return;
  }
  // Having no team is a valid answer too, so it counts as initialized and starts no retry.
  teamsState = TeamsState::Initialized;
  auto hideEmblem = [&](bool hide) {
    if (teamIconWidget) teamIconWidget->Owner().SetActive(!hide);
  };
  if (!wrapper->teamsTrack) {
    if (textTeamName) textTeamName->SetTag("MENU_TEAMS_NO_TEAM");
    hideEmblem(true);
    return;
  }
  auto& team = wrapper->teamsTrack->teamContent;
  if (textTeamName) textTeamName->SetFormat("FORMAT_EMPTY", {team.name});
  hideEmblem(false);
  if (teamIconWidget) {
    // There may be no best badge; the widget then gets an empty badge id.
    auto* best = DataTeamSeasonBadges::GetBestBadge(team.teamSeasonBadges);
    teamIconWidget->SetContent(team.teamIcon, team.region, best ? best->badgeId : std::string());
  }
}

void MenuHeader::StartRetry() {
  // One retry at a time: failures while one waits join it.
  if (retryTask.IsRunning()) return;
  retryTask = StartTask(task_Retry(RetryDelay()));
}

Task MenuHeader::task_Retry(float delay) {
  co_await RealSeconds{delay};
  // Must come before the identity refresh: after a failed team answer the state is still
  // Initializing, and OnIdentityRefreshed would return before asking for the team.
  teamsState = TeamsState::Uninitialized;
  if (identityHandler) identityHandler->Refresh();
  else if (teamsHandler) teamsHandler->Refresh();
}

}  // namespace dravik
