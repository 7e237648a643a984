// The mentors on the sample game's data: the tab's order of cards and its power bar, the info page's
// profile and level rows, the level-up's button through a request, its answer and its failure, the
// red dots, and the scroll to the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analytics/catalogue/analytics_constants.h"
#include "analytics/dispatch/analytics_manager.h"
#include "frontend/pages/page_ids.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "garage/mentors/mentor_info_page.h"
#include "garage/mentors/mentors_tab_view.h"
#include "frontend/pages/webview/custom_link_handler.h"
#include "garage_fixture.h"
#include "platform/url_opener.h"
#include "support/sample_tables.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/text/colors.h"

namespace dravik::testing {
namespace {

class AllowAll : public IAnalyticsConsent {
 public:
  bool Ready() const override { return true; }
  bool Allowed(AnalyticsService) const override { return true; }
};

// A back-end that keeps every event it is given.
class RecordingBackend : public AnalyticsBackend {
 public:
  explicit RecordingBackend(const IAnalyticsConsent& consent) : AnalyticsBackend(AnalyticsService::Engagement, consent) {}
  std::vector<AnalyticsEvent> events;

 protected:
  void OnInitialize() override {
    SetReady(true);
    SetConsent(true);
  }
  void OnConsentsChanged() override { SetConsent(true); }
  void OnTrackEvent(const AnalyticsEvent& event) override { events.push_back(event); }
};

using State = BoostLevelBlock::LevelBlockState;
using Button = SpinnerButton::State;

class MentorsTest : public GarageTest {
 protected:
  void SetUp() override {
    auto data = Object::Create("Data")->Add<DataManager>();
    ASSERT_TRUE(data->LoadTexts(SampleTables()));
    LogInFully();
    info = Page::Create<MentorInfoPage>({.id = std::string(PageIds::Overlay::MENTOR_INFO), .type = PageType::Fullscreen});
  }
  // The player's identity in the cache, as an answer would leave it, told to every view.
  void SetIdentity(std::vector<DataMentorState> mentors, int64_t coins) {
    auto p = Player();
    p.mentorStates = std::move(mentors);
    p.Refresh_AddResource(ResourceType::SoftCurrency, coins);
    manager->SetCache(p);
    manager->OnCacheRefreshed(typeid(PlayerIdentity));
  }
  Ref<MentorInfoPage> Open(const std::string& mentorId) {
    auto page = pages->Push<MentorInfoPage>(PageIds::Overlay::MENTOR_INFO, mentorId);
    Step(2);
    return page;
  }
  static std::vector<std::string> Ids(const MentorsTabView& tab) {
    std::vector<std::string> ids;
    for (auto& card : tab.Cards()) ids.push_back(card->Mentor().mentorId + (card->IsLocked() ? " locked" : ""));
    return ids;
  }
  static Ref<MentorItem> Card(const MentorsTabView& tab, const std::string& id) {
    for (auto& card : tab.Cards())
      if (card->Mentor().mentorId == id) return card;
    return {};
  }
  // Answers the level-up as the local server would: the mentors and the coins after it.
  void AnswerLevelUp(const std::string& mentors, int64_t coins) {
    Script("/v1/api/mentor/upgrade", {[mentors, coins](const Recorded&, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             res.SetContent(fmt::format(R"({{"mentors":{},"inventory":{{"resources":[{{"id":"SOFT_CURRENCY","value":"{}"}}]}}}})",
                                        mentors, coins),
                            "application/json");
           }});
  }

  // Analytics that start at once and keep what they are given.
  RecordingBackend& StartAnalytics() {
    static AllowAll consent;  // outlives the world, whose end flushes the back-ends
    analytics = Object::Create("Analytics")->Add<AnalyticsManager>();
    analytics->SetConsentSource(consent);
    auto& recorder = static_cast<RecordingBackend&>(analytics->AddBackend(std::make_unique<RecordingBackend>(consent)));
    analytics->SetStartGate([]() -> std::optional<std::string> { return std::string("p1"); });
    return recorder;
  }
  // The level-up reports delivered so far: (mentor, level before).
  std::vector<std::pair<std::string, double>> LevelUpReports(const RecordingBackend& recorder) {
    RunFor(0.5);
    analytics->FlushAll();
    std::vector<std::pair<std::string, double>> out;
    for (auto& e : recorder.events)
      if (e.name == AnalyticsConstants::EVENT_MENTOR_LEVEL_UP) out.emplace_back(e.text.value_or(""), e.value.value_or(-1));
    return out;
  }
  void TearDown() override {
    if (analytics) Object::Destroy(analytics->OwnerRef());
    Step();
  }

  Ref<MentorInfoPage> info;
  Ref<AnalyticsManager> analytics;
};

TEST_F(MentorsTest, TheTabListsUnlockedMentorsFirstWithTheirPowerAndRebuildsOnlyWhenReopened) {
  // Sample boosts: MENTOR_1 2 + 3 + 4, the six mentors 61 in all; display numbers are 4.4 times.
  SetIdentity({{"MENTOR_1", 2, 3}, {"MENTOR_2", 0, 1}, {"MENTOR_10", 0, 5}}, 5000);
  auto root = ui::Node::Root("Tab");
  auto tab = MentorsTabView::Create(root);
  tab->OnShow();
  Step(2);
  EXPECT_EQ(Ids(*tab), (std::vector<std::string>{"MENTOR_1", "MENTOR_10", "MENTOR_2 locked", "MENTOR_3 locked",
                                                 "MENTOR_4 locked", "MENTOR_5 locked"}));
  EXPECT_EQ(tab->powerAmountText->GetText(), "22");
  EXPECT_EQ(tab->totalPowerText->GetText(), "/268");
  EXPECT_FLOAT_EQ(tab->powerSlider->FillAmount(), 5.0f / 61.0f);
  // Level 0 with the tokens for level 1: the badge instead of the bar.
  auto ready = Card(*tab, "MENTOR_10");
  EXPECT_TRUE(ready->levelUp->ActiveSelf());
  EXPECT_FALSE(ready->sliderObject->ActiveSelf());
  EXPECT_EQ(ready->tokenCountText->GetText(), "5/5");
  auto training = Card(*tab, "MENTOR_1");
  EXPECT_FALSE(training->levelUp->ActiveSelf());
  EXPECT_TRUE(training->sliderObject->ActiveSelf());
  EXPECT_EQ(training->tokenCountText->GetText(), "3/15");
  EXPECT_EQ(training->levelText->GetText(), "2");
  EXPECT_FLOAT_EQ(training->slider->FillAmount(), 0.2f);

  // Later identities move the bar and the cards redraw themselves, but a mentor unlocked meanwhile
  // keeps its locked card until the tab opens again.
  SetIdentity({{"MENTOR_1", 3, 0}, {"MENTOR_2", 0, 5}, {"MENTOR_10", 0, 5}}, 5000);
  Step();
  ASSERT_TRUE(training);
  EXPECT_EQ(tab->powerAmountText->GetText(), "40");
  EXPECT_FALSE(training->tokenCountText->Owner().ActiveSelf()) << "fully trained";
  EXPECT_EQ(training->levelText->GetText(), "3");
  EXPECT_TRUE(Card(*tab, "MENTOR_2")->IsLocked());
  tab->OnClose();
  tab->OnShow();
  Step(2);
  EXPECT_FALSE(training) << "reopening builds new cards";
  EXPECT_EQ(Ids(*tab)[1], "MENTOR_2");
  // A failed fetch changes nothing.
  tab->OnPlayerIdentityRefreshed(nullptr);
  EXPECT_EQ(tab->Cards().size(), 6u);
}

TEST_F(MentorsTest, AMentorWithoutLevelsIsNeverLockedAndItsPageScrollsToTheTop) {
  DataMentor empty{.mentorId = "MENTOR_EMPTY"};
  EXPECT_FALSE(MentorsTabView::IsMentorLocked({"MENTOR_EMPTY", 0, 0}, empty));
  DataMentor one{.mentorId = "M", .mentorLevels = {DataMentorLevel{.tokenLimit = 5}}};
  EXPECT_TRUE(MentorsTabView::IsMentorLocked({"M", 0, 4}, one));
  EXPECT_FALSE(MentorsTabView::IsMentorLocked({"M", 0, 5}, one));
  EXPECT_FALSE(MentorsTabView::IsMentorLocked({"M", 1, 0}, one));
  // The scroll target: the top without rows; the row after the levels reached otherwise.
  EXPECT_FLOAT_EQ(MentorInfoPage::NextLevelScrollPosition(1000, 500, 0, 0), 1);
  EXPECT_FLOAT_EQ(MentorInfoPage::NextLevelScrollPosition(1000, 500, 5, 1), 1 - (0.5f + 0.2f));
  EXPECT_FLOAT_EQ(MentorInfoPage::NextLevelScrollPosition(1000, 500, 5, 4), 0);

  SetIdentity({{"MENTOR_EMPTY", 0, 3}}, 100);
  ASSERT_TRUE(pages->Push(PageIds::Overlay::MENTOR_INFO));
  info->Initialize(empty);
  RunFor(1);
  EXPECT_TRUE(info->Rows().empty());
  // At the top, and not at a position divided by no rows.
  auto content = info->scrollRect->ContentBounds();
  ASSERT_TRUE(std::isfinite(content.max.y));
  EXPECT_NEAR(content.max.y, info->scrollRect->ViewBounds().max.y, 1);
  EXPECT_TRUE(info->tokenMaximum->TextEnabled()) << "no next level";
}

TEST_F(MentorsTest, ThePageShowsTheLockTheFaintPortraitAndTheMaximum) {
  SetIdentity({{"MENTOR_2", 0, 5}, {"MENTOR_1", 3, 4}}, 5000);
  auto page = Open("MENTOR_2");
  ASSERT_EQ(page, info);
  EXPECT_EQ(info->MentorId(), "MENTOR_2");
  EXPECT_EQ(info->nameText->Key(), "FORMAT_EMPTY");
  EXPECT_TRUE(info->lockImage->ActiveSelf());
  EXPECT_FLOAT_EQ(info->mentorImage->GetColor().a, 0.1f);
  EXPECT_TRUE(info->levelUpAvailableText->TextEnabled());
  EXPECT_EQ(info->tokenCountText->GetText(), "5");
  EXPECT_EQ(info->tokenLimitText->GetText(), "/5");
  EXPECT_EQ(info->tokenCountText->GetColor(), Colors::yellow) << "the limit is reached";
  EXPECT_FALSE(info->tokenMaximum->TextEnabled());
  ASSERT_EQ(info->Rows().size(), 3u);

  // The last level: the maximum in place of the numbers, and nothing to level up.
  pages->Pop(PageIds::Overlay::MENTOR_INFO);
  Step();
  Open("MENTOR_1");
  EXPECT_FALSE(info->lockImage->ActiveSelf());
  EXPECT_FLOAT_EQ(info->mentorImage->GetColor().a, 1);
  EXPECT_TRUE(info->tokenMaximum->TextEnabled());
  EXPECT_FALSE(info->tokenCountText->Enabled());
  EXPECT_FALSE(info->tokenLimitText->Enabled());
  EXPECT_FALSE(info->levelUpAvailableText->TextEnabled());
  // Only the kinds of link the mentor has show.
  std::vector<bool> shown;
  for (auto& social : info->socialButtons) shown.push_back(social.Enabled());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));  // twitter and youtube
}

// A system browser that keeps what it is given.
class RecordingBrowser : public UrlOpener {
 public:
  bool Open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

TEST_F(MentorsTest, ALinkOpensInTheBrowserAndIsReportedWithItsMedia) {
  RecordingBrowser browser;
  CustomLinkHandler::PlugUrlOpener(&browser);
  auto& recorder = StartAnalytics();
  SetIdentity({{"MENTOR_1", 1, 0}}, 100);
  Open("MENTOR_1");
  info->OnClick_OpenLinkYoutube();
  info->OnClick_OpenLinkFacebook();  // the mentor has none: nothing opens, nothing is reported
  CustomLinkHandler::PlugUrlOpener(nullptr);
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://dravik.example/mentors/ash/videos"}));
  RunFor(0.5);
  analytics->FlushAll();
  std::vector<std::string> media;
  for (auto& e : recorder.events)
    if (e.name == AnalyticsConstants::EVENT_MENTOR_LINK_OPEN && e.data)
      if (auto* value = e.data->Find("media"); value && std::holds_alternative<std::string>(*value))
        media.push_back(*e.text + ":" + std::get<std::string>(*value));
  EXPECT_EQ(media, (std::vector<std::string>{"MENTOR_1:youtube"}));
}

TEST_F(MentorsTest, TheRowsFollowTheLevelAndPriceTheNextOne) {
  // MENTOR_4: five levels; level 3 takes 15 tokens and 2600 coins; level 5 gives 5 nitro, shown as 22.
  SetIdentity({{"MENTOR_4", 2, 20}}, 2000);
  Open("MENTOR_4");
  auto& rows = info->Rows();
  ASSERT_EQ(rows.size(), 5u);
  std::vector<State> states(rows.size());
  std::transform(rows.begin(), rows.end(), states.begin(), [](auto& row) { return row->State(); });
  EXPECT_EQ(states, (std::vector<State>{State::Unlocked, State::Unlocked, State::LevelUp, State::Locked, State::Locked}));
  EXPECT_TRUE(rows[3]->lockImage->ActiveSelf());
  EXPECT_FALSE(rows[2]->lockImage->ActiveSelf());
  EXPECT_EQ(rows[0]->background->GetColor(), Colors::mentor_level_unlocked);
  EXPECT_EQ(rows[4]->background->GetColor(), Colors::mentor_level_locked);
  auto line = rows[4]->amountParent->Children();
  ASSERT_EQ(line.size(), 1u) << "exactly one boost line";
  EXPECT_EQ(line[0]->Get<BoostAmountBlock>()->AmountLabel(), "+22");
  EXPECT_EQ(rows[2]->levelNumberText->GetText(), "3");
  EXPECT_EQ(rows[2]->upgradeCostText->GetText(), "2600");

  // Enough tokens, too few coins: a red price, no button, and the row still lights up after 0.3 s.
  auto& next = rows[2];
  EXPECT_EQ(next->upgradeCostText->GetColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(next->button->ButtonState(), Button::Inactive);
  EXPECT_NE(next->background->GetColor(), Colors::mentor_level_up);
  RunFor(0.4);
  EXPECT_EQ(next->background->GetColor(), Colors::mentor_level_up);

  // Too few tokens: the price's ground greys and nothing lights up.
  SetIdentity({{"MENTOR_4", 2, 3}}, 9000);
  RunFor(0.4);
  EXPECT_EQ(next->levelUpBG->GetColor(), Colors::mentor_level_locked_text);
  EXPECT_EQ(next->upgradeCostText->GetColor(), Color::White());
  EXPECT_EQ(next->button->ButtonState(), Button::Inactive);
  EXPECT_FALSE(next->LightingUp());
}

TEST_F(MentorsTest, ALevelUpStaysProcessingThroughARefreshAndReportsTheLevelBefore) {
  auto& recorder = StartAnalytics();
  SetIdentity({{"MENTOR_4", 2, 20}}, 9000);
  Open("MENTOR_4");
  auto next = info->Rows()[2];
  ASSERT_EQ(next->button->ButtonState(), Button::Active);
  AnswerLevelUp(R"([{"id":"MENTOR_4","level":3,"tokens":5}])", 6400);
  next->OnClick_LevelUp();
  EXPECT_EQ(next->button->ButtonState(), Button::Processing);
  // A refresh from elsewhere while the request is in flight must not offer the level again.
  manager->OnCacheRefreshed(typeid(PlayerIdentity));
  EXPECT_EQ(next->button->ButtonState(), Button::Processing);
  next->OnClick_LevelUp();
  ASSERT_TRUE(RunUntil([&] { return !next->RequestPending(); }));
  EXPECT_EQ(Received("/v1/api/mentor/upgrade").size(), 1u) << "one level bought";
  EXPECT_EQ(Received("/v1/api/mentor/upgrade")[0].body, R"([{"mentorId":"MENTOR_4"}])");
  EXPECT_EQ(next->State(), State::Unlocked);
  EXPECT_EQ(info->Rows()[3]->State(), State::LevelUp);
  EXPECT_EQ(info->Rows()[3]->button->ButtonState(), Button::Inactive) << "5 of 20 tokens";
  EXPECT_TRUE(next->PlayingLevelUp());
  // The report carries the level before the call.
  EXPECT_EQ(LevelUpReports(recorder), (std::vector<std::pair<std::string, double>>{{"MENTOR_4", 2}}));
}

TEST_F(MentorsTest, AnAnswerAfterTheRowsWereRebuiltStillReportsAndAFailureOffersTheLevelAgain) {
  auto& recorder = StartAnalytics();
  SetIdentity({{"MENTOR_4", 2, 20}}, 9000);
  Open("MENTOR_4");
  auto first = info->Rows()[2];
  AnswerLevelUp(R"([{"id":"MENTOR_4","level":3,"tokens":5}])", 6400);
  first->OnClick_LevelUp();
  // The page is left and opened again before the answer: its rows are new.
  pages->Pop(PageIds::Overlay::MENTOR_INFO);
  Step();
  Open("MENTOR_4");
  Step();
  EXPECT_FALSE(first);
  ASSERT_TRUE(RunUntil([&] { return info->Rows()[2]->State() == State::Unlocked; }));
  EXPECT_EQ(info->Rows()[3]->State(), State::LevelUp);
  EXPECT_EQ(LevelUpReports(recorder), (std::vector<std::pair<std::string, double>>{{"MENTOR_4", 2}}));

  // A failure the player gives up on leaves the identity as it was and offers the button again.
  PlugPopups();
  Script("/v1/api/mentor/upgrade", {[](const Recorded&, Reply& res) { res.status = 500; }});
  SetIdentity({{"MENTOR_4", 3, 40}}, 9000);
  auto row = info->Rows()[3];
  ASSERT_EQ(row->button->ButtonState(), Button::Active);
  row->OnClick_LevelUp();
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  EXPECT_EQ(row->button->ButtonState(), Button::Processing) << "while retry or cancel is asked";
  EXPECT_EQ(popups->shown.back().firstTag, "GENERAL_CANCEL");
  popups->shown.back().first();
  ASSERT_TRUE(RunUntil([&] { return !row->RequestPending(); }));
  EXPECT_EQ(row->button->ButtonState(), Button::Active);
  EXPECT_EQ(row->State(), State::LevelUp);
}

TEST_F(MentorsTest, OpeningClearsTheMentorsRedDotAndClosingTheTabClearsThemAll) {
  auto markers = AttentionMarkerManager::Create();
  markers->startGate = [] { return true; };
  SetIdentity({{"MENTOR_1", 1, 2}, {"MENTOR_2", 0, 5}}, 100);
  ASSERT_TRUE(RunUntil([&] { return markers->Started() && markers->Storage(); }));
  for (auto id : {"MENTOR_1", "MENTOR_2"}) markers->AddAttentionTarget(AttentionData(AttentionCategory::Mentor, id, "", 0));
  auto count = [&](const char* id) {
    int n = 0;
    for (auto& m : markers->Storage()->markers)
      if (m.category == static_cast<int32_t>(AttentionCategory::Mentor) &&
          std::find(m.ids.begin(), m.ids.end(), id) != m.ids.end())
        ++n;
    return n;
  };
  ASSERT_GT(count("MENTOR_1"), 0);
  ASSERT_GT(count("MENTOR_2"), 0);
  auto root = ui::Node::Root("Tab");
  auto tab = MentorsTabView::Create(root);
  tab->OnShow();
  Step(2);
  // A tap on the card opens the page for its mentor, which clears that mentor's dot alone.
  Card(*tab, "MENTOR_1")->OnClick_OpenMentorInfo();
  Step(2);
  EXPECT_EQ(PageManager::TopmostPageId(), PageIds::Overlay::MENTOR_INFO);
  EXPECT_EQ(info->MentorId(), "MENTOR_1");
  EXPECT_EQ(count("MENTOR_1"), 0);
  EXPECT_GT(count("MENTOR_2"), 0);
  tab->OnClose();
  EXPECT_EQ(count("MENTOR_2"), 0);
}

TEST_F(MentorsTest, ThePageJumpsToTheNextLevelAndAPlayersTouchStopsALaterScroll) {
  SetIdentity({{"MENTOR_4", 1, 0}}, 100);
  // The finger that opens the page does not hold back the first jump to the next level's row.
  input.Feed({.kind = InputEventKind::FingerDown, .finger = 0, .position = {500, 900}});
  Open("MENTOR_4");
  EXPECT_FALSE(info->Scrolling());
  EXPECT_LT(info->scrollRect->VerticalNormalizedPosition(), 0.95f) << "moved down from the top";
  input.Feed({.kind = InputEventKind::FingerUp, .finger = 0, .position = {500, 900}});
  RunFor(0.2);
  // A later refresh moves over half a second...
  SetIdentity({{"MENTOR_4", 2, 0}}, 100);
  Step();
  ASSERT_TRUE(info->ScrollMoving());
  // ...unless the player's finger is down.
  input.Feed({.kind = InputEventKind::FingerDown, .finger = 0, .position = {500, 900}});
  Step(2);
  EXPECT_FALSE(info->Scrolling());
}

}  // namespace
}  // namespace dravik::testing
