/*
 * Runs the profile overlay while it is shown: which tab is open, which layout is visible and what
 * the identity's values fill. Two things start side by side in OnShow: a task that waits for the
 * static data and sets up the licence and the reputation track, and a refresh handler that brings
 * the identity. The tab strip's callbacks lead to OpenTab, which keeps currentTab and tells the
 * bodies when they open and close. OnHide stops both and sets currentTab back to -1, so that the
 * next show starts with no tab open.
 */
#include "garage/profile/profile_page.h"

#include <charconv>

#include "data/enums/feature_flag.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "garage/card/player_card_page.h"
#include "garage/gear/gear_tab_view.h"
#include "garage/licence/license_tab_view.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/ui/canvas_group_extension.h"

namespace dravik {
namespace {

// Null until a login manager exists and its static data is initialized. The instance is checked
// first because the rest goes through Instance().
const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

// One tab of the strip: buttonSuffix goes to SetButtonId, and a row without a marker leaves its
// tab without an attention marker.
struct TabRow {
  ProfilePage::ProfileTabs tab;
  const char* titleKey;
  const char* buttonSuffix;
  std::optional<AttentionCategory> marker;
};

// The tabs in the order they are built.
constexpr TabRow TAB_ROWS[] = {
    {ProfilePage::ProfileTabs::Reputation, "PROFILE_LEVEL", "REPUTATION", std::nullopt},
    {ProfilePage::ProfileTabs::License, "PROFILE_LICENSE", "LICENSE", AttentionCategory::License},
    {ProfilePage::ProfileTabs::Gear, "PROFILE_GEAR", "GEAR", AttentionCategory::Clothing},
    {ProfilePage::ProfileTabs::Mentors, "PROFILE_MENTORS", "MENTORS", AttentionCategory::Mentor},
};

}  // namespace

// The whole string has to be a number: "1" gives License, while "", "1x" and " 1" give Reputation.
// The value is cast without a range check, so "9" passes through, and TabId turns it into an empty
// id.
ProfilePage::ProfileTabs ProfilePage::ParseExtraParam(const std::string& extraParam) {
  int32_t value = 0;
  const char* end = extraParam.data() + extraParam.size();
  auto [at, error] = std::from_chars(extraParam.data(), end, value);
  if (extraParam.empty() || error != std::errc() || at != end) return ProfileTabs::Reputation;
  return static_cast<ProfileTabs>(value);
}

std::string ProfilePage::TabId(ProfileTabs tab) {
  switch (tab) {
    case ProfileTabs::Reputation: return "Reputation";
    case ProfileTabs::License: return "License";
    case ProfileTabs::Gear: return "Gear";
    case ProfileTabs::Mentors: return "Mentors";
    default: return {};
  }
}

// Any index outside the array gives an empty reference, so callers may pass currentTab even while
// it is -1.
Ref<ProfileTabView> ProfilePage::TabBody(ProfileTabs tab) const {
  int index = static_cast<int>(tab);
  return index >= 0 && index < TAB_COUNT ? tabCanvases[static_cast<size_t>(index)] : Ref<ProfileTabView>();
}

void ProfilePage::SetTabBody(ProfileTabs tab, Ref<ProfileTabView> body) {
  int index = static_cast<int>(tab);
  if (index < 0 || index >= TAB_COUNT || !body) return;
  CanvasGroupExtension::Ext_SetVisiblity(*body->CanvasGroup(), index == currentTab);
  tabCanvases[static_cast<size_t>(index)] = body;
}

void ProfilePage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  Initialize(ParseExtraParam(extraParam));
  if (layoutView) layoutView->SetActiveLayout(LayoutType::Loading);
  // The old task and the old handler go before new ones are made, so a second show without a hide
  // between does not leave two of either running.
  initializeTask.Stop();
  initializeTask = StartTask(task_Initialize());
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Feature,
                                               {std::string(json::EnumToString(FeatureFlag::Profile))});
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(
      OwnerRef(), Bind(&ProfilePage::OnPlayerIdentityRefreshed), "profile_identity", Priority::Minor);
}

Task ProfilePage::task_Initialize() {
  // Nothing here orders this task against the identity handler, so the views' Initialize and
  // RefreshState may come in either order.
  co_await Until([] { return LoadedData() != nullptr; });
  const StaticDataBlob* blob = LoadedData();
  if (licenseView) licenseView->Initialize(blob->license);
  if (scroller && careerTrackContainer) scroller->Initialize(blob->repTrackRewards.Items(), ui::Node(careerTrackContainer));
}

void ProfilePage::Initialize(ProfileTabs initialTab) {
  if (!tabGroup) return;
  // The strip outlives a hide, so without this flag each show would add the four tabs again.
  if (!initialized) {
    for (auto& row : TAB_ROWS) {
      ProfileTabs value = row.tab;
      auto tab = tabGroup->GenerateTab(TabId(value), Bind([this, value] { OpenTab(value); }), {});
      tab->SetTitle(row.titleKey, {});
      if (row.marker) tab->SetAttentionMarker({AttentionDetails{*row.marker, {}}});
      tab->SetButtonId(row.buttonSuffix);
    }
    initialized = true;
  }
  tabGroup->SelectTab(TabId(initialTab));
}

void ProfilePage::Navigate(const std::string& extraParam) {
  if (tabGroup) tabGroup->SelectTab(TabId(ParseExtraParam(extraParam)));
}

std::vector<Ref<Object>> ProfilePage::Combiners() const {
  return gearView ? gearView->previewObjects : std::vector<Ref<Object>>{};
}

void ProfilePage::OpenTab(ProfileTabs tab) {
  int index = static_cast<int>(tab);
  // Choosing the open tab again does nothing, so its body gets no second OnShow.
  if (index == currentTab) return;
  for (auto& object : Combiners())
    if (object) object->SetActive(tab == ProfileTabs::Gear);
  for (int i = 0; i < TAB_COUNT; ++i)
    if (auto& body = tabCanvases[static_cast<size_t>(i)])
      CanvasGroupExtension::Ext_SetVisiblity(*body->CanvasGroup(), i == index);
  // currentTab must still hold the old index here. Going from Gear (2) to License (1), body 1 is
  // already the visible one, body 2 gets OnClose, then currentTab becomes 1 and body 1 gets
  // OnShow. From -1 there is no body to close.
  if (auto leaving = TabBody(static_cast<ProfileTabs>(currentTab))) leaving->OnClose();
  currentTab = index;
  if (auto opened = TabBody(tab)) opened->OnShow();
}

void ProfilePage::OnPlayerIdentityRefreshed(const PlayerIdentity* identity) {
  // A null identity shows the error layout and leaves the texts and the icon as they were.
  if (!identity) {
    if (layoutView) layoutView->SetActiveLayout(LayoutType::Error);
    return;
  }
  if (layoutView) layoutView->SetActiveLayout(LayoutType::Ready);
  if (licenseView) licenseView->RefreshState(identity->licenseState);
  int32_t reputation = identity->Reputation();
  if (scroller) scroller->RefreshState(reputation, identity->ReputationState());
  if (textCareerPoints) textCareerPoints->SetText(std::to_string(reputation));
  if (textTrackPoints) textTrackPoints->SetText(std::to_string(reputation));
  SetIcon(identity->playerIcon.iconId, identity->playerIcon.badgeId);
  SetName(identity->PlayerName(LocalizationHelper::Find("GENERAL_YOU")));
}

void ProfilePage::SetIcon(const std::string& iconId, const std::string& badgeId) {
  if (playerIconWidget) playerIconWidget->SetIcon(DataPlayerIcon::Create(iconId, badgeId));
}

void ProfilePage::SetName(const std::string& playerName) {
  // The player's name goes in as an argument of the format and not as a text key.
  if (textPlayerName) textPlayerName->SetFormat("FORMAT_EMPTY", {playerName});
}

void ProfilePage::OnClick_Retry() {
  // The answer comes back through OnPlayerIdentityRefreshed, which replaces the loading layout
  // with Ready or Error.
  if (layoutView) layoutView->SetActiveLayout(LayoutType::Loading);
  if (refreshHandler) refreshHandler->Refresh();
}

void ProfilePage::OnClick_Close() { PageManager::Require().Pop(PageId()); }

void ProfilePage::OnBackButtonPressed() { OnClick_Close(); }

void ProfilePage::OnClick_OpenPlayerCard() {
  if (auto card = PageManager::Require().Push<PlayerCardPage>(PageIds::Overlay::PLAYER_CARD)) card->InitializeFromSelf();
}

void ProfilePage::OnClick_OpenActivePerks() { PageManager::Require().Push(PageIds::Overlay::ACTIVE_PERKS); }

void ProfilePage::OnClick_EditPlayer() { PageManager::Require().Push(PageIds::Overlay::PLAYER_EDIT); }

void ProfilePage::OnHide() {
  Page::OnHide();
  initializeTask.Stop();
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = {};
  // The open body is told before the reset, since TabBody needs the old index. Without the -1,
  // showing the page again on the same tab would end at OpenTab's first check and the body would
  // get no OnShow.
  if (auto open = TabBody(static_cast<ProfileTabs>(currentTab))) open->OnClose();
  currentTab = -1;
}

}  // namespace dravik
