// The licence tab on the sample game's five levels: what each page shows of past, current and future
// levels, the mission rows' progress, claim and go-to buttons and descriptions, and the claims, whose
// answers outlive the rows that sent them.
#include <gtest/gtest.h>

#include <filesystem>

#include "analytics/cache/analytics_cache.h"
#include "analytics/catalogue/analytics_constants.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/recording_backend.h"
#include "frontend/pages/menu_redirect.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/rewards_popup.h"
#include "garage/garage/garage_support.h"
#include "garage/licence/license_tab_view.h"
#include "garage_fixture.h"
#include "online/refresh_handler.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik::testing {
namespace {

using namespace AnalyticsConstants;

// The rewards page as the claims reach it: every batch it is handed.
class RecordingRewards : public Page, public IRewardsPage {
 public:
  void InitializeRewards(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>>,
                         std::optional<std::vector<DataOverflowActivation>>, ItemSource source, std::string,
                         std::function<void()>) override {
    for (auto& r : rewards) shown.push_back(r.value);
    sources.push_back(source);
  }
  void InitializeLootbox(const ResourceValue&, std::optional<std::vector<DataPerkActivation>>,
                         std::optional<std::vector<DataOverflowActivation>>, ItemSource, std::string,
                         std::function<void()>) override {}
  bool IsRunning() const override { return false; }
  void ClearPending() override {}
  void Enqueue(std::vector<ResourceValue> rewards, std::optional<std::vector<DataPerkActivation>> perks,
               std::optional<std::vector<DataOverflowActivation>> overflows, ItemSource source, std::string title,
               std::function<void()> done) override {
    InitializeRewards(std::move(rewards), std::move(perks), std::move(overflows), source, std::move(title),
                      std::move(done));
  }
  std::vector<std::string> shown;
  std::vector<ItemSource> sources;
};

struct AllowAll final : IAnalyticsConsent {
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService) const override { return true; }
};
// Outlives the world, whose end flushes the analytics back-ends, which read the plain preferences.
struct PrefsHolder {
  PrefsHolder() { UsePreferences(&prefs); }
  ~PrefsHolder() { UsePreferences(nullptr); }
  AllowAll consent;
  Preferences prefs{std::filesystem::temp_directory_path() / "dravik_license_tab_prefs.json"};
};

class LicenseTabTest : public PrefsHolder, public GarageTest {
 protected:
  void SetUp() override {
    LogInFully();
    ASSERT_TRUE(LocalizationHelper::LoadTable(Language::English,
                                              "KEY,en\nLEAGUE_DIRT,Dirt League\nMASTERY_TITLE_-1,No mastery\n"
                                              "DESC1,{0}|\nDESC2,{0}|{1}|\nDESC3,{0}|{1}|{2}\nLICENSE_LEVEL_2_MISSION_1_DESC,Race in the {0}\n"));
    AnalyticsCache::SetDataFolder({});
    AnalyticsCache::Reset();
    analytics = Object::Create("Analytics")->Add<AnalyticsManager>();
    backend = &static_cast<RecordingBackend&>(
        analytics->AddBackend(std::make_unique<RecordingBackend>(AnalyticsService::Engagement, analytics->Consent())));
    analytics->SetConsentSource(consent);
    analytics->SetStartGate([]() -> std::optional<std::string> { return std::string("player-1"); });
    rewardsPage = Page::Create<RecordingRewards>({.id = std::string(PageIds::Popup::LOOTBOX), .type = PageType::Popup});
    view = LicenseTabView::Create(ui::Node::Root("Profile"));
    view->Initialize(garage::StaticBlob()->license);
  }
  static inline const std::string VETERAN_STATE =
      R"({"currentLevel":"level_1","claimed":false,"missionProgress":{"level_1_mission_1":{"progress":3,"claimed":false},)"
      R"("level_1_mission_2":{"progress":5,"claimed":false},"level_1_mission_3":{"progress":0,"claimed":false}}})";
  // The sample veteran: level_1 current, its first mission done, the second half-way, the third not begun.
  static DataLicenseState Veteran() {
    DataLicenseState s;
    s.currentLevel = "level_1";
    s.missionProgress = {{"level_1_mission_1", {3, false}}, {"level_1_mission_2", {5, false}}, {"level_1_mission_3", {0, false}}};
    return s;
  }
  Ref<LicenseMissionItem> Row(size_t i) { return view->MissionItems().at(i); }
  static bool Shown(const Ref<Object>& o) { return o && o->ActiveSelf(); }
  static bool Shown(const Component* c) { return c && c->Owner().ActiveSelf(); }
  std::vector<std::string> Sent(const char* name) {
    StepSeconds(2, 0.1);
    std::vector<std::string> out;
    for (auto& e : backend->Received())
      if (e.name == name && e.data)
        if (auto* v = e.data->Find(DATA_KEY_LICENSE_MISSION); v && std::holds_alternative<std::string>(*v))
          out.push_back(std::get<std::string>(*v));
    return out;
  }
  void AnswerClaims(const std::string& path, const std::string& state, bool refuse = false) {
    Script(path, {[state, refuse](const Recorded&, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             if (refuse) res.SetHeader("x-status", "not_allowed");
             res.SetContent(refuse ? std::string("{}")
                                   : R"({"licenseState":)" + state + R"(,"rewards":{"rewards":[{"id":"SOFT_CURRENCY","value":"500"}]}})",
                            "application/json");
           }});
  }

  Ref<AnalyticsManager> analytics;
  RecordingBackend* backend = nullptr;
  Ref<RecordingRewards> rewardsPage;
  Ref<LicenseTabView> view;
};

TEST_F(LicenseTabTest, EachPageShowsItsLevelAsPastCurrentOrFuture) {
  // Five levels, the second current, rewards shown one level ahead (the sample's peek).
  ASSERT_EQ(view->LicenseData().levels.size(), 5u);
  ASSERT_EQ(view->LicenseData().maxPeek, 1);
  EXPECT_EQ(view->FinalPageItems().size(), 3u);
  EXPECT_EQ(view->FinalPageItemsLocked().size(), 3u);
  view->RefreshState(Veteran());
  EXPECT_EQ(view->CurrentPage(), 1) << "the first state shows the current level";
  struct Page {
    const char* number;
    const char* progress;  // the level's claimed missions
    const char* firstRow;
    bool levelPage, tick, claimLevel, missionsLocked, rewards;
    float rewardsAlpha;
  };
  for (auto [index, page] : std::vector<std::pair<int, Page>>{
           {0, {"1 / 5", "2/2", "1 / 1", true, true, false, false, true, 0.5f}},
           {1, {"2 / 5", "0/3", "3 / 3", true, false, true, false, true, 1}},
           {2, {"3 / 5", "0/3", "-", true, false, false, true, true, 1}},
           {3, {"4 / 5", "0/4", "-", true, false, false, true, false, 1}},
           {4, {"5 / 5", "0/0", "", false, false, false, true, false, 1}}}) {
    SCOPED_TRACE(index);
    view->ChangePage(index - *view->CurrentPage());
    EXPECT_EQ(view->textPage->GetText(), page.number);
    EXPECT_EQ(view->textProgress->GetText(), page.progress);
    if (!view->MissionItems().empty()) EXPECT_EQ(Row(0)->textProgress->GetText(), page.firstRow);
    EXPECT_EQ(Shown(view->rootPage), page.levelPage);
    EXPECT_EQ(Shown(view->rootFinalPage), !page.levelPage);
    EXPECT_EQ(view->imageLevelClaimed->Enabled(), page.tick);
    EXPECT_EQ(Shown(view->buttonClaimLevel.Get()), page.claimLevel);
    EXPECT_EQ(Shown(view->missionsLockedItem), page.missionsLocked);
    EXPECT_EQ(Shown(view->missionsProgressItem), !page.missionsLocked);
    EXPECT_EQ(!view->RewardItems().empty(), page.rewards);
    EXPECT_EQ(Shown(view->rewardsLockedDescription), !page.rewards);
    EXPECT_FLOAT_EQ(view->rewardsCanvas->alpha, page.rewardsAlpha);
    EXPECT_EQ(view->dotPageIndicator->Page(), index);
    EXPECT_FALSE(Shown(view->rewardsLockedItem));
    // What the earlier pages drew is gone, not piled up beside the new.
    EXPECT_EQ(view->rewardRow->ChildCount(), view->RewardItems().size());
    EXPECT_EQ(view->missionList->ChildCount(), view->MissionItems().size());
  }
  // The last page, not reached yet: its locked part.
  EXPECT_TRUE(Shown(view->rootFinalPageLocked));
  EXPECT_FALSE(Shown(view->rootFinalPageOpen));
  // The arrows stop at the ends; an opening goes back to the current level.
  view->OnClick_NextPage();
  EXPECT_EQ(view->CurrentPage(), 4);
  view->ChangePage(-9);
  EXPECT_EQ(view->CurrentPage(), 0);
  view->OnClick_PrevPage();
  EXPECT_EQ(view->CurrentPage(), 0);
  view->OnShow();
  EXPECT_EQ(view->CurrentPage(), 1);

  // Past levels' rows are claimed and dimmed; the current one's live, the future one's locked.
  view->ChangePage(-1);
  EXPECT_TRUE(Shown(Row(0)->imageClaimed));
  EXPECT_FLOAT_EQ(Row(0)->Alpha(), LicenseMissionItem::DONE_ALPHA);
  view->ChangePage(1);
  EXPECT_FLOAT_EQ(Row(0)->Alpha(), 1);
  EXPECT_EQ(view->buttonClaimLevel->ButtonState(), SpinnerButton::State::Locked);
}

TEST_F(LicenseTabTest, RowsShowProgressUpToTheTargetAndTheButtonThatFits) {
  auto state = Veteran();
  state.missionProgress["level_1_mission_1"].progress = 12;  // over the target of 3
  state.missionProgress.erase("level_1_mission_3");           // not listed by the server
  view->RefreshState(state);
  ASSERT_EQ(view->MissionItems().size(), 3u);
  EXPECT_EQ(Row(0)->textProgress->GetText(), "3 / 3");
  EXPECT_TRUE(Row(0)->Claimable());
  EXPECT_TRUE(Shown(Row(0)->buttonClaim.Get()));
  EXPECT_FALSE(Shown(Row(0)->buttonRedirect.Get()));
  EXPECT_EQ(Row(0)->background->GetColor(), Row(0)->colorClaimable);
  EXPECT_EQ(Row(1)->textProgress->GetText(), "5 / 10");
  EXPECT_FALSE(Shown(Row(1)->buttonClaim.Get()));
  EXPECT_FALSE(Shown(Row(1)->buttonRedirect.Get())) << "nowhere to lead to";
  // Unlisted: drawn locked, neither button.
  EXPECT_EQ(Row(2)->textProgress->GetText(), "-");
  EXPECT_TRUE(Shown(Row(2)->imageLocked));
  EXPECT_FALSE(Shown(Row(2)->buttonClaim.Get()));
  EXPECT_FALSE(Shown(Row(2)->buttonRedirect.Get()));

  // A locked row whose target is 0 (the first league) is not claimable either.
  view->ChangePage(1);
  ASSERT_EQ(Row(0)->MissionData().targetValue, 0);
  EXPECT_FALSE(Row(0)->Claimable());
  EXPECT_FALSE(Shown(Row(0)->buttonClaim.Get()));
  EXPECT_EQ(Row(0)->textDescription->LocalizedString(), "Race in the Dirt League");

  // The rows carry their mission id after their first-time-flow ids.
  view->RefreshState(Veteran());
  view->OnShow();
  EXPECT_EQ(Row(0)->buttonClaim->buttonData->Id(), "LICENSE_CLAIM_level_1_mission_1");
  EXPECT_EQ(Row(2)->buttonRedirect->Id(), "LICENSE_GOTO_level_1_mission_3");
  EXPECT_TRUE(Shown(Row(2)->buttonRedirect.Get()));
  EXPECT_EQ(Row(1)->highlightData->ID(), "LICENSE_MISSION_level_1_mission_2");

  // Every mission claimed, the level not yet: its claim button is live.
  for (auto& [id, entry] : state.missionProgress) entry = {10, true};
  state.missionProgress["level_1_mission_3"] = {1, true};
  view->RefreshState(state);
  EXPECT_EQ(view->buttonClaimLevel->ButtonState(), SpinnerButton::State::Active);
  EXPECT_EQ(view->textProgress->GetText(), "3/3");
}

TEST_F(LicenseTabTest, DescriptionsTakeTheirArgumentsByKind) {
  view->RefreshState(Veteran());
  auto row = Row(0);
  struct Case {
    const char* type;
    int32_t target;
    std::vector<std::string> parameters;
    const char* tag;  // one with as many places as the kind has arguments
    const char* shown;
  };
  for (auto& c : std::vector<Case>{
           {"car_mastery", 2, {}, "DESC3", "2|No mastery|#FFFFFF"},  // no parameter: level -1, its colour white
           {"car_mastery", 2, {"2"}, "DESC3", "2|MASTERY_TITLE_2|#C0C6CF"},
           {"car_mastery", 2, {"gold"}, "DESC3", "2|MASTERY_TITLE_0|#8A8F98"},  // unreadable: level 0
           {"league_rank", 0, {}, "DESC1", "Dirt League|"},
           {"league_rank", 9, {}, "DESC1", "?|"},  // outside the league list
           {"WIN_RACES", 4, {"x"}, "DESC2", "4|x|"},
           {"WIN_RACES", 4, {}, "DESC2", "4||"}}) {
    DataLicenseMission m;
    m.missionType = c.type;
    m.targetValue = c.target;
    m.missionParameters = c.parameters;
    m.descriptionTag = c.tag;
    row->SetDescription(m);
    EXPECT_EQ(row->textDescription->LocalizedString(), c.shown) << c.type << " " << c.target;
  }
}

TEST_F(LicenseTabTest, AMissionClaimOutlivesTheRowThatSentIt) {
  // The server's player stands where the sample veteran does.
  auto at = playerText.find(R"("licenseState")");
  ASSERT_NE(at, std::string::npos);
  auto end = playerText.find("}}}", at);
  ASSERT_NE(end, std::string::npos);
  playerText.replace(at, end + 3 - at, R"("licenseState":)" + VETERAN_STATE);
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
  // As the profile does: every identity refresh redraws the tab, which rebuilds its rows.
  RefreshHandler::Create<PlayerIdentity>(view->OwnerRef(), Callback<const PlayerIdentity*>([this](const PlayerIdentity* id) {
                                           if (id && view) view->RefreshState(id->licenseState);
                                         }));
  Step(2);
  ASSERT_EQ(view->MissionItems().size(), 3u);
  AnswerClaims("/v1/api/license/mission",
               R"({"currentLevel":"level_1","claimed":false,"missionProgress":{"level_1_mission_1":{"progress":3,"claimed":true},)"
               R"("level_1_mission_2":{"progress":5,"claimed":false},"level_1_mission_3":{"progress":0,"claimed":false}}})");
  auto sender = Row(0);
  sender->OnClick_ClaimReward();
  EXPECT_EQ(sender->buttonClaim->ButtonState(), SpinnerButton::State::Processing);
  // A page turn while the claim is away rebuilds the rows; so does the answer's own refresh.
  view->ChangePage(1);
  view->ChangePage(-1);
  EXPECT_FALSE(sender);
  // The row drawn anew keeps the claim busy: a second tap sends no second claim.
  EXPECT_EQ(Row(0)->buttonClaim->ButtonState(), SpinnerButton::State::Processing);
  Row(0)->OnClick_ClaimReward();
  ASSERT_TRUE(RunUntil([&] { return !rewardsPage->shown.empty(); }));
  EXPECT_EQ(rewardsPage->shown, std::vector<std::string>{"500"});
  EXPECT_EQ(rewardsPage->sources, std::vector<ItemSource>{ItemSource::License});
  EXPECT_EQ(Sent(EVENT_LICENSE_CLAIM_MISSION), std::vector<std::string>{"level_1_mission_1"});
  EXPECT_TRUE(Row(0)->imageClaimed->ActiveSelf()) << "drawn from the refreshed identity";
  auto sent = Received("/v1/api/license/mission");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].target.find("claimId=level_1_mission_1"), std::string::npos);

  // A refusal, cancelled at the queue's dialog, gives the row its button back and shows nothing.
  PlugPopups();
  AnswerClaims("/v1/api/license/mission", "{}", true);
  auto state = Veteran();
  state.missionProgress["level_1_mission_2"].progress = 10;
  view->RefreshState(state);
  auto row = Row(1);
  row->OnClick_ClaimReward();
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  EXPECT_EQ(row->buttonClaim->ButtonState(), SpinnerButton::State::Processing);
  popups->shown.back().first();
  ASSERT_TRUE(RunUntil([&] { return row->buttonClaim->ButtonState() == SpinnerButton::State::Active; }));
  EXPECT_EQ(rewardsPage->shown.size(), 1u);
}

TEST_F(LicenseTabTest, TheLevelClaimAsksOnlyWhenEveryMissionIsClaimedAndMovesOn) {
  auto state = Veteran();
  view->RefreshState(state);
  view->OnClick_ClaimLevel();
  Step(3);
  EXPECT_TRUE(Received("/v1/api/license/level").empty()) << "a locked claim only explains itself";

  for (auto& [id, entry] : state.missionProgress) entry.claimed = true;
  view->RefreshState(state);
  AnswerClaims("/v1/api/license/level", R"({"currentLevel":"level_2","claimed":false,"missionProgress":{}})");
  view->OnClick_ClaimLevel();
  EXPECT_EQ(view->buttonClaimLevel->ButtonState(), SpinnerButton::State::Processing);
  // The tab is redrawn before the answer comes (a page turn and back); the claim stays busy and the
  // answer still lands.
  view->ChangePage(-1);
  view->ChangePage(1);
  EXPECT_EQ(view->buttonClaimLevel->ButtonState(), SpinnerButton::State::Processing);
  view->ChangePage(-1);
  ASSERT_TRUE(RunUntil([&] { return !rewardsPage->shown.empty(); }));
  auto sent = Received("/v1/api/license/level");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].target.find("claimId=level_1"), std::string::npos);
  StepSeconds(2, 0.1);
  bool reported = false;
  for (auto& e : backend->Received()) reported = reported || e.name == EVENT_LICENSE_CLAIM_LEVEL;
  EXPECT_TRUE(reported);
}

TEST_F(LicenseTabTest, AnUnknownCurrentLevelShowsTheFirstPageAsFuture) {
  DataLicenseState state;
  state.currentLevel = "retired_level";
  view->RefreshState(state);
  EXPECT_EQ(view->CurrentPage(), 0);
  EXPECT_TRUE(Shown(view->missionsLockedItem));
  EXPECT_EQ(Row(0)->textProgress->GetText(), "-");
  EXPECT_EQ(view->textProgress->GetText(), "0/2");
  // The last page shows its locked part and no claim while the level is out of reach... and the claim
  // area stays for a level not yet claimed.
  view->ChangePage(4);
  EXPECT_TRUE(Shown(view->rootFinalPageLocked));
  EXPECT_TRUE(Shown(view->rootFinalPageClaim));
  // Reached: the open part and the claim; claimed: the claim area goes.
  state.currentLevel = "level_4";
  view->RefreshState(state);
  EXPECT_TRUE(Shown(view->rootFinalPageOpen));
  EXPECT_EQ(view->buttonClaimLevel->ButtonState(), SpinnerButton::State::Active);
  state.claimed = true;
  view->RefreshState(state);
  EXPECT_FALSE(Shown(view->rootFinalPageClaim));
}

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

struct RecordingTutorials final : ILicenceTutorials {
  bool IsShown(FeatureTutorial t) const override { return std::find(shown.begin(), shown.end(), t) != shown.end(); }
  void MarkShown(FeatureTutorial t) override { shown.push_back(t); }
  void Queue(FeatureTutorial t) override { queued.push_back(t); }
  std::vector<FeatureTutorial> shown, queued;
};

TEST_F(LicenseTabTest, GoToButtonsLeadToTheirPageOrTutorial) {
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
  MenuRedirect::Clear();
  DataLicenseState state;
  state.currentLevel = "level_0";
  state.missionProgress = {{"level_0_mission_1", {0, false}}, {"level_0_mission_2", {0, false}}};
  view->RefreshState(state);
  // A page: its id before the first '-', the rest handed to it.
  Row(1)->OnClick_Goto();
  ASSERT_TRUE(MenuRedirect::Pending());
  EXPECT_EQ(MenuRedirect::Pending()->pageId, "GARAGE");
  EXPECT_EQ(MenuRedirect::Pending()->extraParam, "UPGRADE");
  MenuRedirect::Clear();

  // A feature tutorial: nowhere to go while none is plugged; queued once plugged (the flow is complete).
  DataLicenseMission mission = Row(1)->MissionData();
  mission.redirect = DataLicenseRedirect{LicenseRedirectType::Tutorial, "STAR_UP"};
  Row(1)->SetContent(mission, 0, false, false);
  Row(1)->OnClick_Goto();
  EXPECT_FALSE(MenuRedirect::Pending());
  RecordingTutorials tutorials;
  LicenseMissionItem::PlugTutorials(&tutorials);
  Row(1)->OnClick_Goto();
  LicenseMissionItem::PlugTutorials(nullptr);
  EXPECT_EQ(tutorials.queued, std::vector<FeatureTutorial>{FeatureTutorial::StarUp});
}

}  // namespace
}  // namespace dravik::testing
