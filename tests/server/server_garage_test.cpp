// The garage's calls on the sample game: a veteran unlocks a car with its blueprints, which selects it
// and gives it rank 1; what the player cannot afford or does not own is refused and changes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "data/static/static_data_blob.h"
#include "server/server_fixture.h"
#include "toolbox/json_fields.h"

namespace dravik::server::testing {
namespace {

// Sends unlock and selection calls as a veteran on the sample data and compares the player's state
// before and after. The options make sign-up itself create a veteran, so the client takes the
// ordinary path of sign-up and login. SetUp only chooses the static data and Start does the rest,
// which lets the derived fixture run the same steps on an edited copy. The lookup helpers read a
// missing entry as an empty text, 0 or null, so a list left out of an answer needs no special
// case.
class ServerGarage : public ::testing::Test {
 protected:
  void SetUp() override { Start(std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data/static_data.json"); }
  void Start(const std::filesystem::path& staticData) {
    // The server gets a subfolder, which keeps its data apart from the edited static data that the
    // derived fixture writes into the folder itself.
    auto options = TestOptions(folder / "server");
    options.staticDataFile = staticData;
    options.signUpKind = AccountKind::Veteran;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    player.port = server.Port();
    ASSERT_TRUE(player.SignUp());
    ASSERT_EQ(player.LogIn().status, 200);
  }
  static std::string Text(const Json& json, const char* name) {
    auto* member = json.Find(name);
    return member && member->GetString() ? *member->GetString() : std::string();
  }
  static int64_t Blueprints(const Json& state, const std::string& carId) {
    if (auto* list = state.Find("blueprints"); list && list->Items())
      for (auto& b : *list->Items())
        if (Text(b, "id") == carId) return *b.Find("value")->GetInt();
    return 0;
  }
  // The result points into the state passed in, so that state must be a named variable that
  // outlives it; on a temporary from State() it would dangle. Text returns a copy and can take a
  // temporary.
  static const Json* Car(const Json& state, const std::string& carId) {
    if (auto* cars = state.Find("unlockedCars"); cars && cars->Items())
      for (auto& c : *cars->Items())
        if (Text(c, "id") == carId) return &c;
    return nullptr;
  }
  std::filesystem::path folder = FreshFolder("garage");
  LocalServer server;
  Player player{0};
};

// The sample game with one car, ORRIN_RAPTOR, whose blueprint list is empty: it has no unlock price.
class ServerGarageNoPrice : public ServerGarage {
 protected:
  void SetUp() override {
    std::ifstream in(std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data/static_data.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto blob = json::Parse<StaticDataBlob>(text, false);
    ASSERT_TRUE(blob);
    // The car itself stays in the data, so the server still knows its id and the refusal can only
    // concern the price; an unknown id would get 400.
    for (auto& car : blob->configData)
      if (car.id == "ORRIN_RAPTOR") car.blueprintTokensAtRank.clear();
    std::filesystem::create_directories(folder);
    auto path = folder / "static_data.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Start reads it.
    std::ofstream(path) << json::ToJson(*blob);
    Start(path);
  }
};

TEST_F(ServerGarage, TheVeteranOwnsRankedCarsAndCanUnlockOneLockedCar) {
  auto state = player.State();
  ASSERT_NE(Car(state, "DRAVIK_BASIC"), nullptr);
  EXPECT_EQ(*Car(state, "DRAVIK_BASIC")->Find("rank")->GetInt(), 1);
  EXPECT_EQ(Blueprints(state, "ORRIN_RAPTOR"), 10);
  EXPECT_EQ(Blueprints(state, "TALLOW_HAULER"), 5);
  EXPECT_EQ(*state.Find("garageState")->Find("garageLevel")->GetInt(), 1);

  auto unlock = player.Send("/v1/api/car/unlock?carId=ORRIN_RAPTOR");
  ASSERT_EQ(unlock.status, 200) << unlock.body;
  // Refusals by the rules also come with status 200, so only the absent header, read as an empty
  // text, shows that the unlock went through.
  EXPECT_EQ(unlock.Header("x-status"), "");
  EXPECT_EQ(Text(unlock.json, "selectedCarID"), "ORRIN_RAPTOR");
  EXPECT_EQ(Text(*unlock.json.Find("carState"), "id"), "ORRIN_RAPTOR");
  EXPECT_NE(unlock.json.Find("garageState"), nullptr);
  EXPECT_NE(unlock.json.Find("inventory"), nullptr);
  // Entry 0 of the blueprint list is spent; the car starts at rank 1 with a full tank.
  auto after = player.State();
  // The price was 10 and the veteran held 10, which leaves 0.
  EXPECT_EQ(Blueprints(after, "ORRIN_RAPTOR"), 0);
  ASSERT_NE(Car(after, "ORRIN_RAPTOR"), nullptr);
  EXPECT_EQ(*Car(after, "ORRIN_RAPTOR")->Find("rank")->GetInt(), 1);
  EXPECT_EQ(*Car(after, "ORRIN_RAPTOR")->Find("fuel")->Find("value")->GetInt(), 5);
  EXPECT_EQ(Text(after, "selectedCarID"), "ORRIN_RAPTOR");
}

TEST_F(ServerGarage, WhatThePlayerCannotAffordOrDoesNotOwnIsRefusedAndChangesNothing) {
  auto before = player.State();
  struct Case {
    const char* target;
    const char* body;
    int status;
  };
  // Each call runs on the same account, one after another, so one state before and one after the
  // loop cover them all. The three that break a rule expect 200 with not_allowed; the unknown car
  // expects 400, and its header is not looked at.
  for (auto c : {Case{"/v1/api/car/unlock?carId=TALLOW_HAULER", "", 200},      // 5 of 10 blueprints
                 Case{"/v1/api/car/unlock?carId=DRAVIK_BASIC", "", 200},       // owned already
                 Case{"/v1/api/car/unlock?carId=NO_SUCH_CAR", "", 400},
                 Case{"/v1/api/player/update", R"({"selectedCar":"CINDER_WRAITH"})", 200}}) {  // not owned
    auto reply = player.Send(c.target, c.body);
    EXPECT_EQ(reply.status, c.status) << c.target;
    if (c.status == 200) EXPECT_EQ(reply.Header("x-status"), "not_allowed") << c.target;
  }
  auto after = player.State();
  EXPECT_EQ(Text(after, "selectedCarID"), Text(before, "selectedCarID"));
  EXPECT_EQ(after.Find("unlockedCars")->Size(), before.Find("unlockedCars")->Size());
  EXPECT_EQ(Blueprints(after, "TALLOW_HAULER"), 5);
}

TEST_F(ServerGarage, SelectingAnOwnedCarChangesOnlyTheSelection) {
  auto reply = player.Send("/v1/api/player/update", R"({"selectedCar":"VESPER_SCOUT"})");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(Text(reply.json, "selectedCarID"), "VESPER_SCOUT");
  // Read again with a separate call, to show that the selection was kept and not just echoed in
  // the answer.
  EXPECT_EQ(Text(player.State(), "selectedCarID"), "VESPER_SCOUT");
}

TEST_F(ServerGarageNoPrice, ACarWithoutAnUnlockPriceIsRefusedNotGivenAway) {
  auto before = player.State();
  // Makes sure the car is still locked; if it were owned, the refusal below would prove nothing
  // about the price.
  ASSERT_EQ(Car(before, "ORRIN_RAPTOR"), nullptr);
  auto reply = player.Send("/v1/api/car/unlock?carId=ORRIN_RAPTOR");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.Header("x-status"), "not_allowed");
  auto after = player.State();
  EXPECT_EQ(Car(after, "ORRIN_RAPTOR"), nullptr);
  EXPECT_EQ(Text(after, "selectedCarID"), Text(before, "selectedCarID"));
  EXPECT_EQ(after.Find("unlockedCars")->Size(), before.Find("unlockedCars")->Size());
}

}  // namespace
}  // namespace dravik::server::testing
