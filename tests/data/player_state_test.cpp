/*
 * Parses a player state from a JSON fixture and checks the answers screens ask of it, the local
 * updates made by the Refresh methods, and the errors for malformed input. The long first test
 * works on one identity from top to bottom: the reads come first because the Refresh calls near
 * its end change the same balances. The expected numbers come from player_state.json, so the two
 * have to change together.
 */
#include <gtest/gtest.h>

#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"
#include "data/fixture.h"

namespace dravik {
namespace {

TEST(PlayerState, ParsesStrictlyAndAnswersTheScreens) {
  std::string error;
  auto identity = json::Parse<PlayerIdentity>(test::ReadFixture("player_state.json"), true, &error);
  ASSERT_TRUE(identity) << error;
  EXPECT_EQ(identity->GetFtueState(), FtueState::X_Complete);
  // A flag this build does not know reads as Null rather than failing the whole state.
  EXPECT_EQ(identity->Flags(), (std::vector{FeatureFlag::Shop, FeatureFlag::PvpLeague, FeatureFlag::Null}));
  EXPECT_TRUE(identity->IsLeagueUnlocked());
  EXPECT_EQ(identity->GetResourceCount(ResourceType::SoftCurrency), 1500);
  EXPECT_EQ(identity->Reputation(), 75);
  EXPECT_EQ(identity->GetResourceCount(ResourceType::Fuel), 0);
  EXPECT_EQ(identity->GetActiveCarState().GetStatLevel(StatId::Engine), 2);
  // For a car the player does not have, GetCarState still gives a state carrying the asked id.
  // FindCarState is the one that tells whether the car is there.
  EXPECT_EQ(identity->GetCarState("OTHER").id, "OTHER");
  EXPECT_EQ(identity->FindCarState("OTHER"), nullptr);
  EXPECT_EQ(identity->GetAvailableImportPartsCount(Rarity::Rare, CarTier::D, StatId::Engine), 3);
  EXPECT_EQ(identity->GetMentorLevel("MENTOR_1"), 1);
  EXPECT_EQ(identity->GetMentorState("MENTOR_9").level, 0);
  EXPECT_FALSE(identity->IsAdAvailable("team_multiply"));
  EXPECT_TRUE(identity->IsAdAvailable("double_rewards"));
  EXPECT_EQ(identity->avatarState.Clothing()[TargetType::Jacket], "JACKET_NONE");
  EXPECT_TRUE(identity->subscriptionData->IsActive(1900000000));
  EXPECT_EQ(identity->PlayerName("You"), "Mira");
  auto* event = identity->GetEventState("EVENT_SPRING");
  ASSERT_NE(event, nullptr);
  // The key holds a list, so reading it as a single integer gives -1.
  EXPECT_EQ(event->ReadCustomIntegerArray("durability"), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(event->ReadCustomInteger("durability"), -1);
  EXPECT_EQ(event->GetPhaseState("")->id, "PHASE_1");

  // Fuel regenerates one unit per 720 s up to its maximum.
  auto fuel = identity->GetActiveCarState().fuel;
  // Without a time the stored 3 comes back. One full interval adds 1, and a very long wait stops
  // at the maximum of 5. Ten seconds in, 710 s are left, shown as 00:11:50; after two intervals
  // the fuel is full and there is no timer.
  EXPECT_EQ(fuel.GetCurrentValue(std::nullopt), 3);
  EXPECT_EQ(fuel.GetCurrentValue(1000 + 720), 4);
  EXPECT_EQ(fuel.GetCurrentValue(1000 + 720 * 100000), 5);
  EXPECT_EQ(fuel.GetProgressTimer(1000 + 10), "00:11:50");
  EXPECT_EQ(fuel.GetProgressTimer(1000 + 720 * 2), std::nullopt);

  identity->Refresh_AddResource(ResourceType::SoftCurrency, -500);
  identity->Refresh_AddResource(ResourceType::Fuel, 2);
  identity->Refresh_CarUpgrade("DRAVIK_BASIC", StatId::Nitro, 1);
  // Clothing is merged by slot: the helmet is set and the jacket stays as it was.
  identity->Refresh_AvatarState(Gender::Male, std::nullopt, {{TargetType::Helmet, "HELMET_FULL"}});
  EXPECT_EQ(identity->GetResourceCount(ResourceType::SoftCurrency), 1000);
  EXPECT_EQ(identity->GetResourceCount(ResourceType::Fuel), 2);
  EXPECT_EQ(identity->GetActiveCarState().GetStatLevel(StatId::Nitro), 1);
  EXPECT_EQ(identity->avatarState.GetGender(), Gender::Male);
  EXPECT_EQ(identity->avatarState.clothing.at("HELMET"), "HELMET_FULL");
  EXPECT_EQ(identity->avatarState.clothing.at("JACKET"), "JACKET_NONE");
}

TEST(PlayerState, NameIsYouBeforeCarSelection) {
  PlayerIdentity identity;
  identity.playerName = "Mira";
  identity.ftueState = "B_CHARACTER_SELECT";
  EXPECT_EQ(identity.PlayerName("You"), "You");
  identity.ftueState = "C_1_SELECT_CAR";
  EXPECT_EQ(identity.PlayerName("You"), "Mira");
}

TEST(PlayerState, MistypedStateFailsWithItsPath) {
  auto text = test::ReadFixture("player_state.json");
  struct Case {
    std::string from, to, path;
  };
  // In turn: an id that is no stat, a number where a bool belongs, a required key removed.
  const Case cases[] = {
      {R"("stats": [{"id": "ENGINE")", R"("stats": [{"id": "SPEED")", "unlockedCars[0].stats[0].id"},
      {R"("canClaim": true)", R"("canClaim": 1)", "loyaltyTrackState.canClaim"},
      {R"("publicId": "PUB1001", )", "", "publicId"},
  };
  for (auto& c : cases) {
    std::string broken = text;
    // The text in a row must match the fixture to the space: if it is not found, replace throws
    // std::out_of_range.
    broken.replace(broken.find(c.from), c.from.size(), c.to);
    std::string error;
    EXPECT_FALSE(json::Parse<PlayerIdentity>(broken, true, &error));
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace dravik
