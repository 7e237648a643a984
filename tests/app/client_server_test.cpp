// The real client against the real local server over a loopback socket, on the built sample content,
// with faults injected into the server. The game's clock is a manual one that stands still while an exchange is in flight, as in
// scripted play, so waits between resends are measured in game seconds.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "online/connection_manager.h"
#include "online/device_cookie.h"
#include "online/login_manager.h"
#include "online/network_hooks.h"
#include "online/server_api.h"
#include "server/local_server.h"
#include "support/world_fixture.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::testing {
namespace {

using server::AccountKind;
using server::Fault;
using server::LocalServer;
using server::SeenRequest;

const api::SigningKey KEY = api::SigningKey::Random();

std::filesystem::path FreshFolder(int n) {
  auto dir = std::filesystem::temp_directory_path() / fmt::format("dravik_client_server_{}_{}", ::getpid(), n);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct ShownPopup {
  std::string title;
  std::vector<std::string> titleParams;
  std::function<void()> first, second;
};

class PopupRecorder : public Component, public INetworkPopupHandler {
 public:
  void ShowConfirmationPopup(std::string titleTag, std::vector<std::string> titleParams, std::string,
                             std::vector<std::string>, std::function<void()> onFirst, std::string,
                             std::function<void()> onSecond, std::string) override {
    shown.push_back({titleTag, titleParams, onFirst, onSecond});
  }
  void ShowNotice(std::string titleTag, std::string, std::string, std::function<void()> onButton, bool) override {
    shown.push_back({titleTag, {}, onButton, {}});
  }
  std::vector<ShownPopup> shown;
};

class ClientServer : public WorldTest {
 protected:
  ClientServer() : folder(FreshFolder(counter++)) {
    std::string error;
    // The sample static data and texts of the built content beside the test program.
    EXPECT_TRUE(server.Start({.dataDir = folder / "server", .signingKeyHex = KEY.Hex()}, &error)) << error;
    SecureStorage::Initialize(folder / "client");
    world.AddSystem(&*http);
    Log::SetSink([this](LogLevel, std::string_view channel, std::string_view message) {
      logLines += fmt::format("[{}] {}\n", channel, message);
    });
    StartClient();
  }
  ~ClientServer() override {
    Object::Destroy(root);
    Step();
    world.RemoveSystem(&*http);
    http.reset();  // closes the kept-alive connections, so the server stops at once
    Log::SetSink({});
    server.Stop();
    SecureStorage::Shutdown();
    std::filesystem::remove_all(folder);
  }

  // A start of the game: fresh managers over the same encrypted store.
  void StartClient() {
    if (root) Object::Destroy(root);
    Step();
    root = Object::Create("Online");
    manager = root->Add<ConnectionManager>();
    login = root->Add<LoginManager>();
    popups = root->Add<PopupRecorder>();
    manager->Configure({.http = &*http, .serverAddress = server.BaseUrl(),
                        .signingKey = KEY, .appVersion = "0.1.0"});
    manager->SetForceOffline(false);
    login->Configure({.clientVersion = "0.1.0", .clientPlatform = "Android"});
  }

  // One frame of 50 ms; the clock stands still until every exchange in flight has ended. Each request
  // the server sees is stamped with the game time of the frame that sent it.
  void Frame() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (http->InFlight() > 0 && std::chrono::steady_clock::now() < deadline) http->Poll(0.005);
    for (auto seen = server.Seen(); stamps.size() < seen.size();) stamps.push_back(clock.Now());
    Step(1, 0.05);
  }
  bool RunUntil(const std::function<bool()>& done, double gameSeconds = 60) {
    for (double t = 0; t < gameSeconds; t += 0.05) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void RunFor(double gameSeconds) {
    for (double t = 0; t < gameSeconds; t += 0.05) Frame();
  }

  // Logs in as the start-up does: the login, then the player's state.
  std::optional<answer::Login> LogInAndGetPlayer() {
    std::optional<answer::Login> answer;
    std::optional<PlayerIdentity> player;
    login->ConnectIdrun(Priority::Critical, {}, Success<answer::Login>([&](const answer::Login& a) {
                          answer = a;
                          ServerAPI::API_GetIdentity(Priority::Critical,
                                                     Success<PlayerIdentity>([&](const PlayerIdentity& p) { player = p; }),
                                                     {});
                        }),
                        {});
    EXPECT_TRUE(RunUntil([&] { return player && login->StaticData().Initialized() && manager->QueueSize() == 0; }));
    identity = player;
    return answer;
  }

  std::vector<SeenRequest> SeenPaths(std::string_view prefix) {
    std::vector<SeenRequest> out;
    for (auto& r : server.Seen())
      if (r.path.starts_with(prefix)) out.push_back(r);
    return out;
  }

  // Every byte of every file under the folder, client store and server database alike.
  std::string EverythingOnDisk() {
    std::string all;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
  }

  static inline int counter = 0;
  std::filesystem::path folder;
  LocalServer server;
  std::optional<HttpSystem> http{std::in_place};
  Ref<Object> root;
  Ref<ConnectionManager> manager;
  Ref<LoginManager> login;
  Ref<PopupRecorder> popups;
  std::optional<PlayerIdentity> identity;
  std::vector<double> stamps;  // game time at which each seen request was sent
  std::string logLines;
};

TEST_F(ClientServer, AFreshProfileSignsUpLogsInDownloadsThenGetsThePlayer) {
  auto answer = LogInAndGetPlayer();
  ASSERT_TRUE(answer && identity);
  auto seen = server.Seen();
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen[0].path, "v1/signup");
  EXPECT_FALSE(seen[0].bearer);
  EXPECT_EQ(seen[1].path, "v1/login");
  EXPECT_EQ(seen[1].queryPairs, 3);
  EXPECT_FALSE(seen[1].bearer);
  auto downloads = SeenPaths("content/");
  ASSERT_GT(answer->localizations.size(), 1u);
  EXPECT_EQ(downloads.size(), 2u) << "the static document and the player's own text table, not every language";
  for (auto& d : downloads) EXPECT_EQ(d.status, 200) << d.path;
  Step(5);
  EXPECT_EQ(LocalizationHelper::Find("GENERAL_YES"), "Yes");
  auto gets = SeenPaths("v1/api/player/get");
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_TRUE(gets[0].bearer);
  EXPECT_EQ(gets[0].sequence, answer->sequenceNumber);
  EXPECT_EQ(seen.back().path, "v1/api/player/get");
  EXPECT_FALSE(identity->publicId.empty());

  // Neither the device link nor the session is readable on disk or in the log.
  auto device = DeviceCookie::DeviceLinkToken();
  ASSERT_FALSE(device.empty());
  auto disk = EverythingOnDisk();
  EXPECT_EQ(disk.find(device), std::string::npos);
  EXPECT_EQ(disk.find(answer->sessionToken), std::string::npos);
  EXPECT_EQ(logLines.find(device), std::string::npos);
  EXPECT_EQ(logLines.find(answer->sessionToken), std::string::npos);

  // The next start of the game: no sign-up and no static download, the same player.
  std::string publicId = identity->publicId;
  server.ClearSeen();
  StartClient();
  auto again = LogInAndGetPlayer();
  ASSERT_TRUE(again && identity);
  EXPECT_EQ(identity->publicId, publicId);
  EXPECT_TRUE(SeenPaths("v1/signup").empty());
  for (auto& d : SeenPaths("content/")) EXPECT_NE(d.path, downloads[0].path) << "the static document again";
  EXPECT_EQ(SeenPaths("v1/login").size(), 1u);
}

TEST_F(ClientServer, ALostRaceResultIsResentFourTimesThenRetriedAndPaysOnce) {
  ASSERT_TRUE(DeviceCookie::SetDeviceLinkToken(server.CreateAccount(AccountKind::Veteran)));
  manager->SetPopupHandler(Ref<INetworkPopupHandler>(popups.Get()));
  ASSERT_TRUE(LogInAndGetPlayer());
  int64_t softBefore = identity->GetResourceCount(ResourceType::SoftCurrency);
  bool started = false;
  ServerAPI::API_PostRaceStart({.carId = "DRAVIK_BASIC", .trackId = "TRACK_QUARRY", .gameMode = GameMode::PvP},
                               Success<answer::RaceStart>([&](const answer::RaceStart&) { started = true; }), {});
  ASSERT_TRUE(RunUntil([&] { return started; }));

  // The server applies the result, then the connection drops before the answer: four times over.
  server.Faults().Add({.kind = Fault::Kind::DropAfterCall, .path = "v1/api/race/submit", .times = 4});
  request::RaceResult result{.trackId = "TRACK_QUARRY", .gameMode = GameMode::PvP, .ghostBinaryData = "AAEC"};
  result.playerData.racePosition = 1;
  result.playerData.raceTime = 60000;
  int results = 0;
  server.ClearSeen();
  stamps.clear();
  ServerAPI::API_PostRaceResults(result, Success<answer::RaceResult>([&](const answer::RaceResult&) { results++; }));
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }, 30));
  auto sends = server.Seen();
  ASSERT_EQ(sends.size(), 4u);
  for (size_t i = 0; i < sends.size(); ++i) {
    EXPECT_EQ(sends[i].path, "v1/api/race/submit");
    EXPECT_EQ(sends[i].attempt, static_cast<int>(i + 1));
    EXPECT_EQ(sends[i].sequence, sends[0].sequence);
    EXPECT_EQ(sends[i].status, 0) << "dropped";
    // A second apart, give or take the frames between noticing the drop and starting the wait.
    if (i > 0) EXPECT_GE(stamps[i] - stamps[i - 1], 1.0 - 1e-6) << "resend " << i;
    if (i > 0) EXPECT_LE(stamps[i] - stamps[i - 1], 1.0 + 4 * 0.05) << "resend " << i;
  }
  EXPECT_EQ(popups->shown.back().titleParams, std::vector<std::string>{"555"});

  // Retry: the fifth send has the same number, so the server replays the answer it stored.
  popups->shown.back().second();
  ASSERT_TRUE(RunUntil([&] { return results == 1; }));
  sends = server.Seen();
  ASSERT_EQ(sends.size(), 5u);
  EXPECT_EQ(sends[4].attempt, 5);
  EXPECT_EQ(sends[4].sequence, sends[0].sequence);
  EXPECT_TRUE(sends[4].replayed);

  bool got = false;
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical, Success<PlayerIdentity>([&](const PlayerIdentity& p) {
                                          identity = p;
                                          got = true;
                                        }),
                                        {});
  ASSERT_TRUE(RunUntil([&] { return got; }));
  RunFor(2);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(identity->GetResourceCount(ResourceType::SoftCurrency) - softBefore, 150) << "one race's rewards";
}

TEST_F(ClientServer, ASessionRefusedMidGameLogsInOnceAndResendsTheCall) {
  ASSERT_TRUE(LogInAndGetPlayer());
  server.ClearSeen();
  server.Faults().Add({.kind = Fault::Kind::HttpStatus, .path = "v1/api/player/get", .code = 401});
  int identities = 0;
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Major,
                                        Success<PlayerIdentity>([&](const PlayerIdentity&) { identities++; }), {});
  ASSERT_TRUE(RunUntil([&] { return identities == 1 && manager->QueueSize() == 0; }));
  auto seen = server.Seen();
  std::vector<std::string> paths;
  for (auto& r : seen)
    if (!r.path.starts_with("content/")) paths.push_back(r.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"v1/api/player/get", "v1/login", "v1/api/player/get"}));
  EXPECT_EQ(seen.front().status, 401);
  EXPECT_EQ(seen.back().status, 200);
  EXPECT_TRUE(popups->shown.empty());
}

}  // namespace
}  // namespace dravik::testing
