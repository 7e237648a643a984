// Ghosts the server serves: other players' submitted runs first, then the generator's recordings of
// the track, one a requested slot at most; an index that names files outside its folder stops start-up.
#include <gtest/gtest.h>

#include <fstream>

#include "server/core/account_store.h"
#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

// Follows ghosts from their source to a client's download in one long scenario. An index and three
// recordings are written before start-up, lists are requested, and the addresses in them are
// fetched to see by the bytes which ghost each one leads to. One player then races and submits a
// run, and a second account finds it ahead of the recordings. After that the server is stopped so
// that its database can be opened directly, and another server is tried on a bad index.
std::vector<std::string> Urls(const Reply& reply) {
  std::vector<std::string> urls;
  if (auto* list = reply.json.Find("ghostUrls"); list && list->Items())
    for (auto& u : *list->Items()) urls.push_back(*u.GetString());
  return urls;
}

// Replaces a file that already exists, which the second index below relies on, and closes it
// before returning, so a server started next reads it whole.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ServerGhosts, PlayersGhostsComeFirstThenTheGeneratorsNearestTheTargetTime) {
  auto folder = FreshFolder("ghosts");
  auto options = TestOptions(folder / "data");
  options.contentDir = folder / "content";
  Write(options.contentDir / "ghosts/index.json",
        R"([{"trackId":"TRACK_QUARRY","skill":"rookie","file":"q_rookie.ghost","raceTime":50000},)"
        R"({"trackId":"TRACK_QUARRY","skill":"expert","file":"q_expert.ghost","raceTime":40000},)"
        R"({"trackId":"TRACK_OTHER","skill":"pro","file":"o_pro.ghost","raceTime":45000}])");
  Write(options.contentDir / "ghosts/q_rookie.ghost", "slow");
  Write(options.contentDir / "ghosts/q_expert.ghost", "fast");
  Write(options.contentDir / "ghosts/o_pro.ghost", "other");
  LocalServer server;
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  auto path = [&](const std::string& url) { return url.substr(server.BaseUrl().size() - 1); };

  Player player(server.Port());
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  // No slots are named, so both recordings of this track come, 40000 before 50000; the third
  // belongs to another track.
  auto none = Urls(player.Send("/v1/api/race/ghosts?carId=DRAVIK_BASIC&gameMode=EVENT&trackId=TRACK_QUARRY"));
  ASSERT_EQ(none.size(), 2u) << "the generator's two, fastest first";
  EXPECT_EQ(player.Get(path(none[0])).body, "fast");
  EXPECT_EQ(player.Get(path(none[1])).body, "slow");
  // One slot and a target of 52000: the rookie's 50000 is 2000 away and the expert's 40000 is
  // 12000, so the slower one wins.
  auto near = Urls(player.Send(
      "/v1/api/race/ghosts?carId=DRAVIK_BASIC&gameMode=EVENT&trackId=TRACK_QUARRY&startPosition=2&targetRaceTime=52000"));
  ASSERT_EQ(near.size(), 1u) << "one slot asked for";
  EXPECT_EQ(player.Get(path(near[0])).body, "slow") << "nearest the target time";
  EXPECT_EQ(player.Get("/ghosts/stock/99").status, 404);
  EXPECT_EQ(player.Get(path(near[0]), "bad signature").status, 400);

  // Another player's submitted run is served before the generator's.
  ASSERT_EQ(player.Send("/v1/api/race/start?carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=EVENT").status, 200);
  ASSERT_EQ(player.Send("/v1/api/race/submit", R"({"trackId":"TRACK_QUARRY","gameMode":"EVENT","ghostBinaryData":"AAEC",)"
                                               R"("playerData":{"racePosition":1,"raceTime":47000,"carState":{"id":"DRAVIK_BASIC",)"
                                               R"("rank":2,"hiddenRank":5,"currentCustomizations":[{"id":"PAINT","value":"PAINT_RED"}],)"
                                               R"("hiddenStats":{"steering":0.5,"mass":31},)"
                                               R"("fullStatValues":[{"id":"ENGINE","value":2500}]}}})")
                .status,
            200);
  Player other(server.Port());
  ASSERT_TRUE(other.SignUp());
  ASSERT_EQ(other.LogIn().status, 200);
  // The slots are 2, 3 and 4 with encoded commas. One submitted run and two recordings fill
  // exactly three.
  auto mixedReply = other.Send("/v1/api/race/ghosts?carId=DRAVIK_BASIC&gameMode=EVENT&trackId=TRACK_QUARRY&startPosition=2%2C3%2C4");
  EXPECT_EQ(mixedReply.status, 200) << mixedReply.body;
  auto mixed = Urls(mixedReply);
  ASSERT_EQ(mixed.size(), 3u);
  EXPECT_EQ(other.Get(path(mixed[0])).body, std::string("\x00\x01\x02", 3));
  EXPECT_EQ(other.Get(path(mixed[1])).body, "fast");
  // The first-time flow gets no ghosts, though this track now has three.
  EXPECT_TRUE(Urls(other.Send("/v1/api/race/ghosts?carId=DRAVIK_BASIC&gameMode=FTUE&trackId=TRACK_QUARRY")).empty());
  server.Stop();
  // The run keeps the car it was raced with, as the result sent it.
  {
    auto store = AccountStore::Open(options.dataDir / "accounts.sqlite", &error);
    ASSERT_TRUE(store) << error;
    // The data folder was fresh and one run was submitted, so that run is ghost 1.
    auto kept = store->GhostCarState(1);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("PAINT_RED"), std::string::npos) << *kept;
    EXPECT_NE(kept->find("DRAVIK_BASIC"), std::string::npos) << *kept;
    // The locked car whole: its hidden stats, final stat values and ranks.
    for (const char* part : {R"("hiddenRank":5)", R"("mass":31)", R"("fullStatValues":[{"id":"ENGINE","value":2500}])"})
      EXPECT_NE(kept->find(part), std::string::npos) << part << " in " << *kept;
  }

  // From content/ghosts, two steps up lead to the test's folder, and data/accounts.sqlite there is
  // the database just read. The target exists, so the refusal is about the name, as the error text
  // confirms.
  Write(options.contentDir / "ghosts/index.json", R"([{"trackId":"TRACK_QUARRY","file":"../../data/accounts.sqlite"}])");
  LocalServer refused;
  EXPECT_FALSE(refused.Start(options, &error));
  EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dravik::server::testing
