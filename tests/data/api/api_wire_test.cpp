// The wire contract both sides share: signatures, query escaping, record forms and the call table.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/api/answers/account.h"
#include "data/api/answers/car.h"
#include "data/api/answers/event.h"
#include "data/api/answers/ftue.h"
#include "data/api/answers/minigame.h"
#include "data/api/answers/progress.h"
#include "data/api/answers/race.h"
#include "data/api/answers/shop.h"
#include "data/api/answers/team.h"
#include "data/api/catalogue.h"
#include "data/api/deployment.h"
#include "data/api/requests/account.h"
#include "data/api/requests/car.h"
#include "data/api/requests/development.h"
#include "data/api/requests/event.h"
#include "data/api/requests/ftue.h"
#include "data/api/requests/identity_service.h"
#include "data/api/requests/minigame.h"
#include "data/api/requests/progress.h"
#include "data/api/requests/race.h"
#include "data/api/requests/shop.h"
#include "data/api/requests/team.h"
#include "data/api/signing.h"

namespace dravik {
namespace {

// Writes the bytes 0 to 63 as "000102...3f". That makes 128 digits, the length FromHex asks for,
// so the result can be dereferenced unchecked.
api::SigningKey CountingKey() {
  std::string hex;
  for (int i = 0; i < 64; ++i) hex += fmt::format("{:02x}", i);
  return *api::SigningKey::FromHex(hex);
}

// Fixed digests pin both the signed text and the algorithm. If either changed on one side alone,
// client and server would no longer agree on a signature.
TEST(ApiSigning, KnownVectors) {
  auto key = CountingKey();
  EXPECT_EQ(api::Sign(key, api::SigningText("POST", "v1/signup", R"({"metadata":""})")),
            "dc56de7089197f007440b8dfe5a705ca9bb1832d1b79be083a30a07d6c1daf77");
  EXPECT_EQ(api::Sign(key, api::SigningText("POST", "v1/api/race/start?x=1", "")),
            "5cbe59306f28363b23cc56a559d2876448305d621e18f15c5d5470c80737acc5");
  // The server rebuilds the same text from the raw target.
  EXPECT_TRUE(api::VerifySignature(key, "POST", "/v1/api/race/start?x=1", "",
                                   "5cbe59306f28363b23cc56a559d2876448305d621e18f15c5d5470c80737acc5"));
  // The signature above was made for x=1. Changing one character of the query must break it, as
  // the query is part of the signed text.
  EXPECT_FALSE(api::VerifySignature(key, "POST", "/v1/api/race/start?x=2", "",
                                    "5cbe59306f28363b23cc56a559d2876448305d621e18f15c5d5470c80737acc5"));
  // The text is method, slash, path and body, parted by colons, and the last colon stays when the
  // body is empty. A full address is not cut down to its path.
  EXPECT_EQ(api::SigningText("GET", "http://host/x", ""), "GET:/http://host/x:");
}

TEST(ApiSigning, KeyTextMustBe128HexDigits) {
  EXPECT_FALSE(api::SigningKey::FromHex("00ff"));
  // Long enough, but g is no hex digit; the case above has valid digits and too few of them.
  EXPECT_FALSE(api::SigningKey::FromHex(std::string(128, 'g')));
  auto random = api::SigningKey::Random();
  EXPECT_TRUE(random.Valid());
  EXPECT_EQ(api::SigningKey::FromHex(random.Hex())->Hex(), random.Hex());
}

TEST(ApiQuery, EscapesOnlyWhatChangesTheQueryShape) {
  struct Case {
    std::string in, out;
  };
  for (auto& c : std::vector<Case>{{"abc", "abc"},
                                   {"a&b=c", "a%26b=c"},
                                   {"x#y", "x%23y"},
                                   {"two words", "two%20words"},
                                   {"line\nfeed", "line%0Afeed"},
                                   {"50%+/=:", "50%+/=:"},
                                   {"ünï", "ünï"}}) {
    EXPECT_EQ(api::EscapeQueryValue(c.in), c.out) << c.in;
    // Each input must come back unchanged. In "50%+/=:" the percent sign is followed by "+/",
    // which is no hex pair, so it is left as it stands.
    EXPECT_EQ(api::UnescapeQueryValue(api::EscapeQueryValue(c.in)), c.in == "50%+/=:" ? "50%+/=:" : c.in);
  }
}

// An ampersand inside a value is sent as %26, so the text after it stays part of deviceLinkToken.
// The pair for idrunToken is written when that field is set, which takes the count from three to
// four.
TEST(ApiRequests, LoginHasThreeOrFourPairsAndHostileTokensCannotAddOne) {
  request::Login login{.deviceLinkToken = "dev&idrunToken=evil", .clientVersion = "1.0", .clientPlatform = "Android"};
  auto wire = api::ToWire(login);
  EXPECT_EQ(wire.query, "?deviceLinkToken=dev%26idrunToken=evil&clientVersion=1.0&clientPlatform=Android");
  auto parsed = api::ParseQuery(wire.query);
  EXPECT_EQ(parsed.size(), 3u);
  // The pair is split at its first equals sign; the later one belongs to the value.
  EXPECT_EQ(parsed["deviceLinkToken"], "dev&idrunToken=evil");
  EXPECT_FALSE(wire.body);
  login.idrunToken = "id";
  EXPECT_EQ(api::ParseQuery(api::ToWire(login).query).size(), 4u);
}

TEST(ApiRequests, FormsOfTheRecords) {
  // Booleans are written True and False with a capital, not in the JSON form.
  EXPECT_EQ(api::ToWire(request::ZelvaStart{.extraAttempt = true}).query, "?extraAttempt=True");
  EXPECT_EQ(*api::ToWire(request::Signup{}).body, R"({"metadata":""})");
  EXPECT_EQ(*api::ToWire(request::Signup{}).contentType, "application/json");
  EXPECT_FALSE(api::ToWire(request::FtueSkip::Create({})).body);
  EXPECT_FALSE(api::ToWire(request::FtueSkip::Create({})).contentType);
  // A record without content can still need a body: this one sends an empty object, while FtueSkip
  // above sends neither body nor content type.
  EXPECT_EQ(*api::ToWire(request::TeamBoardLootboxClaim{}).body, "{}");
  EXPECT_EQ(*api::ToWire(request::UpdateIdentity{}).body, "{}");
  // A single mentor is still wrapped in an array.
  EXPECT_EQ(*api::ToWire(request::LevelUpMentor{.mentorId = "m1"}).body, R"([{"mentorId":"m1"}])");

  auto reg = api::ToWire(request::EventRegistered{.eventId = "e1"});
  // A plain field left at its default is sent too, here as False, unlike the unset idrunToken of
  // Login.
  EXPECT_EQ(reg.query, "?eventId=e1&policyConsent=False");
  EXPECT_EQ(*reg.body, "{}");

  auto purchase = api::ToWire(request::EventPurchaseResource{.eventId = "e1", .purchase = {"EVENT_POINT", "50"}});
  // Type and amount are joined by a colon, which the query escaping leaves alone.
  EXPECT_EQ(purchase.query, "?eventId=e1&purchase=EVENT_POINT:50");

  request::GhostQuery ghosts{.carId = "c", .gameMode = GameMode::PvP, .startPosition = {1, 3}, .trackId = "t"};
  auto ghostWire = api::ToWire(ghosts);
  // The list {1, 3} is joined with a comma and split again by FromQuery below. The unset time and
  // phase keep their places as 0 and an empty value.
  EXPECT_EQ(ghostWire.query, "?carId=c&gameMode=PVP&startPosition=1,3&targetRaceTime=0&trackId=t&phaseId=");
  auto back = api::FromQuery<request::GhostQuery>(ghostWire.query);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->startPosition, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(back->gameMode, GameMode::PvP);

  request::RaceResult result;
  auto body = *api::ToWire(result).body;
  // Empty maps and lists are sent as {} and [], not left out or null. Searching for fragments
  // keeps the test independent of the other fields.
  EXPECT_NE(body.find(R"("missionData":{})"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("opponentData":[])"), std::string::npos) << body;
}

TEST(ApiRequests, QueryRecordsReadBackOnTheServer) {
  auto wire = api::ToWire(request::FtueUpdateState{.ftueState = FtueState::C_2_UnlockCar, .rewardIndex = 1});
  auto back = api::FromQuery<request::FtueUpdateState>(wire.query);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ftueState, FtueState::C_2_UnlockCar);
  EXPECT_EQ(back->rewardIndex, 1);
  std::string error;
  // A failed read returns nothing and puts the reason in error; the pointer may be left out, as in
  // the call above.
  EXPECT_FALSE(api::FromQuery<request::FtueUpdateState>("?rewardIndex=one", &error));
  EXPECT_FALSE(error.empty());
}

// The newer change is the object and the pending batch the argument of CombinedWith. A newer
// customization replaces an older one of the same car and type; others are appended. So upgrade
// and p1 become upgrade and p2, and the decal makes three.
TEST(ApiRequests, CarModificationsMergeAndPatch) {
  using namespace request;
  auto paint = [](const std::string& id) {
    return CarModifications::Customize({.carId = "car", .customizationId = id, .typeId = CustomizationType::Paint});
  };
  auto upgrade = CarModifications::Upgrade({.carId = "car", .stat = StatId::Engine, .toLevel = 2},
                                           ResourceType::SoftCurrency, 100, std::nullopt);
  auto pending = paint("p1").CombinedWith(upgrade);
  pending = paint("p2").CombinedWith(pending);
  auto decal =
      CarModifications::Customize({.carId = "car", .customizationId = "d", .typeId = CustomizationType::Decal});
  pending = decal.CombinedWith(pending);
  ASSERT_EQ(pending.serialized.size(), 3u);
  EXPECT_TRUE(pending.serialized[0].upgrade);
  EXPECT_EQ(pending.serialized[1].customization->customizationId, "p2");
  // The upgrade's price survives three merges, and the customizations add nothing to it.
  EXPECT_EQ(pending.cost.value, 100);
  auto body = *api::ToWire(pending).body;
  EXPECT_EQ(body.front(), '[');
  // An entry carries either an upgrade or a customization, and the part it lacks is left out
  // instead of being written as null.
  EXPECT_EQ(body.find("customization\":null"), std::string::npos);

  PlayerIdentity identity;
  identity.inventory = {ResourceValue::Create(ResourceType::SoftCurrency, "500")};
  identity.unlockedCars.push_back(DataCarState{.id = "car"});
  // Applies the change to the local identity: 500 less the price of 100 leaves 400, and the engine
  // goes to level 2. Merging did not alter upgrade, so it can still be applied by itself.
  upgrade.RefreshCachedData(identity);
  EXPECT_EQ(identity.GetResourceCount(ResourceType::SoftCurrency), 400);
  EXPECT_EQ(identity.FindCarState("car")->GetStatLevel(StatId::Engine), 2);
}

TEST(ApiRequests, IdentityChangesMergePartByPart) {
  using namespace request;
  auto older = UpdateIdentity::Create("Old", "", std::nullopt, ColorFromString("A0B0C0"), {}, "icon1", "");
  auto newer = UpdateIdentity::Create("New", "car2", Gender::Female, std::nullopt, {}, "", "");
  // The newer request wins for each part it sets; an empty string or nullopt means not set. The
  // name thus becomes New, while skin tone and icon come from the older one. The badge is unset in
  // both and stays absent.
  auto merged = newer.CombinedWith(older);
  EXPECT_EQ(merged.name, "New");
  EXPECT_EQ(merged.selectedCar, "car2");
  EXPECT_EQ(merged.skinTone, "A0B0C0");
  EXPECT_EQ(merged.iconId, "icon1");
  EXPECT_FALSE(merged.badgeId);
  EXPECT_EQ(merged.gender, "FEMALE");
}

TEST(ApiCatalogue, TableShape) {
  int login = 0, uncached = 0, cached = 0;
  for (auto& call : api::Catalogue()) {
    (call.kind == api::CallKind::Login ? login : call.kind == api::CallKind::Cached ? cached : uncached)++;
    // Comparing addresses shows that FindCall points into the table itself and that no two calls
    // share a path, since a second entry would find the first.
    EXPECT_EQ(api::FindCall(call.path), &call);
  }
  // The totals pin the table: adding a call, removing one or changing its kind must be matched
  // here.
  EXPECT_EQ(login, 2);
  EXPECT_EQ(cached, 32);
  EXPECT_EQ(uncached, 29);  // with the development skip
  EXPECT_FALSE(api::FindCall("v1/api/rewardtrack/Loyalty/get"));
  // Agrees with the body of CarModifications, which starts with a bracket.
  EXPECT_EQ(api::FindCall(api::endpoint::CAR_MODIFICATIONS)->params, api::ParamsForm::JsonArray);
  // Login is the call whose answer brings the session token, so it cannot ask for one.
  EXPECT_FALSE(api::FindCall(api::endpoint::LOGIN)->NeedsToken());
  EXPECT_TRUE(api::FindCall(api::endpoint::IDENTITY_GET)->NeedsToken());
}

TEST(ApiAnswers, StrictParsingNeedsTheRequiredFields) {
  std::string error;
  auto login = json::Parse<answer::Login>(
      R"({"sessionToken":"s","sequenceNumber":7,"requiresRefresh":false,)"
      R"("assets":{"downloadUrl":"http://h/d","identifier":"static","checksum":"ab"},"localizations":[]})",
      true, &error);
  ASSERT_TRUE(login) << error;
  EXPECT_EQ(login->sequenceNumber, 7);
  // The other required fields are missing, so strict parsing refuses the whole answer instead of
  // filling in defaults.
  EXPECT_FALSE(json::Parse<answer::Login>(R"({"sequenceNumber":7})", true));
  EXPECT_TRUE(json::Parse<answer::Empty>("{}", true));
  // An empty object passes when a record's fields are optional; teamsTrack is then simply unset.
  auto team = json::Parse<answer::TeamsTrackWrapper>("{}", true);
  ASSERT_TRUE(team);
  EXPECT_FALSE(team->teamsTrack);
  // Events are the full event records: a bare id and end time is not one.
  EXPECT_FALSE(json::Parse<answer::GetEvents>(R"({"events":[{"id":"e","endTime":10}]})", true));
  auto events = json::Parse<answer::GetEvents>(
      R"({"events":[{"id":"e","type":"TIME_TRIAL","startTime":0,"endTime":10,"phases":[],)"
      R"("parameters":{"trackParams":[],"ticketParams":{"ticketsUsed":0},"raceParams":[]},)"
      R"("uiDefinition":{"common":{"eventName":"E"}}}]})",
      true, &error);
  ASSERT_TRUE(events) << error;
  // The time 5 lies between the event's start at 0 and its end at 10.
  EXPECT_EQ(events->ActiveEvents(5).size(), 1u);
}

}  // namespace
}  // namespace dravik

namespace dravik {
namespace {

TEST(ApiDeployment, LocalKeyIsCreatedOnceAndReadBack) {
  // The process id keeps test runs at the same time apart. The directory is removed first, because
  // one left by an earlier run would turn the creation into a read.
  auto dir = std::filesystem::temp_directory_path() / fmt::format("dravik_key_{}", ::getpid());
  std::filesystem::remove_all(dir);
  auto first = api::LoadOrCreateSigningKey(dir);
  auto second = api::LoadOrCreateSigningKey(dir);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Hex(), second->Hex());
  auto perms = std::filesystem::status(dir / "signing_key").permissions();
  // Masking the permissions with others_read must leave nothing: other users of the machine may
  // not read the key file.
  EXPECT_EQ(perms & std::filesystem::perms::others_read, std::filesystem::perms::none);

  {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(dir / "deploy.json") << R"({"serverAddress":"https://game.example","signingKey":")" << first->Hex()
                                       << R"("})";
  }
  auto deployment = api::ReadDeployment(dir / "deploy.json");
  ASSERT_TRUE(deployment);
  // A closing slash is added, which suits call paths that start without one, such as v1/signup.
  EXPECT_EQ(deployment->serverAddress, "https://game.example/");
  std::string error;
  {
    std::ofstream(dir / "bad.json") << R"({"serverAddress":"x","signingKey":"00"})";
  }
  EXPECT_FALSE(api::ReadDeployment(dir / "bad.json", &error));
  // The key "00" has two digits, and the message must name the length that was expected.
  EXPECT_NE(error.find("128"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dravik
