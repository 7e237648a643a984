// Player cards and the sample players: every public id a board shows has a card, the sample players
// are written at each start without taking a real player's name, and a recorded ghost runs under a
// sample player's name with its run and car kept.
#include <gtest/gtest.h>

#include <set>

#include "data/identity/locked_player_state.h"
#include "data/store/sample_game.h"
#include "engine/io/binary.h"
#include "server/core/sample_players.h"
#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

// A missing member and one that is not a string both read as empty text, so a comparison fails
// instead of dereferencing null. A check that must tell absent from empty looks at the member
// itself.
std::string Text(const Json& json, const char* name) {
  auto* member = json.Find(name);
  return member && member->GetString() ? *member->GetString() : std::string();
}

// Null or a value that is not a list counts as 0, so asserting a count first also guards the
// Items() dereference that follows.
size_t Count(const Json* list) { return list && list->Items() ? list->Items()->size() : 0; }

class ServerCard : public ::testing::Test {
 protected:
  // Called by each test rather than from SetUp, because the account kind has to be in the options
  // before the server starts and the player signs up. The port is known only after the start, so
  // it is set before the first call.
  void Start(AccountKind kind) {
    auto options = SampleGameOptions(folder);
    options.signUpKind = kind;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    player.port = server.Port();
    ASSERT_TRUE(player.SignUp());
    ASSERT_EQ(player.LogIn().status, 200);
  }
  Reply Card(const std::string& publicId) { return player.Send("/v1/api/player/card?publicId=" + publicId); }

  // Kept in the fixture so that a test can start a second server on the same folder.
  std::filesystem::path folder = FreshFolder("card");
  LocalServer server;
  Player player{0};
};

TEST_F(ServerCard, EveryoneOnTheLeagueBoardHasACard) {
  Start(AccountKind::Veteran);
  auto board = player.Send("/v1/api/league/leaderboard");
  ASSERT_EQ(board.status, 200);
  ASSERT_EQ(board.Header("x-status"), "");
  auto* rows = board.json.Find("rows");
  // This has to stop the test when the list is missing, since the loop dereferences rows: Count
  // gives 0 for null, which is below 7.
  ASSERT_GE(Count(rows), 7u) << "the player and the six sample players";
  // Starts at the largest value so the first row passes. Ties are allowed: scores 9, 4, 4 pass,
  // while 4, 9 fails at the second row.
  int64_t last = INT64_MAX;
  for (auto& row : *rows->Items()) {
    auto score = *row.Find("score")->GetInt();
    EXPECT_LE(score, last) << "the most races won first";
    last = score;
    // The id goes from the row straight into the card call, so name and league are compared
    // between two answers about the same player.
    auto card = Card(Text(row, "publicId"));
    SCOPED_TRACE(Text(row, "publicId"));
    ASSERT_EQ(card.status, 200);
    EXPECT_EQ(card.Header("x-status"), "");
    EXPECT_EQ(Text(card.json, "playerName"), Text(row, "playerName"));
    EXPECT_EQ(Text(card.json, "leagueId"), Text(board.json, "leagueId"));
    EXPECT_GE(Count(card.json.Find("cars")), 1u);
  }
  // A player without a team is answered too.
  auto team = player.Send("/v1/api/team");
  EXPECT_EQ(team.status, 200);
  EXPECT_EQ(team.Header("x-status"), "");
}

TEST_F(ServerCard, ASamplePlayersCardShowsTheirCarsLicenceBadgesAndTeam) {
  Start(AccountKind::New);
  // The values expected below are those of the sample data, so a change to this player there has
  // to be made here as well.
  auto rook = Card("npc-rook");
  ASSERT_EQ(rook.status, 200) << rook.body;
  EXPECT_EQ(Text(rook.json, "playerName"), "Rook Varga");
  EXPECT_EQ(Text(rook.json, "licenseId"), "level_2");
  EXPECT_EQ(*rook.json.Find("reputation")->GetInt(), 1450);
  EXPECT_EQ(Text(*rook.json.Find("playerIcon"), "iconId"), "ICON_HELMET");
  EXPECT_EQ(Count(rook.json.Find("seasonBadges")), 3u);
  auto* cars = rook.json.Find("cars");
  ASSERT_EQ(Count(cars), 4u);
  // A reference into rook.json, valid while rook lives; the count of 4 above makes front() sound.
  auto& wraith = cars->Items()->front();
  EXPECT_EQ(Text(wraith, "id"), "CINDER_WRAITH");
  EXPECT_EQ(*wraith.Find("rank")->GetInt(), 4);
  EXPECT_EQ(*wraith.Find("matchmakingRank")->GetInt(), 520);
  auto* team = rook.json.Find("teamsTrack");
  ASSERT_TRUE(team && team->IsObject());
  auto& content = *team->Find("teamContent");
  EXPECT_EQ(Text(content, "name"), "Dune Howlers");
  // Collected in a set because the order of the members does not matter here.
  std::set<std::string> members;
  for (auto& m : *content.Find("members")->Items()) members.insert(Text(m, "publicId"));
  EXPECT_EQ(members, (std::set<std::string>{"npc-rook", "npc-mina", "npc-tomas"}));

  auto juno = Card("npc-juno");
  ASSERT_EQ(juno.status, 200);
  // No team may be answered by leaving the member out or by null; both pass.
  auto* none = juno.json.Find("teamsTrack");
  EXPECT_TRUE(!none || none->IsNull()) << "no team";

  // The player's own public id has a card; a new player has no league yet.
  auto own = Card(Text(player.State(), "publicId"));
  ASSERT_EQ(own.status, 200);
  auto* league = own.json.Find("leagueId");
  EXPECT_TRUE(!league || league->IsNull());

  // An unknown id is an answered call, status 200 with the refusal in x-status, whereas leaving
  // the parameter out is a bad request, 400.
  auto unknown = Card("nobody-here");
  EXPECT_EQ(unknown.status, 200);
  EXPECT_EQ(unknown.Header("x-status"), "not_available");
  EXPECT_EQ(player.Send("/v1/api/player/card").status, 400);
}

TEST_F(ServerCard, ARestartWritesTheSamplePlayersAgainAndARealPlayerKeepsTheirName) {
  Start(AccountKind::New);
  ASSERT_EQ(player.Send("/v1/api/player/update", R"({"name":"Mina"})").Header("x-status"), "");
  // A sample player's name is taken.
  auto taken = player.Send("/v1/api/player/update", R"({"name":"rook varga"})");
  EXPECT_EQ(taken.Header("x-detailedreason"), "660");
  // Stopped before the second server starts on the same folder, so the two do not serve it at
  // once.
  server.Stop();
  std::string error;
  LocalServer again;
  ASSERT_TRUE(again.Start(SampleGameOptions(folder), &error)) << error;
  // The player logs in with what it signed up with on the first server; only the port changes.
  player.port = again.Port();
  ASSERT_EQ(player.LogIn().status, 200);
  EXPECT_EQ(Text(Card("npc-rook").json, "playerName"), "Rook Varga");
  EXPECT_EQ(Text(player.State(), "playerName"), "Mina");
}

TEST(SamplePlayers, AGhostRunsUnderTheSamplePlayersNameWithItsCarAndRunKept) {
  std::string error;
  auto game = SampleGame::Read(std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data", &error);
  ASSERT_TRUE(game) << error;
  auto players = SamplePlayers::Load(std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data", game->blob, &error);
  ASSERT_TRUE(players) << error;
  ASSERT_FALSE(players->Players().empty());
  auto driver = players->Identity(players->Players().front(), game->blob, 1000);

  const auto& car = game->blob.configData.back();
  auto recorded = LockedPlayerState::Create_Dynamic(
      "Bot", {}, {}, LockedCarState::Create_FromCustomStats(car.stats, DataCarState::Create_DummyMinState(car)));
  // A ghost is laid out as five integers, the serialized player state, then the run. Only the
  // state in the middle may be rewritten, so both ends get recognisable values.
  BinaryWriter writer;
  for (int32_t value : {7, 10, 41000, 3, 2}) writer.WriteInt32(value);
  recorded.Room_Serialize(writer);
  std::string ghost = ToText(writer.Take()) + "the run itself";

  auto dressed = SamplePlayers::DressGhost(ghost, driver, game->blob);
  ASSERT_TRUE(dressed);
  BinaryReader reader(AsBytes(*dressed));
  std::vector<int32_t> header(5);
  // The reads must follow the written order, as each one moves the reader to the start of the next
  // part.
  for (auto& value : header) value = reader.ReadInt32();
  EXPECT_EQ(header, (std::vector<int32_t>{7, 10, 41000, 3, 2}));
  auto state = LockedPlayerState::Room_Deserialize(reader, 7);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->PublicId(), driver.publicId);
  EXPECT_EQ(state->PlayerName(), driver.playerName);
  EXPECT_EQ(state->PlayerIcon(), driver.playerIcon);
  EXPECT_EQ(state->AvatarState(), driver.avatarState);
  // The car is compared with the recording, while the four fields above come from the sample
  // player.
  EXPECT_EQ(state->CarState(), recorded.CarState());
  // The new state may differ in length from the recorded one, so the run is found where the reader
  // stopped, not at a fixed offset.
  EXPECT_EQ(dressed->substr(reader.Position()), "the run itself");

  // Four characters are too few for even the five integers, so nothing is returned.
  EXPECT_FALSE(SamplePlayers::DressGhost("slow", driver, game->blob)) << "a file that does not read stays as it is";
}

TEST(SamplePlayers, AListThatDoesNotHoldTogetherIsRefused) {
  std::string error;
  auto game = SampleGame::Read(std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data", &error);
  ASSERT_TRUE(game) << error;
  // Builds a player that is accepted as it stands, so each case below is refused for its one
  // defect.
  auto player = [](std::string id, std::string name, std::string car) {
    SamplePlayer p;
    p.publicId = std::move(id);
    p.name = std::move(name);
    p.cars = {{std::move(car)}};
    return p;
  };
  struct Case {
    const char* why;
    SamplePlayerList list;
  };
  // "Ann" and "ANN" have different ids and still clash, so names are compared without regard to
  // case.
  std::vector<Case> cases = {
      {"a public id twice", {{}, {player("a", "A", "DRAVIK_BASIC"), player("a", "B", "DRAVIK_BASIC")}}},
      {"a name twice", {{}, {player("a", "Ann", "DRAVIK_BASIC"), player("b", "ANN", "DRAVIK_BASIC")}}},
      {"an unknown car", {{}, {player("a", "A", "NO_SUCH_CAR")}}},
      {"no car", {{}, {SamplePlayer{.publicId = "a", .name = "A"}}}},
  };
  auto inTeam = player("a", "A", "DRAVIK_BASIC");
  inTeam.team = 9;
  cases.push_back({"an unknown team", {{}, {inTeam}}});
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(SamplePlayers::FromList(c.list, game->blob, &error));
  }
  // The control: the same helper with no defect is accepted, which shows the refusals are not
  // caused by the helper's own player.
  EXPECT_TRUE(SamplePlayers::FromList({{}, {player("a", "A", "DRAVIK_BASIC")}}, game->blob, &error)) << error;
}

}  // namespace
}  // namespace dravik::server::testing
