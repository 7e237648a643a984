// The profile's gear tab: choices wait while the tab is open and go in one identity update when it
// closes, or not at all when they came back to what the player had; the list of a slot hides what
// cannot be had, greys what loot can give, and keeps "no jacket" first; a failed identity fetch
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/node.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "garage/garage_fixture.h"
#include "garage/gear/gear_tab_view.h"

namespace dravik::testing {
namespace {

std::string Jacket(const char* id, bool canDrop, bool isDefault) {
  return fmt::format(R"({{"id": "{}", "attachSlot": "JACKET", "canDrop": {}, "isDefault": {}, "clothingAssemblies": []}},)",
                     id, canDrop, isDefault);
}

class GearTabTest : public GaragePageTest {
 protected:
  GearTabTest() {
    // Beside the fixture's helmet and "no jacket": one jacket owned, one loot can give, one it cannot,
    // and one every player has.
    EditStaticData(R"("clothes": [)", std::string(R"("clothes": [)") + Jacket("JACKET_RACING", true, false) +
                                          Jacket("JACKET_BOMBER", true, false) + Jacket("JACKET_CANYON", false, false) +
                                          Jacket("JACKET_VEST", false, true));
    auto owned = playerText.find(R"("unlockedClothing": ["HELMET_OPEN", "JACKET_NONE"])");
    EXPECT_NE(owned, std::string::npos);
    playerText.replace(owned, std::string(R"("unlockedClothing": ["HELMET_OPEN", "JACKET_NONE"])").size(),
                       R"("unlockedClothing": ["HELMET_OPEN", "JACKET_NONE", "JACKET_BOMBER"])");
    Script("/v1/api/player/update", {[this](const Recorded&, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             res.SetContent(playerText, "application/json");
           }});
    body = ui::Node::Root("GearBody");
  }
  Ref<GearTabView> Open() {
    if (!view) view = GearTabView::Create(body);
    view->OnShow();
    EXPECT_TRUE(RunUntil([&] { return view->Initialized() && !Items()->Populating(); }));
    return view;
  }
  void Close() {
    view->OnClose();
    RunFor(0.3);
  }
  Ref<ClothingItemsView> Items() const { return view->tabs->itemsView; }
  Ref<ClothingItem> Item(const std::string& id) const {
    for (auto& item : Items()->Items())
      if (item->Id() == id) return item;
    return {};
  }
  std::vector<Recorded> Updates() { return Received("/v1/api/player/update"); }
  static std::string Text(const Json& json, const char* name) {
    auto* member = json.Find(name);
    return member && member->GetString() ? *member->GetString() : std::string();
  }

  ui::Node body;
  Ref<GearTabView> view;
};

TEST_F(GearTabTest, GenderThereAndBackSendsNothingAndGenderAloneSendsItWithTheWholeClothingMap) {
  LogInFully();
  Open();
  EXPECT_EQ(view->ActiveGender(), Gender::Female);
  EXPECT_EQ(view->genderWidget->Shown(), Gender::Female);
  view->genderWidget->OnClick_Male();
  EXPECT_EQ(view->ActiveGender(), Gender::Male);
  view->genderWidget->OnClick_Female();
  Close();
  EXPECT_TRUE(Updates().empty());

  Open();
  view->genderWidget->OnClick_Male();
  // Only the chosen gender's driver stands, once both have streamed (or failed to).
  RunUntil([&] { return view->Driver(Gender::Male)->Initialized() && view->Driver(Gender::Female)->Initialized(); });
  Step();
  if (!view->Driver(Gender::Female)->StreamingError())
    EXPECT_FALSE(view->Driver(Gender::Female)->Owner().ActiveSelf());
  Close();
  ASSERT_EQ(Updates().size(), 1u);
  auto sent = *Json::Parse(Updates().back().body);
  EXPECT_EQ(Text(sent, "gender"), "MALE");
  EXPECT_FALSE(sent.Find("skinTone"));
  EXPECT_FALSE(sent.Find("name"));
  ASSERT_TRUE(sent.Find("clothing"));
  EXPECT_EQ(Text(*sent.Find("clothing"), "HELMET"), "HELMET_OPEN");
  EXPECT_EQ(Text(*sent.Find("clothing"), "JACKET"), "JACKET_NONE");
  // What was sent is not sent again.
  Open();
  Close();
  EXPECT_EQ(Updates().size(), 1u);
}

TEST_F(GearTabTest, AnItemAndBackSendsNothingAndAnItemOrSkinToneSendsTheWholeMap) {
  LogInFully();
  Open();
  ASSERT_EQ(view->tabs->ActiveTab(), TargetType::Jacket);
  ASSERT_TRUE(Item("JACKET_NONE")->Selected());
  Items()->SelectItem(Item("JACKET_BOMBER").Get());
  EXPECT_TRUE(Item("JACKET_BOMBER")->Selected());
  EXPECT_FALSE(Item("JACKET_NONE")->Selected());
  for (auto& item : Items()->Items()) EXPECT_EQ(item->highlightedItems.front()->ActiveSelf(), item->Selected()) << item->Id();
  EXPECT_EQ(view->NewClothing().at(TargetType::Jacket), "JACKET_BOMBER");
  Items()->SelectItem(Item("JACKET_NONE").Get());
  EXPECT_TRUE(view->NewClothing().empty());
  view->skinToneWidget->OnClick_Select(1);
  view->skinToneWidget->OnClick_Select(0);  // the player's own colour again
  Close();
  EXPECT_TRUE(Updates().empty());

  Open();
  // The list marks what the tab last showed as worn.
  EXPECT_TRUE(Item("JACKET_NONE")->Selected());
  Items()->SelectItem(Item("JACKET_BOMBER").Get());
  view->skinToneWidget->OnClick_Select(1);
  Close();
  ASSERT_EQ(Updates().size(), 1u);
  auto sent = *Json::Parse(Updates().back().body);
  EXPECT_FALSE(sent.Find("gender"));
  EXPECT_EQ(Text(sent, "skinTone"), "8D5524");
  EXPECT_EQ(Text(*sent.Find("clothing"), "JACKET"), "JACKET_BOMBER");
  EXPECT_EQ(Text(*sent.Find("clothing"), "HELMET"), "HELMET_OPEN");
}

TEST_F(GearTabTest, TheListHidesWhatCannotBeHadGreysWhatLootGivesAndKeepsNoJacketFirst) {
  LogInFully();
  auto tooltips = TooltipManager::Create();
  Open();
  auto shown = Items()->ItemsInOrder();
  std::erase_if(shown, [](const Ref<ClothingItem>& item) { return !item->Owner().ActiveSelf(); });
  std::vector<std::string> ids;
  ids.reserve(shown.size());
  for (auto& item : shown) ids.push_back(item->Id());
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids.front(), "JACKET_NONE");
  EXPECT_EQ(ids.back(), "JACKET_RACING") << "locked, after every unlocked item";
  EXPECT_TRUE(std::find(ids.begin(), ids.end(), "JACKET_CANYON") == ids.end()) << "no loot gives it";
  EXPECT_TRUE(Item("JACKET_RACING")->Locked());
  EXPECT_TRUE(Item("JACKET_RACING")->rootLocked->ActiveSelf());
  EXPECT_EQ(Item("JACKET_RACING")->gearImage->Material(), CanvasMaterial::Greyscale);
  EXPECT_FALSE(Item("JACKET_VEST")->Locked()) << "every player has a default item";
  EXPECT_FALSE(Item("JACKET_BOMBER")->rootLocked->ActiveSelf());

  // A locked item says where it comes from and changes nothing.
  Item("JACKET_RACING")->OnClick();
  EXPECT_TRUE(view->NewClothing().empty());
  EXPECT_TRUE(Item("JACKET_NONE")->Selected());
  EXPECT_EQ(tooltips->CurrentState(), TooltipManager::State::Appearing);

  // An identity that unlocks it re-locks the list at once and keeps the choice made.
  Items()->SelectItem(Item("JACKET_BOMBER").Get());
  auto identity = *manager->TryGetCache<PlayerIdentity>();
  identity.unlockedClothing.push_back("JACKET_RACING");
  view->OnPlayerIdentityRefreshed(&identity);
  EXPECT_FALSE(Item("JACKET_RACING")->Locked());
  EXPECT_EQ(view->NewClothing().at(TargetType::Jacket), "JACKET_BOMBER");
  EXPECT_TRUE(Item("JACKET_BOMBER")->Selected());
  EXPECT_EQ(Items()->ItemsInOrder().front()->Id(), "JACKET_NONE");

  // A slot without items in the catalogue shows an empty list.
  view->tabs->ActivateTab(TargetType::Boots);
  RunFor(0.1);
  EXPECT_TRUE(Items()->Items().empty());
  EXPECT_EQ(view->tabs->ActiveTab(), TargetType::Boots);
}

TEST_F(GearTabTest, ChoosingAnItemClearsItsMarkerAndLeavingATabClearsTheSlots) {
  LogInFully();
  auto markers = Object::CreateInactive("Markers")->Add<AttentionMarkerManager>();
  markers->startGate = [] { return true; };
  markers->Owner().SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return markers->Storage().has_value(); }));
  // As new clothing is marked: by its slot and its id.
  for (auto* id : {"JACKET_BOMBER", "JACKET_RACING"})
    markers->AddAttentionTarget({AttentionCategory::Clothing, std::vector<std::string>{"JACKET", id}, "", 0});
  markers->AddAttentionTarget({AttentionCategory::Clothing, std::vector<std::string>{"HELMET", "HELMET_FULL"}, "", 0});
  auto marked = [&] {
    std::vector<std::string> ids;
    for (auto& m : markers->Storage()->markers)
      if (m.category == static_cast<int32_t>(AttentionCategory::Clothing)) ids.push_back(m.ids.back());
    return ids;
  };
  Open();
  Step();
  EXPECT_TRUE(Item("JACKET_BOMBER")->markerItem->ShowsGeneric());
  Items()->SelectItem(Item("JACKET_BOMBER").Get());
  EXPECT_EQ(marked(), (std::vector<std::string>{"JACKET_RACING", "HELMET_FULL"}));
  view->tabs->ActivateTab(TargetType::Helmet);
  EXPECT_EQ(marked(), std::vector<std::string>{"HELMET_FULL"}) << "the jackets' tab was left";
}

// Without a callback the switch sends the gender alone and lights it once the server has taken it.
TEST_F(GearTabTest, AGenderSwitchOfItsOwnSendsTheGenderAlone) {
  LogInFully();
  auto widget = body.Child("Switch").With<GenderSelectionWidget>();
  widget->Initialize(Gender::Male, {}, true);
  EXPECT_EQ(widget->Shown(), Gender::Male);
  widget->OnClick_Female();
  EXPECT_EQ(widget->Shown(), Gender::Male);
  ASSERT_TRUE(RunUntil([&] { return widget->Shown() == Gender::Female; }));
  ASSERT_EQ(Updates().size(), 1u);
  auto sent = *Json::Parse(Updates().back().body);
  EXPECT_EQ(Text(sent, "gender"), "FEMALE");
  EXPECT_FALSE(sent.Find("clothing"));
  EXPECT_FALSE(sent.Find("skinTone"));
}

TEST_F(GearTabTest, AFailedIdentityFetchChangesNothing) {
  LogInFully();
  // Before any identity: nothing is set up.
  body = ui::Node::Root("Early");
  view = GearTabView::Create(body);
  view->OnPlayerIdentityRefreshed(nullptr);
  EXPECT_FALSE(view->Initialized());

  Open();
  Items()->SelectItem(Item("JACKET_BOMBER").Get());
  auto before = view->CurrentState();
  view->OnPlayerIdentityRefreshed(nullptr);
  EXPECT_EQ(view->CurrentState(), before);
  EXPECT_EQ(view->NewClothing().at(TargetType::Jacket), "JACKET_BOMBER");
  EXPECT_TRUE(Item("JACKET_BOMBER")->Selected());
  EXPECT_FALSE(Item("JACKET_BOMBER")->Locked());
  Close();
  EXPECT_EQ(Updates().size(), 1u);
}

}  // namespace
}  // namespace dravik::testing
