// How rewards look: the parse of each kind against a small interface bank, which kinds become ready,
// matching and multiplying values, and the reward card and label fill that screens use.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "frontend/buttons/ui_bank.h"
#include "frontend/widgets/resources/resource_util.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "frontend/widgets/resources/ui_resource_layout.h"
#include "frontend_fixture.h"
#include "toolbox/text/colors.h"

namespace dravik::testing {
namespace {

using enum ResourceType;

// The bank holds six sprites and one colour and nothing else. A name or colour a test expects is
// therefore either one of these entries or a default of the visual itself, and an id missing from
// the list is how a test reaches such a default.
class ResourceVisualTest : public FrontendTest {
 protected:
  ResourceVisualTest() {
    bank = Object::Create("Bank")->Add<UIBank>();
    for (auto id : {"REWARD_ICON_SOFT_CURRENCY", "ICON_SOFT_CURRENCY", "TYPE_ICON_SOFT_CURRENCY",
                    "REWARD_ICON_SEASON_POINT", "TYPE_ICON_BLUEPRINT", "REWARD_ICON_BLUEPRINT"})
      bank->sprites.emplace_back(id, Sprite(id));
    bank->colors.emplace_back("REWARD_SOFT_CURRENCY", Color::Rgb(0xffd54a));
  }
  // A sprite told apart by its texture's name.
  static ui::Sprite Sprite(const std::string& name) {
    // Every sprite gets its own blank 2 by 2 texture, so the name is the one thing that tells two
    // of them apart.
    return {.texture = std::make_shared<Texture>(Image(2, 2), name)};
  }
  // A missing sprite and a sprite without a texture both give an empty name, so a failed
  // comparison prints the name found instead of dereferencing null.
  static std::string NameOf(const OptionalSprite& s) { return s && s->texture ? s->texture->Name() : ""; }

  Ref<UIBank> bank;
};

TEST_F(ResourceVisualTest, KindsThatHaveNoPictureNeverBecomeReadyAndNoneIsReadyAtOnce) {
  for (auto type : {Undefined, Fuel, TeamMissionGain, TicketGain})
    EXPECT_FALSE(ResourceVisual::Get(ResourceValue::Create(type, "3"))->IsReady()) << EnumText(type);
  // The value is quoted here, yet the amount must come out as the number 4; the blueprint payloads
  // further down carry a bare number. The visual parses its amount even though it does not become
  // ready.
  auto random = ResourceVisual::Get(ResourceValue::Create(RandomResource, R"({"id":"BLUEPRINT","value":"4"})"));
  EXPECT_FALSE(random->IsReady());
  EXPECT_EQ(random->amount, 4);
  auto plainRandom = ResourceVisual::Get(ResourceValue::Create(RandomResource, R"({"id":"SOFT_CURRENCY","value":"4"})"));
  EXPECT_FALSE(plainRandom->placeholderSprite) << "only parts, blueprints and mentor tokens have a placeholder";

  // No reward at all differs from a reward without a picture: it is ready straight away and its
  // sprite is empty.
  auto none = ResourceVisual::Get(std::nullopt);
  EXPECT_TRUE(none->IsReady());
  int calls = 0;
  // No frame is stepped between subscribing and the check of the count, so the callback has to run
  // inside the subscribe call, once, with an empty sprite.
  auto token = none->SubscribeSpriteStreamed(ResourceSpriteCallback([&](const OptionalSprite& s) {
    calls++;
    EXPECT_FALSE(s);
  }));
  EXPECT_EQ(calls, 1);
}

TEST_F(ResourceVisualTest, CountedKindsTakeTheirBankEntriesAndABadCountResetsThem) {
  auto coins = ResourceVisual::Get(ResourceValue::Create(SoftCurrency, "25"));
  EXPECT_TRUE(coins->IsReady());
  EXPECT_EQ(coins->amount, 25);
  // The id is a prefix plus the kind's name: the placeholder and the current sprite use
  // REWARD_ICON_, the small one ICON_. The bank has both for this kind, so a mix-up of the two
  // would show here.
  EXPECT_EQ(NameOf(coins->placeholderSprite), "REWARD_ICON_SOFT_CURRENCY");
  EXPECT_EQ(NameOf(coins->CurrentSprite()), "REWARD_ICON_SOFT_CURRENCY");
  EXPECT_EQ(NameOf(coins->SmallSprite()), "ICON_SOFT_CURRENCY");
  EXPECT_EQ(coins->color, Color::Rgb(0xffd54a));
  EXPECT_EQ(coins->itemTag, "REWARD_NAME_SOFT_CURRENCY");

  // One stray letter rejects the whole text: "25x" gives 0, not 25. The colour and the item's name
  // key then fall back too, to clear and to the key of the type.
  auto bad = ResourceVisual::Get(ResourceValue::Create(SoftCurrency, "25x"));
  EXPECT_TRUE(bad->IsReady()) << "the callback still runs, with no placeholder";
  EXPECT_EQ(bad->amount, 0);
  EXPECT_FALSE(bad->placeholderSprite);
  EXPECT_EQ(bad->color, Color::Clear());
  EXPECT_EQ(bad->itemTag, bad->typeTag);

  // The bank has no colour for season or victory points, so orange and yellow do not come from it.
  // It has no TYPE_ICON_SEASON_POINT either, and the type sprite is the REWARD_ICON_ one.
  auto season = ResourceVisual::Get(ResourceValue::Create(SeasonPoint, "7"));
  EXPECT_EQ(season->color, Colors::orange);
  EXPECT_EQ(NameOf(season->typeSprite), "REWARD_ICON_SEASON_POINT");
  EXPECT_EQ(ResourceVisual::Get(ResourceValue::Create(VictoryPoint, "7"))->color, Colors::yellow);

  // A blueprint of a car the static data does not know keeps the uncommon colour and car-name key.
  auto print = ResourceVisual::Get(ResourceValue::Create(Blueprint, R"({"id":"KESTREL_DUNE","value":1})"));
  EXPECT_EQ(print->amount, 1);
  EXPECT_EQ(print->itemTag, "CAR_NAME_KESTREL_DUNE");
  EXPECT_EQ(print->typeTag, "REWARD_NAME_BLUEPRINT");
  // Both TYPE_ICON_BLUEPRINT and REWARD_ICON_BLUEPRINT are in the bank, so this pins the
  // TYPE_ICON_ entry as the one preferred for the type sprite.
  EXPECT_EQ(NameOf(print->typeSprite), "TYPE_ICON_BLUEPRINT");
}

TEST_F(ResourceVisualTest, TagsListsMatchesAndMultiples) {
  EXPECT_EQ(ResourceUtil::GetSpriteTag(HardCurrency), "<sprite=1>");
  // A kind without an inline sprite gives an empty string, which can be joined into a text as it
  // is.
  EXPECT_EQ(ResourceUtil::GetSpriteTag(Reputation), "");
  std::vector<ResourceValue> rewards{ResourceValue::Create(Reputation, "5"), ResourceValue::Create(SoftCurrency, "5"),
                                     ResourceValue::Create(Perk, "{}")};
  // Reputation and the perk are dropped and the coins stay, so one visible reward among three is
  // enough for the check on the next line.
  EXPECT_EQ(ResourceUtil::GetVisibleRewards(rewards), std::vector<ResourceValue>{rewards[1]});
  EXPECT_TRUE(ResourceUtil::ContainsVisibleTypes(&rewards));
  EXPECT_FALSE(ResourceUtil::ContainsVisibleTypes(nullptr));

  // The tier text goes in just before the closing brace and must bring its own leading comma:
  // ,"tier":2 gives an object whose last field is the tier, and an empty text leaves the field
  // out.
  auto box = [](const char* tier) {
    return ResourceValue::Create(LootboxClosed, std::string(R"({"visualizationId":"CRATE","lootBoxId":"B")") + tier + "}");
  };
  EXPECT_TRUE(ResourceUtil::ItemTypeMatches(box(""), box(""))) << "no tier on either side";
  // The boxes share both ids and differ in tier alone, so the tier counts as part of the type.
  EXPECT_FALSE(ResourceUtil::ItemTypeMatches(box(R"(,"tier":2)"), box(R"(,"tier":3)")));
  // The doubled braces are how fmt writes a literal brace: print("A", 5) gives
  // {"id":"A","value":5}.
  auto print = [](const char* car, int n) {
    return ResourceValue::Create(Blueprint, fmt::format(R"({{"id":"{}","value":{}}})", car, n));
  };
  // Matching by type compares the id and ignores the count, so 1 and 5 of car A match. ItemMatches
  // compares the count as well, and a different car fails even the looser test.
  EXPECT_TRUE(ResourceUtil::ItemTypeMatches(print("A", 1), print("A", 5)));
  EXPECT_FALSE(ResourceUtil::ItemMatches(print("A", 1), print("A", 5)));
  EXPECT_FALSE(ResourceUtil::ItemTypeMatches(print("A", 1), print("B", 1)));

  // A plain count is multiplied and written back as text, 25 times 3 giving "75". A blueprint
  // keeps its count inside an object and yields no value, so a caller has to check the result
  // before using it.
  auto triple = ResourceUtil::MultipleResourceValue(ResourceValue::Create(SoftCurrency, "25"), 3);
  ASSERT_TRUE(triple);
  EXPECT_EQ(*triple, ResourceValue::Create(SoftCurrency, "75"));
  EXPECT_FALSE(ResourceUtil::MultipleResourceValue(print("A", 2), 3));
}

TEST_F(ResourceVisualTest, SingleItemsShowNoAmountWhereCountsDo) {
  auto amountObject = Object::Create("Amount");
  amountObject->Add<ui::Text>();
  auto amount = amountObject->Add<TextLocalized>();
  auto iconObject = Object::Create("Icon");
  iconObject->Add<ui::Image>();
  auto icon = iconObject->Add<StreamedIcon>();
  // Whether an amount is shown is judged by its localisation key: an empty key means nothing is
  // shown.
  struct Case {
    ResourceValue value;
    bool amountShown;
  };
  for (auto& c : std::vector<Case>{
           {ResourceValue::Create(Clothing, "HAT"), false},
           {ResourceValue::Create(PlayerIcon, "icons/Fox"), false},
           {ResourceValue::Create(Blueprint, R"({"id":"KESTREL_DUNE","value":1})"), true},
           {ResourceValue::Create(SoftCurrency, "40"), true},
       }) {
    // One icon and one amount serve all the cases, so each call must also undo what the call
    // before it left behind.
    ResourceUtil::SetUIRewardVisuals(icon, amount, &c.value);
    EXPECT_EQ(!amount->Key().empty(), c.amountShown) << c.value.id;
  }
  // The coins of the last case left a key on the amount, so the empty key proves that a null
  // reward clears the widgets instead of leaving them alone.
  ResourceUtil::SetUIRewardVisuals(icon, amount, nullptr);
  EXPECT_TRUE(amount->Key().empty());
  EXPECT_FALSE(icon->ImageEnabled());
}

TEST_F(ResourceVisualTest, TheRewardCardPicksItsFaceAndHidesAmountsThatSayNothing) {
  auto canvas = ui::Node::Root("Cards", 10);
  auto card = resource_layout::RewardCard(canvas, "Card");
  // Each face has its own amount text and Initialize may switch the face, so the text is looked up
  // afresh at every use and not kept.
  auto amountOf = [&] { return card->Shown()->textAmount; };

  card->Initialize(ResourceValue::Create(SoftCurrency, "5"));
  EXPECT_EQ(card->Shown(), card->layoutGeneric);
  EXPECT_TRUE(amountOf()->TextEnabled());
  EXPECT_EQ(amountOf()->LocalizedString(), "+5");

  // The same card showed "+5" a moment ago, so the text has to be switched off here and not merely
  // left unset.
  card->Initialize(ResourceValue::Create(Clothing, "HAT"));
  EXPECT_FALSE(amountOf()->TextEnabled()) << "an outfit has amount -1";

  card->Initialize(ResourceValue::Create(LootboxClosed, R"({"visualizationId":"CRATE","lootBoxId":"B"})"));
  EXPECT_EQ(card->Shown(), card->layoutLootbox);

  // The count comes from the value field of the payload and gets the same plus sign as a plain
  // currency.
  card->Initialize(ResourceValue::Create(Blueprint, R"({"id":"KESTREL_DUNE","value":3})"));
  EXPECT_EQ(card->Shown(), card->layoutBlueprint);
  EXPECT_EQ(amountOf()->LocalizedString(), "+3");

  card->SetSelected(true);
  EXPECT_TRUE(card->selectionBorder->ActiveSelf());
}

}  // namespace
}  // namespace dravik::testing
