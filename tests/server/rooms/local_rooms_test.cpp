// The local server's room service admits the players its API has logged in, by their session token.
#include <gtest/gtest.h>

#include <thread>

#include "server/server_fixture.h"
#include "wire_client.h"

namespace dravik::server::rooms::testing {
namespace {

using namespace dravik::server::testing;

bool Await(WireClient& c, const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    c.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

TEST(LocalRoomsTest, AdmitsTheHoldersOfALiveSessionOnly) {
  LocalServer server;
  std::string error;
  ASSERT_TRUE(server.Start(TestOptions(FreshFolder("rooms")), &error)) << error;
  ASSERT_GT(server.RoomPort(), 0);
  Player player(server.Port());
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);

  // The device's own link token is no session.
  for (const std::string& token : {player.session, player.deviceToken}) {
    WireClient c(static_cast<uint16_t>(server.RoomPort()));
    ASSERT_TRUE(Await(c, [&] { return c.connected; }));
    c.Send(wire::Hello{wire::PROTOCOL_VERSION, "1.3.6", "local", token});
    ASSERT_TRUE(Await(c, [&] { return c.Count<wire::Welcome>() + c.Count<wire::Refused>() > 0; }));
    EXPECT_EQ(c.Count<wire::Welcome>(), token == player.session ? 1u : 0u);
  }
  EXPECT_TRUE(server.IsSignedIn(player.session));
  // A session past its time is refused as well.
  server.Clock().Advance(2 * 24 * 3600);
  EXPECT_FALSE(server.IsSignedIn(player.session));
}

}  // namespace
}  // namespace dravik::server::rooms::testing
