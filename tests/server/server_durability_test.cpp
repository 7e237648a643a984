// Faults on the wire and a killed server: an answered call is never lost, a lost answer is replayed,
// and a failed call changes nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

const std::string START = "/v1/api/race/start?carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=PVP";
const std::string SUBMIT =
    R"({"trackId":"TRACK_QUARRY","gameMode":"PVP","playerData":{"racePosition":1,"raceTime":60000}})";
constexpr int64_t WIN = 150;

class ServerFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start(TestOptions(FreshFolder("faults")), &error)) << error;
    player.port = server.Port();
    ASSERT_TRUE(player.SignUp());
    ASSERT_EQ(player.LogIn().status, 200);
    ASSERT_EQ(player.Send(START).status, 200);
  }
  LocalServer server;
  Player player{0};
};

TEST_F(ServerFaults, AnAnswerLostAfterTheCallIsReplayedUnderItsNumber) {
  server.Faults().Add({.kind = Fault::Kind::DropAfterCall, .path = "v1/api/race/submit"});
  int64_t sequence = player.nextSequence++;
  EXPECT_EQ(player.Send("/v1/api/race/submit", SUBMIT, true, sequence).status, 0);
  auto resent = player.Send("/v1/api/race/submit", SUBMIT, true, sequence);
  ASSERT_EQ(resent.status, 200);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), WIN);
  auto seen = server.Seen();
  auto replays = std::count_if(seen.begin(), seen.end(), [](auto& r) { return r.replayed; });
  EXPECT_EQ(replays, 1);
}

TEST_F(ServerFaults, FailuresBeforeTheCallChangeNothing) {
  server.Faults().Add({.kind = Fault::Kind::DropBeforeCall, .path = "v1/api/race/submit"});
  server.Faults().Add({.kind = Fault::Kind::HttpStatus, .path = "v1/api/race/submit", .code = 500});
  server.Faults().Add({.kind = Fault::Kind::Refusal, .path = "v1/api/race/submit", .code = 562, .info = "update"});
  EXPECT_EQ(player.Send("/v1/api/race/submit", SUBMIT).status, 0);
  EXPECT_EQ(player.Send("/v1/api/race/submit", SUBMIT).status, 500);
  auto refused = player.Send("/v1/api/race/submit", SUBMIT);
  EXPECT_EQ(refused.status, 200);
  EXPECT_EQ(refused.Header("x-status"), "custom_error");
  EXPECT_EQ(refused.Header("x-detailedreason"), "562");
  EXPECT_EQ(refused.Header("x-detailedinfo"), "update");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), 0);
  EXPECT_EQ(server.Faults().HitCount(), 3);
  // The faults are used up: the next send goes through once.
  EXPECT_EQ(player.Send("/v1/api/race/submit", SUBMIT).status, 200);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), WIN);
}

TEST_F(ServerFaults, ADelayHoldsTheAnswer) {
  server.Faults().Add({.kind = Fault::Kind::Delay, .path = "v1/api/player/get", .delaySeconds = 0.3});
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(player.Send("/v1/api/player/get").status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(300));
}

// A child process serves; the parent races against it until it is killed at a random moment, then
// opens the same folder: every race whose result was answered is still paid for.
TEST(ServerKill, AKilledServerKeepsEveryAnsweredCall) {
  auto folder = FreshFolder("kill");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    LocalServer server;
    std::string error;
    int port = server.Start(TestOptions(folder), &error) ? server.Port() : -1;
    if (write(pipeFds[1], &port, sizeof port) != sizeof port) _exit(1);
    for (;;) pause();
  }
  close(pipeFds[1]);
  int port = -1;
  ASSERT_EQ(read(pipeFds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  close(pipeFds[0]);
  ASSERT_GT(port, 0);

  Player player(port);
  ASSERT_TRUE(player.SignUp());
  ASSERT_EQ(player.LogIn().status, 200);
  for (int i = 0; i < 3; ++i) {  // some answered races before the killer starts
    ASSERT_EQ(player.Send(START).status, 200);
    ASSERT_EQ(player.Send("/v1/api/race/submit", SUBMIT).status, 200);
  }
  std::thread killer([child] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + std::rand() % 200));
    kill(child, SIGKILL);
  });
  int64_t answered = 3;
  for (;;) {
    if (player.Send(START).status != 200) break;
    if (player.Send("/v1/api/race/submit", SUBMIT).status != 200) break;
    ++answered;
  }
  killer.join();
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  LocalServer restarted;
  std::string error;
  ASSERT_TRUE(restarted.Start(TestOptions(folder), &error)) << error;
  player.port = restarted.Port();
  ASSERT_EQ(player.LogIn().status, 200);
  int64_t paid = player.Resource("SOFT_CURRENCY");
  // The call in flight at the kill may have committed without its answer arriving.
  EXPECT_GE(paid, answered * WIN);
  EXPECT_LE(paid, (answered + 1) * WIN);
}

TEST(ServerStore, AnAccountIsRefusedNotACrashWhenTheStoreCannotOpen) {
  // Where the store should be, a file: the server cannot start, as on a full or broken disk.
  auto folder = FreshFolder("no_store");
  auto options = TestOptions(folder);
  std::filesystem::create_directories(options.dataDir.parent_path());
  std::filesystem::remove_all(options.dataDir);
  std::ofstream(options.dataDir) << "not a folder";
  LocalServer broken;
  std::string error;
  EXPECT_FALSE(broken.Start(options, &error));
  EXPECT_EQ(broken.CreateAccount(AccountKind::Veteran), "");
  EXPECT_EQ(broken.CreateAccount(AccountKind::New), "");

  LocalServer working;
  ASSERT_TRUE(working.Start(TestOptions(FreshFolder("store")), &error)) << error;
  EXPECT_FALSE(working.CreateAccount(AccountKind::Veteran).empty());
}

}  // namespace
}  // namespace dravik::server::testing
