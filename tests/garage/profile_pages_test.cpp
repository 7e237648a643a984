// The profile and its editor against the scripted server: tabs chosen by parameter and told when they
// open and close, the identity's name, icon and points, the error layout and its retry; the editor's
// name states, its refusals told on the page, and the icon that waits until the page hides.
#include <gtest/gtest.h>

#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page_ids.h"
#include "garage/garage_fixture.h"
#include "garage/profile/player_edit_page.h"
#include "garage/profile/profile_page.h"
#include "garage/upgrade/active_perks_page.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik::testing {
namespace {

using Tabs = ProfilePage::ProfileTabs;

// Counts what the page tells a tab body.
class RecordingTab : public ProfileTabView {
 public:
  void OnShow() override { log.push_back(name + ":show"); }
  void OnClose() override { log.push_back(name + ":close"); }
  std::string name;
  std::vector<std::string> log;
};

// Both pages are created once here and only pushed and popped by the tests, so a second opening in
// one test meets whatever the first one left behind. The constructor sets its data before a test
// logs in, because the server hands out these texts only on request.
class ProfilePagesTest : public GaragePageTest {
 protected:
  ProfilePagesTest() {
    // The list order matters to the grid test: wheel and helmet are unlocked while flag and pine
    // are not, so each group has two members and its order can be told.
    EditStaticData(R"("icons": ["ICON_WHEEL", "ICON_FLAG"])",
                   R"("icons": ["ICON_WHEEL", "ICON_FLAG", "ICON_HELMET", "ICON_PINE"])");
    SetPlayer(R"("unlockedIcons": ["ICON_WHEEL", "ICON_HELMET"],)");
    // The failure text has one place, {0}, which the reason's text has to fill. Error 660 must end
    // up as "Not changed: Taken".
    LocalizationHelper::LoadTable(Language::English,
                                  "FORMAT_EMPTY,{0}\nGENERAL_YOU,You\nPROFILE_EDIT_CHANGE_NAME_FAILED,Not changed: {0}\n"
                                  "NETWORK_ERROR_CUSTOM_DUPLICATE_NAME,Taken\nNETWORK_ERROR_CUSTOM_INVALID_NAME,Not allowed\n");
    profile = Page::Create<ProfilePage>({.id = std::string(PageIds::Overlay::PROFILE), .type = PageType::Fullscreen});
    edit = Page::Create<PlayerEditPage>({.id = std::string(PageIds::Overlay::PLAYER_EDIT), .type = PageType::Popup});
    Page::Create<ActivePerksPage>({.id = std::string(PageIds::Overlay::ACTIVE_PERKS), .type = PageType::Popup});
  }
  // The fixture's player with more fields in front of its icon.
  void SetPlayer(const std::string& fields) {
    // The fields go in right before this key, so they have to end with a comma or the player's
    // JSON breaks. Each call starts from basePlayer again, so a second call replaces the first
    // one's fields instead of adding to them.
    const std::string icon = R"("playerIcon")";
    auto at = basePlayer.find(icon);
    ASSERT_NE(at, std::string::npos);
    playerText = basePlayer;
    playerText.insert(at, fields);
  }
  // Each tab body records into one log.
  void RecordTabs() {
    // Call this before the page opens, or the first show goes unrecorded. Bodies are pushed in tab
    // order, so an index into the vector is also the tab's number, which the tests rely on.
    for (int i = 0; i < ProfilePage::TAB_COUNT; ++i) {
      auto body = Object::Create("Body" + std::to_string(i))->Add<RecordingTab>();
      body->name = ProfilePage::TabId(static_cast<Tabs>(i));
      bodies.push_back(body);
      profile->SetTabBody(static_cast<Tabs>(i), body);
    }
  }
  // Joins the logs body by body in tab order, not in order of time. Going from Mentors to License
  // would therefore read "License:show", "Mentors:close", whichever came first.
  std::vector<std::string> Log() {
    std::vector<std::string> all;
    for (auto& b : bodies) all.insert(all.end(), b->log.begin(), b->log.end());
    return all;
  }
  void ClearLog() {
    for (auto& b : bodies) b->log.clear();
  }
  Ref<ProfilePage> OpenProfile(const std::string& param = {}) {
    pages->Push(PageIds::Overlay::PROFILE, param);
    // A page that never gets ready fails the expectation but is still returned, so the calling
    // test runs on and may report more failures after this one.
    EXPECT_TRUE(RunUntil([&] { return profile->Layout() == LayoutType::Ready; }));
    return profile;
  }
  Ref<PlayerEditPage> OpenEdit() {
    pages->Push(PageIds::Overlay::PLAYER_EDIT);
    // Waits for the icon cells as well as the loading flag, since the tests look up cells by id
    // straight away and at() throws for a missing one.
    EXPECT_TRUE(RunUntil([&] { return !edit->Loading() && !edit->Icons().empty(); }));
    return edit;
  }
  // Reason 0 accepts the update and any other number refuses it with that detailed reason. The
  // single handler stays in place for later requests, so one call covers a rename and the icon
  // update after it.
  void AnswerName(int reason) {
    Script("/v1/api/player/update", {[this, reason](const Recorded& r, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             if (reason) {
               res.SetHeader("x-status", "custom_error");
               res.SetHeader("x-detailedreason", std::to_string(reason));
               return res.SetContent("{}", "application/json");
             }
             auto sent = Json::Parse(r.body);
             std::string answer = playerText;
             // An accepted rename answers with the player's text, its name swapped: the six
             // characters of "Mira" with its quotes become "Mira Dune" with quotes. An update
             // without a name gets the text back unchanged. The swap is made on a copy, so
             // playerText keeps the old name, and so does the old icon in every answer.
             if (auto* name = sent->Find("name"); name && name->GetString()) {
               auto at = answer.find(R"("Mira")");
               answer.replace(at, 6, "\"" + *name->GetString() + "\"");
             }
             res.SetContent(answer, "application/json");
           }});
  }
  // Takes the bodies in the order they arrived, refused ones included, since a request is recorded
  // before it is answered.
  std::vector<Json> Updates() {
    std::vector<Json> out;
    for (auto& r : Received("/v1/api/player/update")) out.push_back(*Json::Parse(r.body));
    return out;
  }

  // This initializer runs after the base class has read the player fixture and before the
  // constructor's body calls SetPlayer, so it holds the untouched text.
  std::string basePlayer = playerText;
  Ref<ProfilePage> profile;
  Ref<PlayerEditPage> edit;
  std::vector<Ref<RecordingTab>> bodies;
};

TEST_F(ProfilePagesTest, TheParameterNamesTheTabByNumber) {
  struct Case {
    const char* param;
    Tabs tab;
  };
  // Text that is not wholly a number falls back to Reputation, so "1x" does not count as 1. A
  // number without a tab, such as 7, passes the parser as it is, and the page has to turn it down
  // later.
  for (auto c : {Case{"", Tabs::Reputation}, Case{"1", Tabs::License}, Case{"2", Tabs::Gear}, Case{"3", Tabs::Mentors},
                 Case{"licence", Tabs::Reputation}, Case{"1x", Tabs::Reputation}, Case{"7", static_cast<Tabs>(7)}}) {
    SCOPED_TRACE(c.param);
    EXPECT_EQ(ProfilePage::ParseExtraParam(c.param), c.tab);
  }
  EXPECT_EQ(ProfilePage::TabId(Tabs::License), "License");
  EXPECT_EQ(ProfilePage::TabId(static_cast<Tabs>(7)), "");
}

TEST_F(ProfilePagesTest, TabsOpenByParameterAndNavigationAndAreToldWhenLeft) {
  LogInFully();
  RecordTabs();
  OpenProfile("1");
  EXPECT_EQ(profile->CurrentTab(), Tabs::License);
  EXPECT_EQ(Log(), (std::vector<std::string>{"License:show"}));
  EXPECT_EQ(profile->TabStrip()->ActiveTab(), "License");
  // Only the open tab's body shows and takes touches.
  for (int i = 0; i < ProfilePage::TAB_COUNT; ++i) {
    auto group = bodies[static_cast<size_t>(i)]->CanvasGroup();
    EXPECT_EQ(group->alpha, i == 1 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(group->blocksRaycasts, i == 1) << i;
  }
  // The tab buttons carry the first-time flow's ids.
  std::vector<std::string> ids;
  for (auto& tab : profile->TabStrip()->Tabs()) ids.push_back(tab->buttonData->Id());
  EXPECT_EQ(ids, (std::vector<std::string>{"PROFILE_TAB_REPUTATION", "PROFILE_TAB_LICENSE", "PROFILE_TAB_GEAR",
                                           "PROFILE_TAB_MENTORS"}));

  ClearLog();
  profile->Navigate("3");
  EXPECT_EQ(Log(), (std::vector<std::string>{"License:close", "Mentors:show"}));
  ClearLog();
  // No tab has the number 9, so the request must neither close Mentors nor open anything. The
  // empty log covers this call and the next one together.
  profile->Navigate("9");
  profile->OpenTab(Tabs::Mentors);  // already open
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(profile->CurrentTab(), Tabs::Mentors);

  // Hiding closes the open tab once; showing again tells it again, though it is the same tab.
  profile->Navigate("2");
  ClearLog();
  pages->Pop(PageIds::Overlay::PROFILE);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Gear:close"}));
  // The reset to Null is what lets the same tab count as newly opened on the next push. If Gear
  // stayed current, pushing "2" again would look like a tab that is already open.
  EXPECT_EQ(profile->CurrentTab(), Tabs::Null);
  EXPECT_FALSE(profile->HasIdentityHandler());
  ClearLog();
  pages->Push(PageIds::Overlay::PROFILE, "2");
  // No frame runs between the push and this check, so the tab has to be told within the push
  // itself.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Gear:show"}));
  // The strip is built once.
  EXPECT_EQ(profile->TabStrip()->Tabs().size(), 4u);
}

TEST_F(ProfilePagesTest, TheIdentityFillsThePageAndAFailedFetchShowsTheErrorUntilARetry) {
  LogInFully();
  OpenProfile();
  EXPECT_EQ(profile->CurrentTab(), Tabs::Reputation);
  EXPECT_EQ(profile->CareerPointsText()->GetText(), "75");
  EXPECT_EQ(profile->PlayerNameText()->LocalizedString(), "Mira");
  EXPECT_EQ(profile->IconWidget()->Address(), "icon_wheel");
  pages->Pop(PageIds::Overlay::PROFILE);

  // Without a cached identity the fetch fails: the error layout, then loading on retry, then ready.
  manager->ClearCache(typeid(PlayerIdentity));
  // The first fetch is refused, and the second, sent by the retry, gets the ordinary player. The
  // last handler stays, so further fetches would succeed too.
  Script("/v1/api/player/get", {[](const Recorded&, Reply& res) { res.SetHeader("x-status", "not_allowed"); },
                                [this](const Recorded& r, Reply& res) { Default(r, res); }});
  pages->Push(PageIds::Overlay::PROFILE);
  EXPECT_EQ(profile->Layout(), LayoutType::Loading);
  ASSERT_TRUE(RunUntil([&] { return profile->Layout() == LayoutType::Error; }));
  profile->OnClick_Retry();
  EXPECT_EQ(profile->Layout(), LayoutType::Loading);
  ASSERT_TRUE(RunUntil([&] { return profile->Layout() == LayoutType::Ready; }));
}

TEST_F(ProfilePagesTest, TheButtonsLeadToTheEditorAndThePerks) {
  LogInFully();
  OpenProfile();
  profile->OnClick_EditPlayer();
  EXPECT_EQ(Top(), PageIds::Overlay::PLAYER_EDIT);
  // Each popup is taken off again before the next step, so the profile is on top when its back
  // button is pressed.
  pages->Pop(PageIds::Overlay::PLAYER_EDIT);
  profile->OnClick_OpenActivePerks();
  EXPECT_EQ(Top(), PageIds::Overlay::ACTIVE_PERKS);
  pages->Pop(PageIds::Overlay::ACTIVE_PERKS);
  profile->OnBackButtonPressed();
  EXPECT_NE(Top(), PageIds::Overlay::PROFILE);
}

TEST_F(ProfilePagesTest, TheNameStatesFollowWhatIsTyped) {
  LogInFully();
  auto page = OpenEdit();
  auto input = page->NameInput();
  EXPECT_EQ(input->GetText(), "Mira");
  EXPECT_EQ(input->characterLimit, 16);
  EXPECT_EQ(page->State(), PlayerEditPage::NameState::Initialize);
  EXPECT_FALSE(page->AcceptButton()->Owner().ActiveSelf());
  input->SetText("Mira D");
  EXPECT_EQ(page->State(), PlayerEditPage::NameState::Waiting);
  EXPECT_TRUE(page->AcceptButton()->Owner().ActiveSelf());
  EXPECT_TRUE(page->AcceptButton()->Interactable());
  // Typing the current name again is no change: the state returns to Initialize and the accept
  // button hides, just as when the page opened.
  input->SetText("Mira");
  EXPECT_EQ(page->State(), PlayerEditPage::NameState::Initialize);
  EXPECT_FALSE(page->AcceptButton()->Owner().ActiveSelf());
  input->SetText("");
  EXPECT_EQ(page->State(), PlayerEditPage::NameState::Empty);
  EXPECT_FALSE(page->AcceptButton()->Owner().ActiveSelf());
  // The click handler is called directly although its button is hidden, so the page itself has to
  // turn down the empty name. The frames that follow give a wrongly sent request time to reach the
  // server.
  page->OnClick_AcceptName();
  RunFor(0.3);
  EXPECT_TRUE(Received("/v1/api/player/update").empty());
}

TEST_F(ProfilePagesTest, ARefusedNameIsToldOnThePageWithItsReasonAndNoPopup) {
  LogInFully();
  // With the recording handler plugged in, a popup raised by a refusal would land in
  // popups->shown, which has to be empty at the end.
  PlugPopups();
  auto page = OpenEdit();
  struct Case {
    int reason;
    const char* shown;
  };
  // The second round starts from the Info state the first one left, with the same text still in
  // the field, so it also shows that a refused name can be sent again.
  for (auto c : {Case{660, "Not changed: Taken"}, Case{661, "Not changed: Not allowed"}}) {
    SCOPED_TRACE(c.reason);
    AnswerName(c.reason);
    page->NameInput()->SetText("Taken");
    page->OnClick_AcceptName();
    // Checked before a frame runs: the click itself must lock the field and the button, or a quick
    // second tap could send the name twice.
    EXPECT_EQ(page->State(), PlayerEditPage::NameState::Processing);
    EXPECT_FALSE(page->NameInput()->Interactable());
    EXPECT_FALSE(page->AcceptButton()->Interactable());
    ASSERT_TRUE(RunUntil([&] { return page->State() == PlayerEditPage::NameState::Info; }));
    EXPECT_EQ(page->NameInfo()->Key(), "PROFILE_EDIT_CHANGE_NAME_FAILED");
    EXPECT_TRUE(page->NameInfo()->Owner().ActiveSelf());
    EXPECT_EQ(page->NameInput()->GetText(), "Taken");
    EXPECT_TRUE(page->NameInput()->Interactable());
    EXPECT_FALSE(page->AcceptButton()->Owner().ActiveSelf());
    // The reason's text fills the failure's one place.
    EXPECT_EQ(page->NameInfo()->LocalizedString(), c.shown);
  }
  EXPECT_TRUE(popups->shown.empty());
  // One request for each refusal: neither was repeated behind the page.
  EXPECT_EQ(Received("/v1/api/player/update").size(), 2u);
}

TEST_F(ProfilePagesTest, UnlockedIconsComeFirstAndLockedOnesCannotBeChosen) {
  LogInFully();
  auto page = OpenEdit();
  std::vector<std::string> order;
  for (auto& cell : page->IconsInGridOrder()) order.push_back(cell->IconId());
  // The unlocked in reverse list order, then the locked in list order.
  EXPECT_EQ(order, (std::vector<std::string>{"ICON_HELMET", "ICON_WHEEL", "ICON_FLAG", "ICON_PINE"}));
  auto flag = page->Icons().at("ICON_FLAG");
  EXPECT_TRUE(flag->Locked());
  EXPECT_FALSE(flag->button->Interactable());
  EXPECT_TRUE(flag->lockImage->ActiveSelf());
  EXPECT_FLOAT_EQ(flag->canvas->alpha, 0.35f);
  EXPECT_FLOAT_EQ(flag->bg->GetColor().r, 0.65f);
  EXPECT_FALSE(page->Icons().at("ICON_HELMET")->Locked());
  EXPECT_FLOAT_EQ(page->Icons().at("ICON_HELMET")->bg->GetColor().r, 0.0f);
  // The cells stream their sprites by the id in lower case.
  EXPECT_EQ(page->Icons().at("ICON_HELMET")->icon->Address(), "icon_helmet");
  EXPECT_EQ(page->SelectedIcon(), "ICON_WHEEL");
}

TEST_F(ProfilePagesTest, OnlyAChangedIconIsSentAndOnlyOnHide) {
  LogInFully();
  AnswerName(0);
  auto page = OpenEdit();
  // Another icon and back again: nothing to send.
  page->OnClick_IconSelected("ICON_HELMET");
  // The choice is back at the icon the player already has, so the comparison on hide finds no
  // difference.
  page->OnClick_IconSelected("ICON_WHEEL");
  pages->Pop(PageIds::Overlay::PLAYER_EDIT);
  RunFor(0.3);
  EXPECT_TRUE(Updates().empty());

  page = OpenEdit();
  page->OnClick_IconSelected("ICON_HELMET");
  EXPECT_EQ(page->SelectedIcon(), "ICON_HELMET");
  RunFor(0.3);
  EXPECT_TRUE(Updates().empty());
  pages->Pop(PageIds::Overlay::PLAYER_EDIT);
  ASSERT_TRUE(RunUntil([&] { return Updates().size() == 1; }));
  EXPECT_EQ(Updates()[0].Dump(), R"({"iconId":"ICON_HELMET"})");
}

TEST_F(ProfilePagesTest, ARenameKeepsTheChosenIconSelectedAndClosingSendsOnlyTheIcon) {
  LogInFully();
  AnswerName(0);
  auto page = OpenEdit();
  // The icon is chosen before the rename on purpose. The rename's answer still carries ICON_WHEEL,
  // so a refresh that simply took the server's icon would lose the waiting choice.
  page->OnClick_IconSelected("ICON_HELMET");
  page->NameInput()->SetText("Mira Dune");
  page->OnClick_AcceptName();
  ASSERT_TRUE(RunUntil([&] { return page->State() == PlayerEditPage::NameState::Info; }));
  EXPECT_EQ(page->NameInfo()->Key(), "PROFILE_EDIT_CHANGE_NAME_SUCCESS");
  EXPECT_EQ(page->Current().name, "Mira Dune");
  // The refresh that the new name brought leaves the selector on the waiting icon.
  EXPECT_EQ(page->SelectedIcon(), "ICON_HELMET");
  pages->Pop(PageIds::Overlay::PLAYER_EDIT);
  ASSERT_TRUE(RunUntil([&] { return Updates().size() == 2; }));
  // The rename goes out first and without the waiting icon, and the icon follows on close without
  // the name. Each update carries only its own change.
  EXPECT_EQ(Updates()[0].Dump(), R"({"name":"Mira Dune"})");
  EXPECT_EQ(Updates()[1].Dump(), R"({"iconId":"ICON_HELMET"})");
}

TEST_F(ProfilePagesTest, AnIconTheDataLacksShowsNoSelectorAndAFailedFetchClosesTheEditor) {
  const std::string icon = R"("playerIcon": {"iconId": "ICON_WHEEL")";
  // The search text stops before the object's closing brace, so the other fields of the icon stay
  // as they were. The edit comes before login, ahead of any fetch of the player.
  auto at = playerText.find(icon);
  ASSERT_NE(at, std::string::npos);
  playerText.replace(at, icon.size(), R"("playerIcon": {"iconId": "ICON_GONE")");
  LogInFully();
  auto page = OpenEdit();
  EXPECT_EQ(page->SelectedIcon(), "");
  EXPECT_FALSE(page->Selector()->ActiveSelf());
  pages->Pop(PageIds::Overlay::PLAYER_EDIT);

  manager->ClearCache(typeid(PlayerIdentity));
  Script("/v1/api/player/get", {[](const Recorded&, Reply& res) { res.SetHeader("x-status", "not_allowed"); }});
  pages->Push(PageIds::Overlay::PLAYER_EDIT);
  // Unlike the profile, the editor has no error layout to wait in: a refused fetch takes it off
  // the stack. The only handler refuses every time, so no later fetch could rescue it.
  ASSERT_TRUE(RunUntil([&] { return !pages->IsStacked(*page); }));
}

}  // namespace
}  // namespace dravik::testing
