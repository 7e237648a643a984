// Driver creation and the perks list: the driver's choices go to the server in one update and a
// refusal keeps them; the steps go back as they should; claimed perks are listed once at their
// highest level with that level's chance.
#include <gtest/gtest.h>

#include "frontend/pages/page_ids.h"
#include "garage/driver/character_select_page.h"
#include "garage/garage_fixture.h"
#include "garage/upgrade/active_perks_page.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik::testing {
namespace {

// Drives the driver creation page and the perks popup against a scripted server, then checks the
// requests that reached it and what the pages show. Both pages are registered before any login,
// under the ids that the tests later push. Each test logs in for itself, so that one which needs
// other game or player data can edit those texts first. The answer to an update has to be scripted
// before the name is confirmed, since confirming is what sends it; the recorded request is then
// read back as JSON.
class DriverPagesTest : public GaragePageTest {
 protected:
  DriverPagesTest() {
    driver = Page::Create<CharacterSelectPage>({.id = std::string(PageIds::Overlay::FTUE_CHAR_SELECT),
                                                .type = PageType::Fullscreen, .backButtonEnabled = false});
    perks = Page::Create<ActivePerksPage>({.id = std::string(PageIds::Overlay::ACTIVE_PERKS), .type = PageType::Popup});
  }
  Ref<CharacterSelectPage> OpenDriver() {
    auto page = pages->Push<CharacterSelectPage>(PageIds::Overlay::FTUE_CHAR_SELECT);
    page->Initialize();
    // EXPECT rather than ASSERT: a fatal assertion can't be used in a function that returns a
    // value. If the drivers never get ready, the test is marked as failed but still goes on.
    EXPECT_TRUE(RunUntil([&] { return page->DriversReady(); }));
    return page;
  }
  void AnswerUpdates(bool refuse) {
    // The lambda holds the fixture, not a copy of the text, so an accepted update answers with
    // playerText as it is when the request arrives. A refusal is told by the x-status header, with
    // an empty object as the body.
    Script("/v1/api/player/update", {[this, refuse](const Recorded&, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             if (refuse) res.SetHeader("x-status", "not_allowed");
             res.SetContent(refuse ? std::string("{}") : playerText, "application/json");
           }});
  }
  Json LastUpdate() {
    auto sent = Received("/v1/api/player/update");
    // The empty check comes first because back() needs at least one element.
    return sent.empty() ? Json() : *Json::Parse(sent.back().body);
  }
  // A missing member and one that is not a string both give an empty text, so a comparison fails
  // with a readable difference instead of dereferencing null.
  static std::string Text(const Json& json, const char* name) {
    auto* member = json.Find(name);
    return member && member->GetString() ? *member->GetString() : std::string();
  }

  Ref<CharacterSelectPage> driver;
  Ref<ActivePerksPage> perks;
};

TEST_F(DriverPagesTest, TheDriverGoesToTheServerInOneUpdateWithEveryChoice) {
  LogInFully();
  AnswerUpdates(false);
  auto page = OpenDriver();
  // The first skin colour and the first initial set are on at the start, on both drivers.
  EXPECT_EQ(page->SkinTones()->ActiveIndex(), 0);
  EXPECT_EQ(page->SelectedSkinTone(), ColorFromString("E0AC69"));
  EXPECT_EQ(page->SelectedClothingSet(), "SET_STARTER");
  ASSERT_EQ(page->SetButtons().size(), 1u);
  EXPECT_TRUE(page->SetButtons()[0]->toggle->IsOn());
  // Without a driver, or without a name, nothing is sent.
  page->NameInput()->SetText("Mara");
  // A name but no driver yet; the next confirmation has the reverse, a driver but an empty name.
  page->OnClick_NameOkClicked();
  page->SelectCharacter(Gender::Female);
  page->NameInput()->SetText("");
  page->OnClick_NameOkClicked();
  // That nothing is sent can't be waited for as a condition, so a fixed time is run to let a wrong
  // request show up.
  RunFor(0.3);
  EXPECT_TRUE(Received("/v1/api/player/update").empty());

  page->SkinTones()->OnClick_Select(1);
  EXPECT_EQ(page->SelectedSkinTone(), ColorFromString("8D5524"));
  page->NameInput()->SetText("Mara Dune");
  page->OnClick_NameOkClicked();
  page->OnClick_NameOkClicked();  // the blocker is up: a second tap sends nothing
  // The page leaves the stack once the update is accepted, so the count that follows covers both
  // taps.
  ASSERT_TRUE(RunUntil([&] { return !pages->IsStacked(*page); }));
  ASSERT_EQ(Received("/v1/api/player/update").size(), 1u);
  auto sent = LastUpdate();
  EXPECT_EQ(Text(sent, "name"), "Mara Dune");
  EXPECT_EQ(Text(sent, "gender"), "FEMALE");
  EXPECT_EQ(Text(sent, "skinTone"), "8D5524");
  ASSERT_TRUE(sent.Find("clothing"));
  EXPECT_EQ(Text(*sent.Find("clothing"), "HELMET"), "HELMET_OPEN");
  EXPECT_EQ(Text(*sent.Find("clothing"), "JACKET"), "JACKET_NONE");
  // The update carries the driver's choices only; the car is no part of it.
  EXPECT_FALSE(sent.Find("selectedCar"));
}

TEST_F(DriverPagesTest, ARefusedDriverKeepsEveryChoiceForAnotherTry) {
  LogInFully();
  // Must come before the refusal, so that its dialog lands in popups->shown, where the test can
  // answer it.
  PlugPopups();
  AnswerUpdates(true);
  auto page = OpenDriver();
  page->SelectCharacter(Gender::Male);
  page->SkinTones()->OnClick_Select(1);
  page->NameInput()->SetText("Taken");
  page->OnClick_NameOkClicked();
  EXPECT_TRUE(page->Sending());
  // The queue's retry-or-cancel dialog; the player cancels.
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  // The page still counts as sending while the dialog is open; only the player's answer ends that.
  EXPECT_TRUE(page->Sending());
  popups->shown.back().first();
  ASSERT_TRUE(RunUntil([&] { return !page->Sending(); }));
  EXPECT_TRUE(pages->IsStacked(*page));
  ASSERT_TRUE(page->SelectedCharacter());
  EXPECT_EQ(page->SelectedCharacter()->gender, Gender::Male);
  EXPECT_EQ(page->SelectedSkinTone(), ColorFromString("8D5524"));
  EXPECT_EQ(page->NameInput()->GetText(), "Taken");
}

TEST_F(DriverPagesTest, BackFromTheClothesDropsTheDriverAndBackFromTheNameKeepsIt) {
  LogInFully();
  auto page = OpenDriver();
  // Reads the animator anew at each call, so every check sees the state after the latest Step.
  auto state = [&] { return page->Owner().Get<Animator>()->CurrentStateName(); };
  page->OnClick_SelectFemale();
  // The second choice is ignored: the gender stays Female and the page stays on the clothes.
  page->OnClick_SelectMale();  // a driver is chosen already
  Step();
  EXPECT_EQ(state(), "Clothing");
  ASSERT_TRUE(page->SelectedCharacter());
  EXPECT_EQ(page->SelectedCharacter()->gender, Gender::Female);
  page->OnClick_ClothingSelected();
  Step();
  EXPECT_EQ(state(), "Name");
  page->OnClick_NameInputBackButton();
  Step();
  EXPECT_EQ(state(), "Clothing");
  EXPECT_TRUE(page->SelectedCharacter());
  page->OnClick_ClothingBackButton();
  Step();
  EXPECT_EQ(state(), "Gender");
  EXPECT_FALSE(page->SelectedCharacter());
  // Once the drivers stand the black cover fades out over a second.
  RunFor(1.1);
  EXPECT_EQ(page->DimmerAlpha(), 0);
}

TEST_F(DriverPagesTest, APerkClaimedTwiceIsListedOnceWithItsHighestLevelsChance) {
  // One reward becomes five. A perk's value is itself JSON inside a JSON string, hence the escaped
  // quotes. Scores 50 and 80 give PERK_CASH at levels 1 and 2, 60 gives PERK_LOST, 70 holds text
  // that can't be parsed, and 90 gives level 5.
  EditStaticData(R"("repTrackRewards": {"values": [{"score": 50, "reward": {"id": "SOFT_CURRENCY", "value": "300"}}]})",
                 R"("repTrackRewards": {"values": [{"score": 50, "reward": {"id": "PERK", "value": "{\"id\":\"PERK_CASH\",\"value\":1}"}},)"
                 R"({"score": 60, "reward": {"id": "PERK", "value": "{\"id\":\"PERK_LOST\",\"value\":1}"}},)"
                 R"({"score": 70, "reward": {"id": "PERK", "value": "not a pair"}},)"
                 R"({"score": 80, "reward": {"id": "PERK", "value": "{\"id\":\"PERK_CASH\",\"value\":2}"}},)"
                 R"({"score": 90, "reward": {"id": "PERK", "value": "{\"id\":\"PERK_CASH\",\"value\":5}"}}]})");
  const std::string claimed = R"("reputationState": {"claimed": [50]})";
  auto at = playerText.find(claimed);
  // Stops here if the sample player's text has changed, since replace() with npos would throw.
  ASSERT_NE(at, std::string::npos);
  // 90 is left out on purpose: its level 5 must not win over the claimed level 2.
  playerText.replace(at, claimed.size(), R"("reputationState": {"claimed": [50, 60, 70, 80]})");
  LogInFully();
  // A table with this one description makes the expected text exact: 0.25 fills {0} as 25.
  LocalizationHelper::LoadTable(Language::English, "KEY,en\nPERK_CASH_DESC,{0}% chance\n");
  pages->Push(PageIds::Overlay::ACTIVE_PERKS);
  ASSERT_TRUE(RunUntil([&] { return !perks->SpinnerShown(); }));
  EXPECT_FALSE(perks->NoPerksShown());
  std::vector<Ref<UIPerkItem>> shown;
  // The list can hold inactive items, so only the active ones count as shown. PERK_LOST and the
  // unreadable reward must leave none.
  for (auto& item : perks->PerkItems())
    if (item->Owner().ActiveSelf()) shown.push_back(item);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->textTitle->Key(), "PERK_CASH_TITLE");
  // Level 2 of the chances [0.125, 0.25]; the unclaimed level 5 does not count.
  EXPECT_EQ(shown[0]->textDescription->LocalizedString(), "25% chance");
  // The table is held statically and would otherwise outlast this test and change the texts of
  // later ones.
  LocalizationHelper::Clear();
}

// With the data unedited, the player has claimed only score 50, whose reward is SOFT_CURRENCY, so
// there is no perk to list.
TEST_F(DriverPagesTest, APlayerWithoutPerksSeesTheNoPerksLine) {
  LogInFully();
  pages->Push(PageIds::Overlay::ACTIVE_PERKS);
  ASSERT_TRUE(RunUntil([&] { return !perks->SpinnerShown(); }));
  EXPECT_TRUE(perks->NoPerksShown());
  for (auto& item : perks->PerkItems()) EXPECT_FALSE(item->Owner().ActiveSelf());
}

}  // namespace
}  // namespace dravik::testing
