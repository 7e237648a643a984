// The wire contract: signatures, refusals that change nothing, x-time and status headers, login and
// downloads, replay by sequence number, and two players kept apart.
#include <gtest/gtest.h>
#include <httplib.h>

#include "data/api/catalogue.h"
#include "data/api/wire.h"
#include "engine/crypto/encoding.h"
#include "server/core/call.h"
#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

// The player must know the port before SetUp signs up.
class ServerProtocolTest : public ::testing::Test {
 protected:
  // Each test gets its own server on a freshly made data folder, so nothing one test stores
  // reaches the next. A failed ASSERT here returns from SetUp and gtest then skips the test body,
  // so the tests can take a signed-up, logged-in player for granted.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start(TestOptions(FreshFolder("protocol")), &error)) << error;
    player.port = server.Port();
    ASSERT_TRUE(player.SignUp());
    ASSERT_EQ(player.LogIn().status, 200);
  }
  LocalServer server;
  // Port 0 only fills the slot until the server has started and SetUp writes the real port.
  Player player{0};
};

// The key is fixed and the digests are constants, so a change in how method, target and body are
// signed fails here even if client and server change together. The third check reuses the digest
// of `x=1` for `x=2`: the query is part of what is signed.
TEST(ServerSigning, AcceptsTheClientsKnownSignaturesOverTheRawTarget) {
  auto key = *api::SigningKey::FromHex(TestKeyHex());
  EXPECT_TRUE(api::VerifySignature(key, "POST", "/v1/signup", R"({"metadata":""})",
                                   "dc56de7089197f007440b8dfe5a705ca9bb1832d1b79be083a30a07d6c1daf77"));
  EXPECT_TRUE(api::VerifySignature(key, "POST", "/v1/api/race/start?x=1", "",
                                   "5cbe59306f28363b23cc56a559d2876448305d621e18f15c5d5470c80737acc5"));
  EXPECT_FALSE(api::VerifySignature(key, "POST", "/v1/api/race/start?x=2", "",
                                    "5cbe59306f28363b23cc56a559d2876448305d621e18f15c5d5470c80737acc5"));
  // A key that does not parse gives an empty result: the first is only two bytes, the second has
  // no hex digit in it.
  EXPECT_FALSE(api::SigningKey::FromHex("00ff"));
  EXPECT_FALSE(api::SigningKey::FromHex(std::string(128, 'g')));
  // The path loses its leading slash and the query keeps its question mark, or is empty when the
  // target has none.
  EXPECT_EQ(TargetPath("/v1/api/race/start?x=1"), "v1/api/race/start");
  EXPECT_EQ(TargetQuery("/v1/api/race/start?x=1"), "?x=1");
  EXPECT_EQ(TargetQuery("/v1/api/race/start"), "");
}

// Every call the server answers is one of the shared catalogue's, under the same path.
TEST(ServerRoutes, AreCallsOfTheCatalogue) {
  // This holds in one direction only: a catalogue call without a route does not fail here.
  for (auto& route : Routes()) EXPECT_TRUE(api::FindCall(route.path)) << route.path;
}

TEST_F(ServerProtocolTest, LoginGivesTheDocumentsWithTheirChecksums) {
  auto login = player.LogIn();
  ASSERT_EQ(login.status, 200);
  EXPECT_FALSE(login.Header("x-time").empty());
  auto* assets = login.json.Find("assets");
  ASSERT_TRUE(assets);
  std::string url = *assets->Find("downloadUrl")->GetString();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(url.rfind(server.BaseUrl(), 0), 0u) << url;
  // The base address ends in a slash, and cutting one character early keeps it as the start of the
  // target: a base of 22 characters is cut at 21.
  auto doc = player.Get(url.substr(server.BaseUrl().size() - 1));
  EXPECT_EQ(doc.status, 200);
  EXPECT_EQ(api::Sha256Hex(doc.body), *assets->Find("checksum")->GetString());
  // Downloads are signed over their whole address like every other request.
  EXPECT_EQ(player.Get(url.substr(server.BaseUrl().size() - 1), std::string(64, '0')).status, 400);
  auto* texts = login.json.Find("localizations");
  ASSERT_TRUE(texts && texts->Size() >= 1);
  EXPECT_NE(*(*texts->Items())[0].Find("identifier")->GetString(), *assets->Find("identifier")->GetString());
  // The new player waits at the tutorial track.
  EXPECT_EQ(*player.State().Find("ftueState")->GetString(), "A_TUTORIAL_TRACK_1");
  // Downloads that do not exist, and unknown device tokens, are refused.
  EXPECT_EQ(player.Get("/content/00.json").status, 404);
  Player stranger(server.Port());
  stranger.deviceToken = "feedface";
  EXPECT_EQ(stranger.LogIn().status, 401);
}

TEST_F(ServerProtocolTest, RefusedRequestsChangeNothing) {
  const std::string target = "/v1/api/ftue/tutorial";
  const std::string body = R"({"shownTutorials":["STAR_UP"]})";
  // The whole state is compared as text, so a change in any member shows. This relies on reading
  // the state leaving it as it was.
  std::string before = player.State().Dump();
  Player stranger(server.Port());
  // A session of the test's own making, which no login handed out.
  stranger.session = std::string(64, 'a');

  struct Case {
    const char* name;
    // The requests are built when the loop calls them, so each takes its sequence number and
    // signature at that moment.
    std::function<Reply()> send;
    int status;
  };
  // Each case starts from the request that succeeds at the end and spoils one part of it. The
  // oversized body is 2 << 20 = 2,097,152 spaces.
  std::vector<Case> cases = {
      {"bad signature", [&] { return player.Send(target, body, true, std::nullopt, std::string(64, '0')); }, 400},
      {"signature of another body",
       [&] { return player.Send(target, body, true, std::nullopt, player.Signature(target, "{}")); }, 400},
      {"missing token", [&] { return player.PostRaw(target, {{"Validation", player.Signature(target, body)}}, body); },
       401},
      {"foreign token", [&] { return stranger.Send(target, body); }, 401},
      {"malformed body", [&] { return player.Send(target, R"({"shownTutorials":["STAR_UP"])"); }, 400},
      {"body that is not an object", [&] { return player.Send(target, "17"); }, 400},
      {"oversized body", [&] { return player.Send(target, std::string(2u << 20, ' ')); }, 400},
      {"unknown tutorial", [&] { return player.Send(target, R"({"shownTutorials":["NOPE"]})"); }, 400},
      {"unregistered call", [&] { return player.Send("/v1/api/team/join", "{}"); }, 404},
  };
  for (auto& c : cases) {
    auto reply = c.send();
    EXPECT_EQ(reply.status, c.status) << c.name;
    EXPECT_EQ(player.State().Dump(), before) << c.name;
  }
  // The same request, signed and with its token, goes through.
  EXPECT_EQ(player.Send(target, body).status, 200);
  // Shows that the comparison above does notice this change when the request is accepted.
  EXPECT_NE(player.State().Dump(), before);
}

TEST_F(ServerProtocolTest, EveryAnswerCarriesTheServerTime) {
  server.Clock().Set(1'700'000'000);
  EXPECT_EQ(player.Send("/v1/api/player/get").Header("x-time"), "1700000000");
  server.Clock().Advance(60);
  // Only the header is checked: an unknown call and a badly signed one must carry the time too.
  EXPECT_EQ(player.Send("/v1/api/nothing/here").Header("x-time"), "1700000060");
  EXPECT_EQ(player.Send("/v1/api/player/get", {}, true, std::nullopt, "bad").Header("x-time"), "1700000060");
}

TEST_F(ServerProtocolTest, ARepeatedSequenceNumberReplaysTheAnswerWithoutApplyingTwice) {
  ASSERT_EQ(player.Send("/v1/api/race/start?carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=PVP").status, 200);
  std::string submit =
      R"({"trackId":"TRACK_QUARRY","gameMode":"PVP","playerData":{"racePosition":1,"raceTime":60000}})";
  // Taken by hand so that both submits share it, while later calls that number themselves move
  // past it.
  int64_t sequence = player.nextSequence++;
  auto first = player.Send("/v1/api/race/submit", submit, true, sequence);
  ASSERT_EQ(first.status, 200) << first.body;
  auto again = player.Send("/v1/api/race/submit", submit, true, sequence);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, first.body);
  // The win pays 150 once; a replay that applied the race again would raise it.
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), 150);
  // The number belongs to that request: another one under it is refused and changes nothing.
  auto other = player.Send("/v1/api/race/double", {}, true, sequence);
  EXPECT_EQ(other.status, 400);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), 150);
  // A fresh login continues after the numbers already used.
  auto login = player.LogIn();
  EXPECT_GT(*login.json.Find("sequenceNumber")->GetInt(), sequence);
  EXPECT_EQ(player.Send("/v1/api/race/double").status, 200);
  // Doubling adds the race's 150 again, 150 + 150 = 300, so the refused attempt had not used it
  // up.
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), 300);
}

TEST_F(ServerProtocolTest, TwoPlayersNeverSeeEachOthersState) {
  Player other(server.Port());
  ASSERT_TRUE(other.SignUp());
  ASSERT_EQ(other.LogIn().status, 200);
  ASSERT_EQ(player.Send("/v1/api/ftue/tutorial", R"({"shownTutorials":["STAR_UP"]})").status, 200);
  auto mine = player.State(), theirs = other.State();
  EXPECT_NE(*mine.Find("playerId")->GetString(), *theirs.Find("playerId")->GetString());
  // A player who has been shown no tutorial has no such member at all, rather than an empty list.
  EXPECT_EQ(theirs.Find("shownTutorials"), nullptr);
  // One player's sequence numbers do not replay the other's answers.
  int64_t sequence = player.nextSequence - 1;
  // The number was already used by the first player. Were answers kept by number alone, this call
  // could get that player's stored answer.
  auto reply = other.Send("/v1/api/ftue/tutorial", R"({"shownTutorials":["STAR_UP"]})", true, sequence);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(*reply.json.Find("shownTutorials"), *mine.Find("shownTutorials"));
  EXPECT_NE(other.State().Find("playerId")->GetString(), mine.Find("playerId")->GetString());
}

// The sign-in pages: an account name signs in by redirect to the game's scheme; another provider's
// token, which this service cannot check, signs nobody in.
TEST_F(ServerProtocolTest, TheSocialPageSignsNobodyInByAnUncheckedProviderToken) {
  // Base64 can contain plus, slash and equals signs, which have a meaning of their own in a query,
  // hence the escaping.
  std::string key = Base64Encode(AsBytes(R"({"keyString":{"k":"AAECAwQFBgcICQoLDA0ODw"},"iv":"0123456789abcdef"})"));
  std::string query = "application=dravik&encryptionKey=" + api::EscapeQueryValue(key);
  // A bare client sends neither signature nor session, as a browser would, and by default does not
  // follow redirects, so the 302 itself can be examined.
  httplib::Client client("127.0.0.1", server.Port());
  auto signedIn = client.Get("/validate?" + query + "&login=mara");
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn->status, 302);
  EXPECT_TRUE(signedIn->get_header_value("Location").starts_with("dlvelmoradravik://login?velmoraUser="));
  for (const std::string& provider : {"apple-id", "facebook"}) {
    auto social =
        client.Get(std::string("/social?provider=").append(provider).append("&access_token=anything&").append(query));
    ASSERT_TRUE(social);
    EXPECT_EQ(social->status, 401) << provider;
    EXPECT_FALSE(social->has_header("Location")) << provider;
  }
  // Without an access token the request is incomplete and gets 400, as distinct from the 401 for a
  // token that is present but cannot be checked.
  auto incomplete = client.Get("/social?provider=apple-id&" + query);
  ASSERT_TRUE(incomplete);
  EXPECT_EQ(incomplete->status, 400);
}

}  // namespace
}  // namespace dravik::server::testing
