// The real client against the real local server over a loopback socket, on the built sample content,
// with faults injected into the server. The game's clock is a manual one that stands still while an exchange is in
// flight, as in scripted play, so waits between resends are measured in game seconds.
#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/io/json.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "platform/login_browser.h"
#include "online/connection_manager.h"
#include "online/device_cookie.h"
#include "online/identity/idrun_service.h"
#include "online/identity/user_cookie.h"
#include "online/login_manager.h"
#include "online/network_hooks.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "platform/deep_links.h"
#include "engine/crypto/encoding.h"
#include "race/ghosts/ghosts_manager.h"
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

// Drawn once per run of the test program and used on both sides: the server starts with its hex
// form and every client is configured with the key itself. A client and a server holding different
// keys would not agree on signatures, so the two must keep coming from this one constant.
const api::SigningKey KEY = api::SigningKey::Random();

// The process id keeps test programs running side by side apart, and n keeps the fixtures of one
// program apart. The folder is emptied first, because a process id can come round again and an
// earlier run may have left a store or a database behind.
std::filesystem::path FreshFolder(int n) {
  auto dir = std::filesystem::temp_directory_path() / fmt::format("dravik_client_server_{}_{}", ::getpid(), n);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// One record for both kinds of popup. A test presses a button by calling first or second, so the
// flow under test stands still until it does. A notice has a single button, kept in first; its
// second is an empty function and must not be called.
struct ShownPopup {
  std::string title;
  std::vector<std::string> titleParams;
  std::function<void()> first, second;
  std::string secondTag;
  bool notice = false, keepOpen = false;
};

// Stands in for the popup pages: it stores what it was asked to show and calls nothing back by
// itself. It lives on the client's root object, so each StartClient brings a new one with an empty
// list, which the new manager doesn't know until SetPopupHandler is called.
class PopupRecorder : public Component, public INetworkPopupHandler {
 public:
  void ShowConfirmationPopup(std::string titleTag, std::vector<std::string> titleParams, std::string,
                             std::vector<std::string>, std::function<void()> onFirst, std::string,
                             std::function<void()> onSecond, std::string secondTag) override {
    // The fields are filled by position, so their order in ShownPopup matters. The message text
    // and the first button's tag are dropped, and the two flags keep their false defaults, which
    // marks the entry as a confirmation rather than a notice.
    shown.push_back({titleTag, titleParams, onFirst, onSecond, secondTag});
  }
  void ShowNotice(std::string titleTag, std::string, std::string, std::function<void()> onButton,
                  bool keepOpen) override {
    shown.push_back({titleTag, {}, onButton, {}, {}, true, keepOpen});
  }
  std::vector<ShownPopup> shown;
};

// Holds one server and one HTTP system for the whole test, while the client's managers under root
// can be replaced by StartClient. That split is what lets a test restart the game and find the
// same accounts on the server and the same secrets in the store.
class ClientServer : public WorldTest {
 protected:
  // The order counts: the server must be running before StartClient reads its address, and the
  // secure storage must be open before a login looks for a stored device link. Server and client
  // get separate subfolders of one folder, so a single removal clears both.
  ClientServer() : folder(FreshFolder(counter++)) {
    std::string error;
    // The sample static data and texts of the built content beside the test program.
    EXPECT_TRUE(server.Start({.dataDir = folder / "server", .signingKeyHex = KEY.Hex()}, &error)) << error;
    SecureStorage::Initialize(folder / "client");
    world.AddSystem(&*http);
    // The sink captures this fixture and appends to logLines, so the destructor has to take it out
    // again before the members go. Tests search the collected text for tokens, and one waits for a
    // line to appear in it.
    Log::SetSink([this](LogLevel, std::string_view channel, std::string_view message) {
      logLines += fmt::format("[{}] {}\n", channel, message);
    });
    StartClient();
  }
  // Takes things down in the reverse order of use: the managers first, with a frame run after
  // them, then the HTTP system out of the world and destroyed, then the server, and the folder
  // last, once neither the server nor the storage is working in it.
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
    // On the first call root is empty and there is nothing to destroy. On later calls the old
    // managers and anything else added to root go, such as a GhostsManager or the identity
    // service, so a test that needs those must add them again. Server, faults, storage and
    // collected log stay as they were.
    if (root) Object::Destroy(root);
    Step();
    root = Object::Create("Online");
    manager = root->Add<ConnectionManager>();
    login = root->Add<LoginManager>();
    popups = root->Add<PopupRecorder>();
    manager->Configure({.http = &*http, .serverAddress = server.BaseUrl(), .signingKey = KEY, .appVersion = "0.1.0"});
    manager->SetForceOffline(false);
    login->Configure({.clientVersion = "0.1.0", .clientPlatform = "Android"});
  }

  // One frame of 50 ms; the clock stands still until every exchange in flight has ended. Each request
  // the server sees is stamped with the game time of the frame that sent it.
  void Frame() {
    // This limit is real time, not game time. It keeps an exchange that never ends from hanging
    // the test program: after 20 seconds the frame goes on, and the caller's own condition then
    // fails in the usual way.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (http->InFlight() > 0 && std::chrono::steady_clock::now() < deadline) http->Poll(0.005);
    // Runs before the clock moves, so a request gets the time of the frame that sent it. The list
    // only grows until it is as long as the server's, which ties stamps[i] to the i-th seen
    // request; a test that reads stamps must clear them together with the server's list.
    for (auto seen = server.Seen(); stamps.size() < seen.size();) stamps.push_back(clock.Now());
    Step(1, 0.05);
  }
  // The condition is tested before each frame, so one that already holds costs no game time, and
  // once more after the last frame. The limit counts game seconds: the default of 60 is about 1200
  // frames of 0.05, however long the exchanges take in real time.
  bool RunUntil(const std::function<bool()>& done, double gameSeconds = 60) {
    for (double t = 0; t < gameSeconds; t += 0.05) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // For showing that nothing more happens: a late resend, a second callback or a stray request
  // gets this much game time to turn up before the test counts.
  void RunFor(double gameSeconds) {
    for (double t = 0; t < gameSeconds; t += 0.05) Frame();
  }

  // Logs in as the start-up does: the login, then the player's state.
  std::optional<answer::Login> LogInAndGetPlayer() {
    // The player is asked for inside the login's success callback, since that call needs the
    // session the login brings. The result is empty if the login never succeeded, so callers
    // assert on it before they read identity.
    std::optional<answer::Login> answer;
    std::optional<PlayerIdentity> player;
    login->ConnectIdrun(Priority::Critical, {}, Success<answer::Login>([&](const answer::Login& a) {
                          answer = a;
                          ServerAPI::API_GetIdentity(
                              Priority::Critical, Success<PlayerIdentity>([&](const PlayerIdentity& p) { player = p; }),
                              {});
                        }),
                        {});
    // Waits for three things, because the static data is downloaded beside the player call: the
    // player, the initialized static data and an empty queue. Without the last, a leftover request
    // could land in the list after a test has cleared it and spoil its counts.
    EXPECT_TRUE(RunUntil([&] { return player && login->StaticData().Initialized() && manager->QueueSize() == 0; }));
    identity = player;
    return answer;
  }

  // Logs in as a veteran with the popups plugged in, and starts a race in the first car.
  void LogInAsVeteran() {
    // The link must be stored before the login. With it the client logs in to the account the
    // server has just made; a client without a stored link signs up as a new player instead.
    ASSERT_TRUE(DeviceCookie::SetDeviceLinkToken(server.CreateAccount(AccountKind::Veteran)));
    manager->SetPopupHandler(Ref<INetworkPopupHandler>(popups.Get()));
    ASSERT_TRUE(LogInAndGetPlayer());
  }
  void StartRace() {
    bool started = false;
    ServerAPI::API_PostRaceStart({.carId = "DRAVIK_BASIC", .trackId = "TRACK_QUARRY", .gameMode = GameMode::PvP},
                                 Success<answer::RaceStart>([&](const answer::RaceStart&) { started = true; }), {});
    ASSERT_TRUE(RunUntil([&] { return started; }));
  }
  // The first place on the track that StartRace uses, so the two fit together. Tests for another
  // track, mode or ghost change the copy they get and must start a matching race themselves.
  static request::RaceResult WonRace() {
    request::RaceResult result{.trackId = "TRACK_QUARRY", .gameMode = GameMode::PvP, .ghostBinaryData = "AAEC"};
    result.playerData.racePosition = 1;
    result.playerData.raceTime = 60000;
    return result;
  }
  // Goes round the cache, so the number is the server's and not one the client has predicted.
  // Without an answer it records a failure and returns -1, which keeps the comparison after it
  // from reading an empty optional.
  int64_t SoftCurrencyOnServer() {
    std::optional<int64_t> soft;
    ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical, Success<PlayerIdentity>([&](const PlayerIdentity& p) {
                                            soft = p.GetResourceCount(ResourceType::SoftCurrency);
                                          }),
                                          {});
    EXPECT_TRUE(RunUntil([&] { return soft.has_value(); }));
    return soft.value_or(-1);
  }

  // Matches by prefix and keeps the order of arrival. A short prefix also takes in longer paths:
  // "content/" collects every download, whatever its file name.
  std::vector<SeenRequest> SeenPaths(std::string_view prefix) {
    std::vector<SeenRequest> out;
    for (auto& r : server.Seen())
      if (r.path.starts_with(prefix)) out.push_back(r);
    return out;
  }

  // Every byte of every file under the folder, client store and server database alike.
  std::string EverythingOnDisk() {
    // One long string is enough, as the tests only ask whether a token occurs somewhere in it. It
    // is read while the server is still running, so it shows what is on disk during play and not
    // just after a tidy stop.
    std::string all;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
  }

  // Shared by all tests of the program and raised by each fixture built, so no two of them in one
  // process get the same folder. When each test runs in a process of its own it stays at 0 and the
  // process id does the separating.
  static inline int counter = 0;
  std::filesystem::path folder;
  LocalServer server;
  // Optional so that the destructor can end it at a chosen moment, before the server is stopped.
  // As a plain member it would live until after the destructor's body.
  std::optional<HttpSystem> http{std::in_place};
  Ref<Object> root;
  Ref<ConnectionManager> manager;
  Ref<LoginManager> login;
  Ref<PopupRecorder> popups;
  // A copy taken at the last login, not a live view. It doesn't follow purchases, wins or claims,
  // so a test either uses it as the state before a change or fetches the player again and assigns
  // it.
  std::optional<PlayerIdentity> identity;
  std::vector<double> stamps;  // game time at which each seen request was sent
  std::string logLines;
};

TEST_F(ClientServer, AFreshProfileSignsUpLogsInDownloadsThenGetsThePlayer) {
  auto answer = LogInAndGetPlayer();
  ASSERT_TRUE(answer && identity);
  auto seen = server.Seen();
  // The five are the sign-up, the login, two downloads and the player call. The asserted minimum
  // also keeps the indexing below within the list.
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
  // The login hands out the number the first call of the session must carry, so the player call
  // has exactly that one and not its successor.
  EXPECT_EQ(gets[0].sequence, answer->sequenceNumber);
  // The player is requested as soon as the login answers, yet the server sees that call after both
  // downloads.
  EXPECT_EQ(seen.back().path, "v1/api/player/get");
  EXPECT_FALSE(identity->publicId.empty());

  // Neither the device link nor the session is readable on disk or in the log.
  auto device = DeviceCookie::DeviceLinkToken();
  // Searching for an empty string finds it at position 0, so an empty link would make the searches
  // below fail as if it had leaked. Stopping here names the real cause.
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
  // Only the static document is ruled out, taken as the first download of the first start. A text
  // table may be fetched again without failing the test.
  for (auto& d : SeenPaths("content/")) EXPECT_NE(d.path, downloads[0].path) << "the static document again";
  EXPECT_EQ(SeenPaths("v1/login").size(), 1u);
}

// Covers the case where the client can't know whether its call was applied. It must repeat the
// same call under the same sequence number, so that the server can tell a repeat from a second
// race result.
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
  // Four sends with three waits of about a second between them need little more than three game
  // seconds, so 30 leaves ample room. The popup appears only after the last of these sends has
  // failed.
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }, 30));
  auto sends = server.Seen();
  ASSERT_EQ(sends.size(), 4u);
  for (size_t i = 0; i < sends.size(); ++i) {
    EXPECT_EQ(sends[i].path, "v1/api/race/submit");
    EXPECT_EQ(sends[i].attempt, static_cast<int>(i + 1));
    // Had a resend drawn a new number, the server would have taken it for a new call, with its
    // stored answer never used.
    EXPECT_EQ(sends[i].sequence, sends[0].sequence);
    EXPECT_EQ(sends[i].status, 0) << "dropped";
    // A second apart, give or take the frames between noticing the drop and starting the wait.
    if (i > 0) EXPECT_GE(stamps[i] - stamps[i - 1], 1.0 - 1e-6) << "resend " << i;
    // The upper bound is 1.2 game seconds: the wait of one second plus four frames of 0.05. The
    // lower bound allows a millionth less than a second, because the clock is a sum of many small
    // steps and may fall just short.
    if (i > 0) EXPECT_LE(stamps[i] - stamps[i - 1], 1.0 + 4 * 0.05) << "resend " << i;
  }
  EXPECT_EQ(popups->shown.back().titleParams, std::vector<std::string>{"555"});

  // Retry: the fifth send has the same number, so the server replays the answer it stored.
  popups->shown.back().second();
  ASSERT_TRUE(RunUntil([&] { return results == 1; }));
  sends = server.Seen();
  ASSERT_EQ(sends.size(), 5u);
  // A retry from the popup continues the count of the same call and doesn't begin again at 1.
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
  // Two more seconds for a second callback or a late send to show itself. The submit reached the
  // server five times, so paying for each would have given 750 instead of the 150 expected below.
  RunFor(2);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(identity->GetResourceCount(ResourceType::SoftCurrency) - softBefore, 150) << "one race's rewards";
}

TEST_F(ClientServer, ASessionRefusedMidGameLogsInOnceAndResendsTheCall) {
  ASSERT_TRUE(LogInAndGetPlayer());
  server.ClearSeen();
  // With no number of times given, the fault strikes once: the first player call gets the 401 and
  // the resent one goes through to a real answer.
  server.Faults().Add({.kind = Fault::Kind::HttpStatus, .path = "v1/api/player/get", .code = 401});
  int identities = 0;
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Major,
                                        Success<PlayerIdentity>([&](const PlayerIdentity&) { identities++; }), {});
  ASSERT_TRUE(RunUntil([&] { return identities == 1 && manager->QueueSize() == 0; }));
  auto seen = server.Seen();
  std::vector<std::string> paths;
  for (auto& r : seen)
    if (!r.path.starts_with("content/")) paths.push_back(r.path);
  // Downloads are left out above because a new login may bring some along. What remains must be
  // exactly the refused call, one login and the same call again, in that order.
  EXPECT_EQ(paths, (std::vector<std::string>{"v1/api/player/get", "v1/login", "v1/api/player/get"}));
  EXPECT_EQ(seen.front().status, 401);
  EXPECT_EQ(seen.back().status, 200);
  EXPECT_TRUE(popups->shown.empty());
}

TEST_F(ClientServer, AfterARefusedSessionTheHeaderKeepsUpdatingAndASecondRefusalShowsThePopup) {
  LogInAsVeteran();
  // The header watches the player's currencies.
  std::vector<int64_t> header;
  auto screen = Object::Create("Header", root);
  // The handler delivers the cached player at once, before any frame has run, which is why the
  // list is asserted right below. It can also be called with null when no player is cached; such
  // calls are skipped, so the last entry is always a real amount.
  RefreshHandler::Create<PlayerIdentity>(screen, Callback<const PlayerIdentity*>([&](const PlayerIdentity* p) {
                                           if (p) header.push_back(p->GetResourceCount(ResourceType::SoftCurrency));
                                         }));
  ASSERT_FALSE(header.empty());
  int64_t soft = header.back();

  // Another screen's call finds the session refused: one login, the call resent, the header refilled.
  server.ClearSeen();
  server.Faults().Add({.kind = Fault::Kind::HttpStatus, .path = "v1/api/event", .code = 401});
  bool events = false;
  ServerAPI::API_EventGet(Success<answer::GetEvents>([&](const answer::GetEvents&) { events = true; }), {});
  ASSERT_TRUE(RunUntil([&] { return events && manager->QueueSize() == 0; }));
  EXPECT_EQ(SeenPaths("v1/login").size(), 1u);
  // One send that was refused and one after the login.
  EXPECT_EQ(SeenPaths("v1/api/event").size(), 2u);
  EXPECT_NE(manager->TryGetCache<PlayerIdentity>(), nullptr) << "the watched player is fetched again";
  EXPECT_EQ(header.back(), soft);
  // Later changes still reach it: a won race pays into the header.
  StartRace();
  bool paid = false;
  ServerAPI::API_PostRaceResults(WonRace(),
                                 Success<answer::RaceResult>([&](const answer::RaceResult&) { paid = true; }));
  ASSERT_TRUE(RunUntil([&] { return paid; }));
  // No player call is made here: the reward reaches the header through the race's own answer. This
  // shows that the header's subscription outlived the renewed session.
  EXPECT_EQ(header.back(), soft + 150);
  EXPECT_TRUE(popups->shown.empty());

  // Refused again right after the new login: the popup, and no third login.
  server.ClearSeen();
  // Two refusals are needed: the first meets the original call and leads to a login, the second
  // meets the resent call. Only the second may bring up the popup, otherwise an account that is
  // refused every time would log in without end.
  server.Faults().Add({.kind = Fault::Kind::HttpStatus, .path = "v1/api/player/get", .code = 401, .times = 2});
  std::vector<std::pair<int, std::string>> errors;
  ServerAPI::API_GetIdentityIgnoreCache(
      Priority::Major, {}, ErrorCallback([&](int code, const std::string& tag) { errors.emplace_back(code, tag); }));
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  EXPECT_EQ(popups->shown.back().titleParams, std::vector<std::string>{"401"});
  EXPECT_EQ(SeenPaths("v1/login").size(), 1u);
  EXPECT_EQ(SeenPaths("v1/api/player/get").size(), 2u);
  // For a call of this priority the player decides first. Cancel gives up the call, and the
  // caller's error callback is then expected to have run exactly once.
  popups->shown.back().first();  // cancel
  EXPECT_EQ(errors, (std::vector<std::pair<int, std::string>>{{401, "NETWORK_ERROR_UNAUTHORIZED"}}));
}

TEST_F(ClientServer, MinorFailuresReachTheCallerAsCodesAndTagsAndShowNothing) {
  LogInAsVeteran();
  struct Case {
    std::optional<Fault> fault;  // none: the server's own answer
    int code;
    std::string tag;
    std::string name = "Taken";
  };
  // The first case injects nothing: the leading space in the name makes the server itself answer
  // 661. The other two inject the refusal, so their ordinary default name plays no part, and each
  // code must arrive with its own text tag.
  std::vector<Case> cases{
      {std::nullopt, 661, "NETWORK_ERROR_CUSTOM_INVALID_NAME", " Spaced"},
      {Fault{.kind = Fault::Kind::Refusal, .path = "v1/api/player/update", .code = 660}, 660,
       "NETWORK_ERROR_CUSTOM_DUPLICATE_NAME"},
      {Fault{.kind = Fault::Kind::Refusal, .path = "v1/api/player/update", .code = 661}, 661,
       "NETWORK_ERROR_CUSTOM_INVALID_NAME"},
  };
  for (auto& c : cases) {
    if (c.fault) server.Faults().Add(*c.fault);
    server.ClearSeen();
    std::vector<std::pair<int, std::string>> errors;
    ServerAPI::API_UpdateName(Priority::Minor, request::UpdateIdentity::Create(c.name, "", {}, {}, {}, "", ""), {},
                              ErrorCallback([&](int code, const std::string& tag) { errors.emplace_back(code, tag); }));
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); })) << c.code;
    EXPECT_EQ(errors, (std::vector<std::pair<int, std::string>>{{c.code, c.tag}}));
    EXPECT_EQ(SeenPaths("v1/api/player/update").size(), 1u) << c.code << ": not resent";
  }
  EXPECT_TRUE(popups->shown.empty());
}

TEST_F(ClientServer, ARequiredUpdateKeepsItsNoticeAndSendsNothingMore) {
  LogInAsVeteran();
  server.Faults().Add({.kind = Fault::Kind::Refusal, .path = "v1/api/player/get", .code = 562});
  server.ClearSeen();
  // Set by success and by error alike, so it staying false shows that the caller hears nothing at
  // all once an update is required.
  bool called = false;
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Major, Success<PlayerIdentity>([&](auto&) { called = true; }),
                                        ErrorCallback([&](int, const std::string&) { called = true; }));
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  auto notice = popups->shown.back();
  EXPECT_TRUE(notice.notice && notice.keepOpen) << "only the store can take the player on";
  EXPECT_TRUE(manager->Paused());
  // Pressing the notice's button must not release the queue. The event call made right after it is
  // held back too, so the count of one below is the refused player call alone.
  notice.first();
  ServerAPI::API_EventGet({}, {});
  RunFor(5);
  EXPECT_EQ(server.Seen().size(), 1u) << "nothing after the refusal";
  EXPECT_EQ(popups->shown.size(), 1u);
  EXPECT_FALSE(called);
}

TEST_F(ClientServer, AnUpdateSoonAtLoginLeadsToRetryAndTheLoginEnds) {
  // Plugged in before the login, because this time the popups come up during the login itself.
  manager->SetPopupHandler(Ref<INetworkPopupHandler>(popups.Get()));
  server.Faults().Add({.kind = Fault::Kind::Refusal, .path = "v1/login", .code = 563});
  bool loggedIn = false;
  login->ConnectIdrun(Priority::Critical, {}, Success<answer::Login>([&](const answer::Login&) { loggedIn = true; }),
                      {});
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  ASSERT_TRUE(popups->shown.back().notice);
  EXPECT_EQ(popups->shown.back().title, "NETWORK_ERROR_TITLE_UPDATE_SOON");
  popups->shown.back().first();  // continue
  ASSERT_TRUE(RunUntil([&] { return popups->shown.size() == 2; }, 5));
  EXPECT_EQ(popups->shown.back().secondTag, "GENERAL_RETRY");
  popups->shown.back().second();
  ASSERT_TRUE(RunUntil([&] { return loggedIn && login->IsLoggedIn(); }));
  // The refused login and the one after retry make two. The sign-up succeeded before the first of
  // them, so its account is used again and no second one is created.
  EXPECT_EQ(SeenPaths("v1/login").size(), 2u);
  EXPECT_EQ(SeenPaths("v1/signup").size(), 1u);
}

// The counterpart of the dropped connection: here the server did answer, with an error, so the
// client knows that number is spent and takes a new one for each resend.
TEST_F(ClientServer, AServerErrorOnRaceSubmitDrawsANewNumberForEachSendAndPaysOnce) {
  LogInAsVeteran();
  // Read before the race starts, so the 150 at the end is the whole change over start, failed
  // sends and final result.
  int64_t softBefore = identity->GetResourceCount(ResourceType::SoftCurrency);
  StartRace();
  server.Faults().Add({.kind = Fault::Kind::HttpStatus, .path = "v1/api/race/submit", .code = 500, .times = 4});
  server.ClearSeen();
  int results = 0;
  ServerAPI::API_PostRaceResults(WonRace(), Success<answer::RaceResult>([&](const answer::RaceResult&) { results++; }));
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }, 30));
  auto sends = server.Seen();
  ASSERT_EQ(sends.size(), 4u);
  // A set drops duplicates, so four entries prove four different numbers. A send without a number
  // counts as -1, and several of those would collapse into one entry and fail the check.
  std::set<int64_t> numbers;
  for (size_t i = 0; i < sends.size(); ++i) {
    EXPECT_EQ(sends[i].status, 500);
    EXPECT_EQ(sends[i].attempt, static_cast<int>(i + 1));
    numbers.insert(sends[i].sequence.value_or(-1));
  }
  EXPECT_EQ(numbers.size(), 4u) << "each resend under a new number";
  EXPECT_EQ(popups->shown.back().titleParams, std::vector<std::string>{"500"});

  popups->shown.back().second();  // retry
  ASSERT_TRUE(RunUntil([&] { return results == 1; }));
  sends = server.Seen();
  ASSERT_EQ(sends.size(), 5u);
  EXPECT_EQ(sends[4].attempt, 5);
  EXPECT_FALSE(numbers.contains(sends[4].sequence.value_or(-1)));
  EXPECT_FALSE(sends[4].replayed);
  RunFor(2);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(SoftCurrencyOnServer() - softBefore, 150) << "the failed sends changed nothing";
}

TEST_F(ClientServer, GarageChangesShowAtOnceLeaveAsOneArrayOnClosingAndHoldAfterARestart) {
  LogInAsVeteran();
  const DataCarState* car = identity->FindCarState("DRAVIK_BASIC");
  ASSERT_TRUE(car && !car->stats.empty());
  // The stat and its level are copied because car points into identity, which the login at the end
  // of the test replaces. The price is worked out from the static data at the level before the
  // upgrade, as the client would show it.
  StatId stat = car->stats.front().id;
  int32_t level = car->stats.front().value;
  auto* config = login->StaticData().Blob().GetDataWithID<DataCarConfig>("DRAVIK_BASIC");
  ASSERT_NE(config, nullptr);
  int32_t price = config->GetStatUpgradePrice(stat, level);
  int64_t soft = identity->GetResourceCount(ResourceType::SoftCurrency);
  int refreshed = 0;
  RefreshHandler::Create<PlayerIdentity>(Object::Create("Garage", root),
                                         Callback<const PlayerIdentity*>([&](const PlayerIdentity*) { refreshed++; }));
  server.ClearSeen();

  using namespace request;
  // Changes the cached player at once and keeps the request back. The currency and price are
  // passed so that the client can take the amount off its own copy; they don't travel to the
  // server.
  manager->DeferWebRequest(CarModifications::Upgrade({.carId = "DRAVIK_BASIC", .stat = stat, .toLevel = level + 1},
                                                     ResourceType::SoftCurrency, price, std::nullopt),
                           ItemSource::StatUpgrade);
  for (auto paint : {"PAINT_MATTE", "PAINT_METALLIC"})
    manager->DeferWebRequest(CarModifications::Customize(
        {.carId = "DRAVIK_BASIC", .customizationId = paint, .typeId = CustomizationType::Paint}));
  EXPECT_EQ(refreshed, 1 + 3) << "the first delivery, then one for each change";
  // The same three facts are checked at three moments: predicted, answered and after a restart.
  // For the paint the later of the two choices must hold, and at() throws if the car has no paint
  // at all.
  auto check = [&](const PlayerIdentity& p, const char* when) {
    EXPECT_EQ(p.GetResourceCount(ResourceType::SoftCurrency), soft - price) << when;
    EXPECT_EQ(p.FindCarState("DRAVIK_BASIC")->GetStatLevel(stat), level + 1) << when;
    EXPECT_EQ(p.FindCarState("DRAVIK_BASIC")->CurrentCustomizationsMapped().at(CustomizationType::Paint),
              "PAINT_METALLIC")
        << when;
  };
  auto* cached = manager->TryGetCache<PlayerIdentity>();
  ASSERT_NE(cached, nullptr);
  check(*cached, "predicted");
  RunFor(1);
  EXPECT_TRUE(server.Seen().empty()) << "no request before the garage closes";

  std::optional<answer::CarModifications> answered;
  ServerAPI::API_FlushCarModifications(
      Success<answer::CarModifications>([&](const answer::CarModifications& a) { answered = a; }));
  ASSERT_TRUE(RunUntil([&] { return answered.has_value(); }));
  auto sent = SeenPaths("v1/api/car/upgrade");
  ASSERT_EQ(sent.size(), 1u);
  auto body = Json::Parse(sent[0].body);
  ASSERT_TRUE(body && body->Items()) << sent[0].body;
  // Three changes became two entries: the upgrade, and a single paint. The second paint replaced
  // the first before anything was sent, so the server never hears of PAINT_MATTE.
  ASSERT_EQ(body->Items()->size(), 2u);
  EXPECT_TRUE((*body->Items())[0].Find("upgrade"));
  EXPECT_FALSE((*body->Items())[0].Find("cost")) << "no price travels";
  auto* paint = (*body->Items())[1].Find("customization");
  ASSERT_TRUE(paint && paint->Find("customizationId"));
  EXPECT_EQ(*paint->Find("customizationId")->GetString(), "PAINT_METALLIC");
  EXPECT_TRUE(popups->shown.empty());
  check(*manager->TryGetCache<PlayerIdentity>(), "after the answer");

  // A new start of the game reads the same numbers from the server.
  StartClient();
  // The new managers start with nothing cached, so these numbers can only come from the server's
  // database.
  ASSERT_TRUE(LogInAndGetPlayer());
  check(*identity, "after a restart");
}

TEST_F(ClientServer, TheVeteranHasFinishedTheFlowWithEveryFeatureSeveralCarsAndMoney) {
  LogInAsVeteran();
  EXPECT_EQ(identity->ftueState, "X_COMPLETE");
  using enum FeatureFlag;
  for (auto flag : {Events, Teams, Shop, Career, PvpLeague, Garage, DailyTrack, Season, Profile})
    EXPECT_TRUE(identity->HasFlag(flag)) << json::EnumToString(flag);
  EXPECT_FALSE(identity->HasFlag(FtuePvp));
  EXPECT_GE(identity->UnlockedCars().size(), 3u);
  auto& configs = login->StaticData().Blob().configData;
  // Ties the server's accounts to the static content: a car the player owns must have a
  // configuration with the same id.
  for (auto& car : identity->UnlockedCars())
    EXPECT_TRUE(std::any_of(configs.begin(), configs.end(), [&](auto& c) { return c.id == car.id; })) << car.id;
  EXPECT_TRUE(identity->IsCarUnlocked(identity->selectedCarID));
  EXPECT_GT(identity->GetResourceCount(ResourceType::SoftCurrency), 0);
  EXPECT_GT(identity->GetResourceCount(ResourceType::HardCurrency), 0);
}

// Steps the world directly and not through Frame, which waits for every exchange to end and would
// hide the very thing measured here. All limits in this test are therefore real time.
TEST_F(ClientServer, NoFrameWaitsForASlowAnswer) {
  ASSERT_TRUE(LogInAndGetPlayer());
  server.Faults().Add({.kind = Fault::Kind::Delay, .path = "v1/api/player/get", .delaySeconds = 0.5});
  bool got = false;
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Major, Success<PlayerIdentity>([&](auto&) { got = true; }), {});
  using Clock = std::chrono::steady_clock;
  auto begin = Clock::now();
  Clock::duration longest{};
  int frames = 0;
  while (!got && Clock::now() - begin < std::chrono::seconds(10)) {
    auto start = Clock::now();
    Step(1, 0.016);
    longest = std::max(longest, Clock::now() - start);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(got);
  // Shows that the delay was really in force; with a quick answer the frame checks below would
  // prove nothing.
  EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(500));
  EXPECT_GT(frames, 20) << "frames went on while the answer was held";
  // An answer held for 500 ms would make a waiting frame last about that long. The limit of 100 ms
  // lies well below it and still leaves room for a slow machine.
  EXPECT_LT(longest, std::chrono::milliseconds(100));
}

TEST_F(ClientServer, WonCareerMissionsAdvanceTheCareerAndTheirRewardIsClaimedOnce) {
  LogInAsVeteran();
  ASSERT_EQ(identity->career.currentMission, "E1_M1");
  // The sample career: the third mission of the first episode gives blueprints when claimed.
  for (std::string mission : {"E1_M1", "E1_M2", "E1_M3"}) {
    bool started = false, finished = false;
    ServerAPI::API_PostRaceStart({.carId = "DRAVIK_BASIC",
                                  .trackId = "track_Desert",
                                  .gameMode = GameMode::Career,
                                  .gameModeParameter = mission},
                                 Success<answer::RaceStart>([&](const answer::RaceStart&) { started = true; }), {});
    ASSERT_TRUE(RunUntil([&] { return started; })) << mission;
    auto result = WonRace();
    result.trackId = "track_Desert";
    result.gameMode = GameMode::Career;
    result.gameModeParameter = mission;
    ServerAPI::API_PostRaceResults(result,
                                   Success<answer::RaceResult>([&](const answer::RaceResult&) { finished = true; }));
    ASSERT_TRUE(RunUntil([&] { return finished; })) << mission;
  }
  // Comes from the copy taken at login, before the three wins. The final comparison with
  // blueprints + 2 therefore covers wins, claim and refused second claim together, and would show
  // a reward paid early or twice.
  int32_t blueprints = identity->GetCarBlueprints("KESTREL_DUNE");
  std::optional<answer::CareerRewardClaim> claimed;
  std::vector<int> refusals;
  auto claim = [&] {
    ServerAPI::API_ClaimCareerReward(
        {.missionId = "E1_M3"},
        Success<answer::CareerRewardClaim>([&](const answer::CareerRewardClaim& c) { claimed = c; }),
        ErrorCallback([&](int code, const std::string&) { refusals.push_back(code); }));
  };
  claim();
  // Waits for either outcome, so a refusal fails at the next line straight away and doesn't use up
  // the whole time limit.
  ASSERT_TRUE(RunUntil([&] { return claimed || !refusals.empty(); }));
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->careerState.currentEpisode, "EPISODE_2");
  EXPECT_EQ(std::ranges::count(claimed->careerState.availableRewards, "E1_M3"), 0);  // E1_M2's crate waits
  claim();  // again: refused, behind the popup of a Major call
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  EXPECT_EQ(popups->shown.back().titleParams, std::vector<std::string>{"602"});
  // The refusal reaches the error callback after the popup is closed with its first button, as
  // with the cancelled call after a refused session.
  popups->shown.back().first();
  EXPECT_EQ(refusals, std::vector<int>{602});
  bool got = false;
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Critical, Success<PlayerIdentity>([&](const PlayerIdentity& p) {
                                          identity = p;
                                          got = true;
                                        }),
                                        {});
  ASSERT_TRUE(RunUntil([&] { return got; }));
  EXPECT_EQ(identity->GetCarBlueprints("KESTREL_DUNE"), blueprints + 2);
}


// Ghosts for a race against ghosts: the generator's recordings of the track, read as the game reads
// them; and a submitted ghost that is cut short, which ends the wait with an error instead of a slot
// that never fills.
TEST_F(ClientServer, TheGeneratorsGhostsReadAndACutShortGhostRaisesTheError) {
  LogInAsVeteran();
  auto ghosts = root->Add<GhostsManager>();
  std::vector<std::string> errors;
  auto query = [&](const std::string& trackId, const std::vector<int32_t>& slots) {
    // Must come before each query: a ready state or an error left from the one before would
    // satisfy the wait below at once.
    ghosts->ClearData();
    request::GhostQuery q{.carId = "DRAVIK_BASIC", .gameMode = GameMode::Event, .startPosition = slots, .trackId = trackId};
    ghosts->QueryGhosts(Priority::Major, q, slots, {{identity->publicId, identity->PlayerName("YOU")}},
                        [&](int32_t, const std::string& message) { errors.push_back(message); });
    // Ends on success or on error; which of the two was meant is for the caller to assert.
    EXPECT_TRUE(RunUntil([&] { return ghosts->GhostsReady() || ghosts->IsError(); }));
  };
  query("track_Desert", {2, 3, 4});
  ASSERT_TRUE(ghosts->GhostsReady()) << (errors.empty() ? "" : errors[0]);
  auto raced = ghosts->GetGhosts({2, 3, 4}, GhostData::Sorting::Time, {});
  ASSERT_EQ(raced.size(), 3u);
  for (const auto& g : raced) {
    EXPECT_FALSE(g->IsDummy());
    EXPECT_EQ(g->Version(), 7);
    EXPECT_GT(g->RaceTime(), 20);
    EXPECT_FALSE(g->InputData().targetLanes.empty());
    EXPECT_FALSE(g->InputData().controlFlags.empty());
  }
  EXPECT_LE(raced[0]->RaceTime(), raced[1]->RaceTime());

  // This player's run, cut short, is what the next player is served first.
  std::vector<GhostPacketData> frames(20);
  auto driver = std::make_shared<LockedPlayerState>(
      LockedPlayerState::Create_Dynamic("cut", {}, {}, LockedCarState::Create_DummyFromCarId("DRAVIK_BASIC")));
  // A valid recording in its raw form, built from 20 default frames, so that the only thing wrong
  // with what is submitted later is the missing end.
  Bytes whole = GhostData(frames, {}, 50, 3, 1, driver).ConvertToRawBinary();
  StartRace();
  auto result = WonRace();
  // Cut before encoding, so the text is still proper Base64 and the server can store and serve it.
  // The damage comes to light only when the game reads the recording. The count passed to first()
  // is unsigned, so the recording must be longer than 30 bytes.
  result.ghostBinaryData = Base64Encode(ByteView(whole).first(whole.size() - 30));
  bool submitted = false;
  ServerAPI::API_PostRaceResults(result, Success<answer::RaceResult>([&](const answer::RaceResult&) { submitted = true; }));
  ASSERT_TRUE(RunUntil([&] { return submitted; }));
  // A second account on the same server, because the cut recording has to be served to another
  // player. Overwriting the stored link makes the next start log in as that account.
  ASSERT_TRUE(DeviceCookie::SetDeviceLinkToken(server.CreateAccount(AccountKind::Veteran)));
  StartClient();
  ASSERT_TRUE(LogInAndGetPlayer());
  // The earlier manager went with the old root. The query function holds this variable by
  // reference and so works with the new one.
  ghosts = root->Add<GhostsManager>();
  query("TRACK_QUARRY", {2});
  EXPECT_TRUE(ghosts->IsError());
  EXPECT_FALSE(ghosts->GhostsReady());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("keyframes"), std::string::npos) << errors[0];
}

// --- The identity service's browser login, against the local server's identity pages ---

class RecordingOpener final : public UrlOpener {
 public:
  // Keeps the address and reports success, so the login goes on as if a page had opened and no
  // program outside the test is started.
  bool Open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// Adds the identity service to the client of the base fixture. Its constructor runs after the
// base's, when server and login exist. StartClient knows nothing of this part, so every restart in
// these tests is followed by AddIdentity.
class IdentityLogin : public ClientServer {
 protected:
  IdentityLogin() { AddIdentity(); }
  // The browser was built over the HTTP system, which the base destructor destroys, so it has to
  // go first.
  ~IdentityLogin() override { browser.reset(); }

  // The identity client over the stand-in browser, as the game plugs it in.
  void AddIdentity() {
    std::string base = server.BaseUrl();
    while (base.ends_with('/')) base.pop_back();
    // Trailing slashes were trimmed above so that the joined address has exactly one. Assigning
    // here also replaces the browser of an earlier start, which is why the new service is given
    // the new pointer below.
    browser = std::make_unique<DesktopLoginBrowser>(opener, *http, std::vector<std::string>{base + "/validate?"});
    idrun = root->Add<IdrunService>();
    idrun->Configure({.hostUrl = base, .hostUrlDeprecated = base, .appId = "dravik-test", .publicKey = ""});
    idrun->SetBrowser(browser.get());
    login->SetIdentityStep(Ref<IIdentityLoginStep>(idrun.Get()));
  }
  // Types the account into the sign-in form and sends it.
  void SignInOnPage(const std::string& account) {
    // The page appears some frames after the login task starts, so the form can't be filled
    // straight away. It is looked for among the persistent root objects, outside any loaded scene.
    ASSERT_TRUE(RunUntil([&] { return browser->Showing(); }));
    Ref<Object> page;
    for (auto& r : world.Scenes().Persistent().RootObjects())
      if (r->Name() == "LoginBrowser") page = r;
    ASSERT_TRUE(page);
    page->FindDeep("AccountName")->Get<ui::InputField>()->SetText(account);
    page->FindDeep("IdrunWebSignIn")->Get<ui::Button>()->Press();
  }
  void SignIn(const std::string& account) {
    idrun->StartTask(idrun->task_Login(LoginSource::SettingsMenu));
    SignInOnPage(account);
    // Being logged in to the identity service is not yet the end: the game login with the new
    // token follows, and the empty queue shows that it is through. Counts taken after this are
    // stable.
    ASSERT_TRUE(RunUntil([&] { return IdrunService::LoggedIn() && !idrun->LoginPending() && manager->QueueSize() == 0; }));
  }
  int64_t StoredIdTokenExpiry() {
    auto token = IdrunService::ParseIdTokenFromBase64(UserCookie::IdrunIDToken(), nullptr);
    EXPECT_TRUE(token);
    return token && token->ExpirationTime() ? *token->ExpirationTime() : 0;
  }
  size_t Count(std::string_view pathEnd) {
    size_t n = 0;
    // Compares the end of the path, since the service's paths carry a prefix of their own before
    // names such as idrun-session/validate. Each comparison adds 0 or 1.
    for (auto& r : server.Seen()) n += r.path.ends_with(pathEnd);
    return n;
  }

  RecordingOpener opener;
  std::unique_ptr<DesktopLoginBrowser> browser;
  Ref<IdrunService> idrun;
};

TEST_F(IdentityLogin, TheBrowserLoginStoresTheFiveCookieKeysAndLinksTheAccount) {
  ASSERT_TRUE(LogInAndGetPlayer());
  server.ClearSeen();
  SignIn("mara");
  for (const char* key : {UserCookie::KEY_DEVICE_LINK_TOKEN, UserCookie::KEY_Idrun_ACCESS_TOKEN,
                          UserCookie::KEY_Idrun_REFRESH_TOKEN, UserCookie::KEY_Idrun_ID_TOKEN,
                          UserCookie::KEY_Idrun_LOGIN_METHOD})
    EXPECT_FALSE(UserCookie::ReadValue(key).value_or("").empty()) << key;
  EXPECT_EQ(UserCookie::IdrunLoginMethod(), LoginMethod::Velmora);
  EXPECT_EQ(IdrunService::DisplayName(), "mara");
  // The game server was logged in with the identity token, which links the two accounts.
  EXPECT_EQ(Count("v1/login"), 1u);
  // No token reached a log line.
  EXPECT_EQ(logLines.find(UserCookie::IdrunAccessToken()), std::string::npos);
  EXPECT_EQ(logLines.find(UserCookie::IdrunRefreshToken()), std::string::npos);
}

TEST_F(IdentityLogin, AStoredTokenIsRefreshedWithLessThanHalfAnHourLeftOnly) {
  ASSERT_TRUE(LogInAndGetPlayer());
  SignIn("mara");
  for (auto [minutesLeft, refreshed] : {std::pair{31, false}, std::pair{29, true}}) {
    // Sets the clock from the token's own expiry, 1860 seconds before it and then 1740, on either
    // side of the 1800 that make half an hour. The expiry is read anew in each pass; the longer
    // time comes first because that pass leaves the token as it is.
    clock.SetUtc(static_cast<double>(StoredIdTokenExpiry() - minutesLeft * 60));
    server.ClearSeen();
    auto refresh = idrun->StartTask(idrun->task_RefreshIdrun());
    ASSERT_TRUE(RunUntil([&] { return !refresh.IsRunning(); }));
    EXPECT_TRUE(IdrunService::LoggedIn()) << minutesLeft;
    EXPECT_EQ(Count("idrun-session/validate"), 1u) << minutesLeft;
    EXPECT_EQ(Count("idrun-session/refresh"), refreshed ? 1u : 0u) << minutesLeft;
  }
}

TEST_F(IdentityLogin, ARenewedLoginWithAnotherAccountSendsNoGameLogin) {
  ASSERT_TRUE(LogInAndGetPlayer());
  SignIn("mara");
  // The service forgets the session, so the stored credentials are refused at the next start.
  bool ended = false;
  idrun->InvalidateIdrun([&](bool ok) { ended = ok; }, false);
  ASSERT_TRUE(RunUntil([&] { return ended; }));

  StartClient();
  AddIdentity();
  manager->SetPopupHandler(Ref<INetworkPopupHandler>(popups.Get()));
  // Cleared before the new start begins, so the zero game logins at the end hold for the whole of
  // it, both before and after the sign-in with the other account.
  server.ClearSeen();
  login->ConnectIdrun(Priority::Critical, {}, {}, {});
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  EXPECT_EQ(popups->shown.back().title, "STUB_Idrun_EXPIRED_HEADER");
  popups->shown.back().first();
  SignInOnPage("someone-else");
  ASSERT_TRUE(RunUntil([&] { return popups->shown.size() == 2; }));
  EXPECT_EQ(popups->shown.back().title, "STUB_Idrun_WRONG_ACCOUNT_HEADER");
  RunFor(2);
  EXPECT_FALSE(IdrunService::LoggedIn());
  EXPECT_EQ(Count("v1/login"), 0u);
}

TEST_F(IdentityLogin, ALoginLinkIsReadOnceAndOnlyWhileALoginIsOpen) {
  ASSERT_TRUE(LogInAndGetPlayer());
  std::vector<std::string> links;
  auto listener = DeepLinks::OnDeepLink().Add([&links](const std::string& url) { links.push_back(url); });
  SignIn("mara");
  // The event outlives the test, and the listener writes to a local list, so it must be taken off
  // before the function ends. Removing it here also keeps the links delivered by hand below out of
  // the list.
  DeepLinks::OnDeepLink().Remove(listener);
  ASSERT_EQ(links.size(), 1u);
  std::string access = UserCookie::IdrunAccessToken();

  // With no login open the link is ignored: the player stays signed in as before.
  DeepLinks::Deliver(links[0]);
  EXPECT_TRUE(IdrunService::LoggedIn());
  EXPECT_EQ(IdrunService::DisplayName(), "mara");
  EXPECT_EQ(*IdrunService::AccessToken(), access);

  // During a new login the old answer does not read with the new page's key.
  auto task = idrun->StartTask(idrun->task_Login(LoginSource::SettingsMenu));
  ASSERT_TRUE(RunUntil([&] { return browser->Showing(); }));
  DeepLinks::Deliver(links[0]);
  // The unreadable link must end the login, not leave it waiting for a better one.
  ASSERT_TRUE(RunUntil([&] { return !task.IsRunning(); }));
  EXPECT_FALSE(IdrunService::LoggedIn());
  EXPECT_FALSE(idrun->LoginPending());
}

TEST_F(IdentityLogin, LeavingTheLoginPageWithoutAnAnswerEndsTheLogin) {
  ASSERT_TRUE(LogInAndGetPlayer());
  auto task = idrun->StartTask(idrun->task_Login(LoginSource::SettingsMenu));
  ASSERT_TRUE(RunUntil([&] { return browser->Showing(); }));
  Ref<Object> page;
  for (auto& r : world.Scenes().Persistent().RootObjects())
    if (r->Name() == "LoginBrowser") page = r;
  ASSERT_TRUE(page);
  page->FindDeep("IdrunWebCancel")->Get<ui::Button>()->Press();
  // After the page closes, the login may still wait the service's grace time for an answer. The
  // limit is built from that constant plus two seconds for the frames around it, so it follows if
  // the grace time is changed.
  EXPECT_TRUE(RunUntil([&] { return !task.IsRunning(); }, IdrunService::RETURN_GRACE_SECONDS + 2));
  EXPECT_FALSE(idrun->LoginPending());
  EXPECT_FALSE(IdrunService::LoggedIn());
}

TEST_F(IdentityLogin, SigningOutAfterAStartThatOnlyValidatedEndsTheSession) {
  ASSERT_TRUE(LogInAndGetPlayer());
  SignIn("mara");
  // Copied now because signing out empties the cookie, and the token is needed once more at the
  // end to ask the service about it.
  std::string access = UserCookie::IdrunAccessToken();
  StartClient();
  AddIdentity();
  // The token is new, so this start only validates it and fetches no other. Signing out must then
  // work with the stored credentials alone, which the zero refreshes below confirm.
  auto refresh = idrun->StartTask(idrun->task_RefreshIdrun());
  ASSERT_TRUE(RunUntil([&] { return !refresh.IsRunning(); }));
  ASSERT_TRUE(IdrunService::LoggedIn());
  server.ClearSeen();
  std::optional<bool> ended;
  idrun->Logout([&](bool ok) { ended = ok; }, LoginSource::SettingsMenu);
  ASSERT_TRUE(RunUntil([&] { return ended.has_value(); }));
  EXPECT_TRUE(*ended);
  EXPECT_EQ(Count("idrun-session/refresh"), 0u);
  EXPECT_TRUE(UserCookie::IdrunAccessToken().empty());
  // The service no longer knows the session.
  std::optional<bool> valid;
  // Asks the service directly, past the signed-out client. A plain "not valid" and an error answer
  // both count as ended.
  ServerAPI::API_PostIdrunValidate(server.BaseUrl() + "api/v1/idrun-session/validate", {.access_token = access},
                                   Success<answer::IdrunValidateTokenResponse>(
                                       [&](const answer::IdrunValidateTokenResponse& a) { valid = a.valid; }),
                                   ErrorCallback([&](int, const std::string&) { valid = false; }));
  ASSERT_TRUE(RunUntil([&] { return valid.has_value(); }));
  EXPECT_FALSE(*valid);
}

TEST_F(IdentityLogin, AnOutageOfTheServiceKeepsTheStoredLoginAndOnlyReloads) {
  ASSERT_TRUE(LogInAndGetPlayer());
  SignIn("mara");
  StartClient();
  AddIdentity();
  // Without popups the retries end at once and the notice's button is taken as pressed.
  server.Faults().Add({.kind = Fault::Kind::HttpStatus, .path = "api/v1/idrun-session/validate", .code = 500, .times = -1});
  login->ConnectIdrun(Priority::Critical, {}, {}, {});
  // No popup handler is plugged in after this restart, so the log is the only place where the
  // notice can be seen. The log is kept from the start of the test, so this text must not have
  // been written earlier.
  ASSERT_TRUE(RunUntil([&] { return logLines.find("STUB_Idrun_GENERIC_LOGIN_ERROR_HEADER") != std::string::npos; }));
  server.Faults().Clear();
  // Gives whatever follows the notice time to run, so that an erasure would have happened before
  // the stored values are read.
  RunFor(1);
  // Erasing would have cleared the identity login with the device's data.
  EXPECT_FALSE(UserCookie::ReadValue(UserCookie::KEY_DEVICE_LINK_TOKEN).value_or("").empty());
  EXPECT_FALSE(UserCookie::IdrunRefreshToken().empty());
  EXPECT_EQ(UserCookie::IdrunLoginMethod(), LoginMethod::Velmora);
}

}  // namespace
}  // namespace dravik::testing
