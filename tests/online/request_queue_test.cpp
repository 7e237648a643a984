// The queue against a scripted server: the login sequence, headers and signatures, retries,
// re-login, refusals on status headers, and what the player is shown.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "online/device_cookie.h"
#include "online/online_fixture.h"

namespace dravik::testing {
namespace {

using namespace std::chrono_literals;

// LogInFully accounts for the first four exchanges (sign-up, login and two documents), so the
// identity call is the fifth and the first to carry a session.
TEST_F(OnlineTest, FreshProfileSignsUpLogsInDownloadsThenAsksForThePlayer) {
  LogInFully();
  bool got = false;
  // The flag turns true only for the expected name, so an answer with another player would make
  // the RunUntil below run out instead of passing.
  ServerAPI::API_GetIdentity(
      Priority::Minor, Success<PlayerIdentity>([&](const PlayerIdentity& id) { got = id.playerName == "Mira"; }), {});
  ASSERT_TRUE(RunUntil([&] { return got; }));

  auto all = Received();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].path, "/v1/signup");
  EXPECT_EQ(all[0].body, R"({"metadata":""})");
  EXPECT_EQ(all[1].path, "/v1/login");
  EXPECT_EQ(all[1].target, "/v1/login?deviceLinkToken=device-1&clientVersion=1.2.3&clientPlatform=Android");
  // A login has no session yet, so both the session header and the sequence number are expected to
  // be empty. The first call made with a session, all[4], carries both.
  EXPECT_EQ(all[1].Header("Authorization"), "");
  EXPECT_EQ(all[1].Header("X-Sequence"), "");
  EXPECT_EQ(all[2].path, "/docs/static");
  EXPECT_EQ(all[3].path, "/docs/en");
  EXPECT_EQ(all[4].path, "/v1/api/player/get");
  EXPECT_EQ(all[4].Header("Authorization"), "Bearer session-1");
  EXPECT_EQ(all[4].Header("X-Sequence"), "100");
  EXPECT_EQ(all[4].Header("X-Attempt"), "1");
  EXPECT_EQ(all[4].Header("Version"), "1.2.3");
  EXPECT_EQ(sink->signups, 1);
  EXPECT_EQ(tables["en"], TEXT_TABLE);
  EXPECT_EQ(ConnectionManager::ServerTime(), 1700000000);

  // A second start: no sign-up, no static download, and the device token is not readable on disk.
  ClearReceived();
  // New managers start over the files the first start left in storeDir. That the login is the one
  // request sent shows that the device token and both documents came from there.
  StartManagers();
  LogInFully();
  auto again = Received();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].path, "/v1/login");
  for (auto& entry : std::filesystem::recursive_directory_iterator(storeDir)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode reads the raw bytes of every stored file, so a token written in plain text would
    // be found wherever it was put. The path is printed on failure to name the file.
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("device-1"), std::string::npos) << entry.path();
  }
}

// PrepareHttpRequest is called directly here, so headers, body and signature are examined without
// sending anything. The login comes first because the expected headers include Authorization and
// X-Sequence.
TEST_F(OnlineTest, HeadersComeInTheirOrderAndTheSignatureCoversPathQueryAndBody) {
  LogInFully();
  // This is a local copy of the endpoint's description, so the custom header added below stays in
  // this test.
  auto call = ServerAPI::GetCall(api::endpoint::IDENTITY_UPDATE);
  call.customHeaders = {{"X-Custom", "1"}};
  auto params = api::ToWire(request::UpdateIdentity::Create("Bo", "", {}, {}, {}, "", ""));
  WebRequest request(Priority::Major, ItemSource::Undefined, call, params, {}, {}, std::nullopt, {}, {}, {}, {});
  auto http = manager->PrepareHttpRequest(request);
  std::vector<std::string> names;
  for (auto& [name, value] : http.headers) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "Authorization", "X-Custom", "X-Sequence", "Version",
                                             "X-Attempt", "Validation"}));
  // The fields passed as empty to Create are left out of the body, not sent as empty strings. The
  // signature below covers exactly this text, so a change in how empty fields are written changes
  // the signature as well.
  EXPECT_EQ(http.body, R"({"name":"Bo"})");
  // Validation stands last, which is why back() finds it. The endpoint's path goes into the
  // signing text without a leading slash.
  EXPECT_EQ(http.headers.back().second,
            api::Sign(TestKey(), api::SigningText("POST", "v1/api/player/update", R"({"name":"Bo"})")));

  // Downloads sign their whole address and carry no session.
  ApiCall fetch{.method = "GET", .uri = "http://host/x"};
  WebRequest download(Priority::Minor, ItemSource::Undefined, fetch, {}, {}, {}, std::nullopt, {}, {}, {}, {});
  auto get = manager->PrepareHttpRequest(download);
  EXPECT_EQ(get.url, "http://host/x");
  // The signed text is spelled out here: method, colon, slash, the address as given, colon, and
  // then the body, which is empty for this GET.
  EXPECT_EQ(get.headers.back().second, api::Sign(TestKey(), "GET:/http://host/x:"));
  // Version being first shows that Content-Type, Authorization and X-Sequence are absent, since
  // the order checked above puts all of them before it.
  EXPECT_EQ(get.headers.front().first, "Version");
}

TEST_F(OnlineTest, HostileQueryValuesStayOneParameterAndStillVerify) {
  LogInFully();
  bool done = false;
  // The value holds the characters that would end a parameter, start another one or cut off the
  // query. In the target, & becomes %26, the space %20 and # %23, while = stays as it is because
  // it no longer follows a bare &.
  ServerAPI::API_GetPlayerCard("a&publicId=b #c", Success<answer::PlayerCardData>([&](auto&) { done = true; }), {});
  // The fixture's server checks signatures, so a success also shows that client and server signed
  // the same escaped query.
  ASSERT_TRUE(RunUntil([&] { return done; }));
  auto card = Received("/v1/api/player/card");
  ASSERT_EQ(card.size(), 1u);
  EXPECT_EQ(card[0].target, "/v1/api/player/card?publicId=a%26publicId=b%20%23c");
}

TEST_F(OnlineTest, ServerNamedDocumentsCannotReachTheLoginGroup) {
  LogInFully();
  ASSERT_EQ(DeviceCookie::DeviceLinkToken(), "device-1");
  for (auto identifier : {"user_data", "apple_login", "../user_data"}) {
    // The checksum is the true one for the text served, so the fetch succeeds under each name and
    // the token is compared after a completed download, not after a refused one.
    AssetUrl doc{Url("docs/en"), identifier, api::Sha256Hex(TEXT_TABLE)};
    bool done = false;
    ServerAPI::API_FetchDataFromURL(doc, false, Success<std::string>([&](const std::string&) { done = true; }), true);
    ASSERT_TRUE(RunUntil([&] { return done; })) << identifier;
  }
  EXPECT_EQ(DeviceCookie::DeviceLinkToken(), "device-1");
  // A second fetch of the same document is answered from its stored copy.
  ClearReceived();
  bool again = false;
  ServerAPI::API_FetchDataFromURL({Url("docs/en"), "user_data", api::Sha256Hex(TEXT_TABLE)}, false,
                                  Success<std::string>([&](const std::string& text) { again = text == TEXT_TABLE; }),
                                  true);
  ASSERT_TRUE(RunUntil([&] { return again; }));
  EXPECT_TRUE(Received().empty());
}

// A timeout leaves the client without an answer. The resends therefore keep their sequence number
// while the attempt number rises from 1 to 4; a server that does answer, with a 500, gets a new
// number for each resend in a later test.
TEST_F(OnlineTest, DroppedConnectionOnRaceSubmitRetriesWithOneSequenceThenAsks) {
  LogInFully();
  PlugPopups();
  // The lambda is called on the spot: it takes the current settings, changes one field and hands
  // back the whole set, so the other settings keep their values.
  manager->Configure([&] {
    auto s = manager->Settings();
    s.timeoutSeconds = 0.2;
    return s;
  }());
  Script("/v1/api/race/submit", {[](const Recorded&, Reply& res) {
           // Sleeping for 400 ms against a timeout of 0.2 seconds makes every attempt time out.
           std::this_thread::sleep_for(400ms);
           res.SetContent("{}", "application/json");
         }});
  int results = 0;
  ServerAPI::API_PostRaceResults(request::RaceResult{}, Success<answer::RaceResult>([&](auto&) { results++; }));
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  auto sends = Received("/v1/api/race/submit");
  // One first send and three automatic retries; after those the player is asked.
  ASSERT_EQ(sends.size(), 4u);
  for (size_t i = 0; i < sends.size(); ++i) {
    EXPECT_EQ(sends[i].Header("X-Attempt"), std::to_string(i + 1));
    EXPECT_EQ(sends[i].Header("X-Sequence"), sends[0].Header("X-Sequence"));
  }
  auto& popup = popups->shown.back();
  EXPECT_EQ(popup.title, "NETWORK_ERROR_TITLE");
  EXPECT_EQ(popup.titleParams, std::vector<std::string>{"555"});
  EXPECT_EQ(popup.firstTag, "GENERAL_RESTART");
  EXPECT_EQ(popup.secondTag, "GENERAL_RETRY");
  EXPECT_EQ(popup.contentParams[2], "NETWORK_ERROR_CRITICAL_FAILURE");
  RunFor(3);
  EXPECT_EQ(Received("/v1/api/race/submit").size(), 4u) << "nothing is sent behind an open popup";

  // The new script answers without delay, so the retry chosen in the popup stays within the
  // shortened timeout.
  Script("/v1/api/race/submit", {[](const Recorded&, Reply& res) {
           res.SetHeader("x-time", "1700000100");
           res.SetContent("{}", "application/json");
         }});
  popup.second();
  ASSERT_TRUE(RunUntil([&] { return results > 0; }));
  sends = Received("/v1/api/race/submit");
  ASSERT_EQ(sends.size(), 5u);
  // A retry by the player goes on with the same request: the attempt count moves to 5 instead of
  // starting again at 1, and the sequence number is kept.
  EXPECT_EQ(sends[4].Header("X-Attempt"), "5");
  EXPECT_EQ(sends[4].Header("X-Sequence"), sends[0].Header("X-Sequence"));
  // The extra time would let an answer to one of the timed-out attempts show up as a second
  // result.
  RunFor(2);
  EXPECT_EQ(results, 1);
  // Failure reports name the answer type, never its text.
  ASSERT_FALSE(sink->errors.empty());
  EXPECT_EQ(sink->errors.front(), "555:RaceResult");
}

TEST_F(OnlineTest, AnUnreadableLoginAnswerReachesNoEventOrLogWithItsToken) {
  std::string logLines;
  // The sink holds a reference to the local logLines, so it has to be taken out before this test
  // returns.
  Log::SetSink([&](LogLevel, std::string_view channel, std::string_view message) {
    logLines += fmt::format("[{}] {}\n", channel, message);
  });
  // A session token, but no sequence number: the answer cannot be read.
  Script("/v1/login", {[](const Recorded&, Reply& res) {
           res.SetHeader("x-time", "1700000000");
           res.SetContent(R"({"sessionToken":"secret-session-77","requiresRefresh":false})", "application/json");
         }});
  login->LogIn(Priority::Critical);
  // The outcome is stored and asserted only after the sink is removed. An ASSERT_TRUE at this
  // point would return at once on failure and leave a sink that refers to a dead string.
  bool ended = RunUntil([&] { return !login->IsLoggingIn() && manager->QueueSize() == 0; });
  Log::SetSink({});
  ASSERT_TRUE(ended);
  EXPECT_FALSE(login->IsLoggedIn());
  ASSERT_FALSE(sink->errors.empty());
  for (auto& e : sink->errors) EXPECT_EQ(e, "550:Login");
  // Finding the code proves that the log was captured at all; without it the two searches below
  // would also pass on an empty log.
  EXPECT_NE(logLines.find("550"), std::string::npos) << logLines;
  EXPECT_EQ(logLines.find("secret-session-77"), std::string::npos) << logLines;
  EXPECT_EQ(logLines.find("device-1"), std::string::npos) << "the device link in the login's query";
}

TEST_F(OnlineTest, ServerErrorsDrawANewSequenceNumberForEachResend) {
  LogInFully();
  // The single scripted answer serves all four sends; a script's last entry goes on answering once
  // the earlier ones are used up.
  Script("/v1/api/race/submit", {[](const Recorded&, Reply& res) { res.status = 500; }});
  ServerAPI::API_PostRaceResults(request::RaceResult{}, {});
  ASSERT_TRUE(RunUntil([&] { return Received("/v1/api/race/submit").size() == 4 && manager->QueueSize() == 0; }));
  std::set<std::string> numbers;
  for (auto& r : Received("/v1/api/race/submit")) numbers.insert(r.Header("X-Sequence"));
  // A set drops duplicates, so four entries for four sends mean that no number was used twice.
  EXPECT_EQ(numbers.size(), 4u);
}

TEST_F(OnlineTest, UnauthorizedMidGameLogsInOnceAndResends) {
  LogInFully();
  ClearReceived();
  int identities = 0;
  // The entries are taken in order: the first send gets a 401, and the resend gets the fixture's
  // normal answer.
  Script("/v1/api/player/get", {[](const Recorded&, Reply& res) { res.status = 401; },
                                [this](const Recorded& r, Reply& res) { Default(r, res); }});
  ServerAPI::API_GetIdentity(Priority::Minor, Success<PlayerIdentity>([&](auto&) { identities++; }), {});
  ASSERT_TRUE(RunUntil([&] { return identities == 1; }));
  auto all = Received();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].path, "/v1/api/player/get");
  EXPECT_EQ(all[1].path, "/v1/login");
  EXPECT_EQ(all[2].path, "/v1/api/player/get");
  // The second login brought a new token, and the resent request carries it, so its headers are
  // built again for the resend and not kept from the first send.
  EXPECT_EQ(all[2].Header("Authorization"), "Bearer session-2");

  // Unauthorized again right after the new login: the popup of a Major call.
  PlugPopups();
  Script("/v1/api/player/get", {[](const Recorded&, Reply& res) { res.status = 401; }});
  ErrorLog errors;
  // The identity is in the cache by now, so a plain API_GetIdentity would be answered without
  // reaching the server. The call is Major because Minor failures show no popup.
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Major, {}, errors.Callback());
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  EXPECT_EQ(popups->shown.back().titleParams, std::vector<std::string>{"401"});
  // One login belongs to the first half of the test and one to this call. A third would mean that
  // a 401 right after a fresh login starts yet another login.
  EXPECT_EQ(Received("/v1/login").size(), 2u);
  popups->shown.back().first();  // cancel
  EXPECT_EQ(errors.calls, (std::vector<std::pair<int, std::string>>{{401, "NETWORK_ERROR_UNAUTHORIZED"}}));
}

TEST_F(OnlineTest, RefusalsArriveAsCodesAndTags) {
  LogInFully();
  PlugPopups();
  struct Case {
    std::function<void(Reply&)> answer;
    int code;
    std::string tag;
  };
  // Each row pairs an answer with the code and tag the caller must get. The last row has a good
  // status but a body that cannot be read as the expected answer, which gives 550.
  std::vector<Case> cases{
      {[](Reply& res) { res.status = 404; }, 404, "NETWORK_ERROR_NOT_FOUND"},
      {[](Reply& res) {
         // Name and value are in mixed case here and in lower case in the next row, and both are
         // recognised, so neither comparison may depend on case. The numeric reason becomes the
         // error code.
         res.SetHeader("X-Status", "Custom_Error");
         res.SetHeader("X-DetailedReason", "660");
         res.SetContent("{}", "application/json");
       },
       660, "NETWORK_ERROR_CUSTOM_DUPLICATE_NAME"},
      {[](Reply& res) {
         res.SetHeader("x-status", "custom_error");
         // A reason that is not a number cannot become a code, so the call ends as 599, and as
         // such it is retried.
         res.SetHeader("x-detailedreason", "abc");
       },
       599, "NETWORK_ERROR_UNKNOWN"},
      {[](Reply& res) {
         res.SetHeader("x-status", "not_allowed");
         res.SetContent("{}", "application/json");
       },
       602, "NETWORK_ERROR_NOT_ALLOWED"},
      {[](Reply& res) { res.SetContent(R"({"playerId":"x"})", "application/json"); }, 550,
       "NETWORK_ERROR_PARSING_FAILED"},
  };
  for (auto& c : cases) {
    // Scripting the path again replaces the row before. The received requests are not cleared
    // between rows, so the count at the end covers all of them.
    Script("/v1/api/player/update", {[&c](const Recorded&, Reply& res) { c.answer(res); }});
    ErrorLog errors;
    ServerAPI::API_UpdateName(Priority::Minor, request::UpdateIdentity::Create("Taken", "", {}, {}, {}, "", ""), {},
                              errors.Callback());
    ASSERT_TRUE(RunUntil([&] { return !errors.calls.empty(); })) << c.code;
    EXPECT_EQ(errors.calls.front(), std::make_pair(c.code, c.tag));
  }
  EXPECT_TRUE(popups->shown.empty()) << "Minor failures show nothing";
  // A 599 is retried three times; a 404 is not.
  EXPECT_EQ(Received("/v1/api/player/update").size(), 1u + 1u + 4u + 1u + 1u);
}

TEST_F(OnlineTest, RequiredUpdateStopsAllSendingBehindANoticeThatStays) {
  LogInFully();
  PlugPopups();
  Script("/v1/api/player/get", {[](const Recorded&, Reply& res) {
           res.SetHeader("x-status", "custom_error");
           res.SetHeader("x-detailedreason", "562");
         }});
  ErrorLog errors;
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Major, {}, errors.Callback());
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  // The pause holds the whole queue, not just the call that was refused: the event call made below
  // is never sent.
  EXPECT_TRUE(manager->Paused());
  auto& notice = popups->shown.back();
  EXPECT_TRUE(notice.notice && notice.keepOpen);
  EXPECT_EQ(notice.title, "NETWORK_ERROR_TITLE_UPDATE");
  notice.first();
  // Pressing the button opens the store but does not lift the pause.
  EXPECT_EQ(host->storeOpened, 1);
  ServerAPI::API_EventGet({}, {});
  RunFor(2);
  EXPECT_EQ(Received("/v1/api/event").size(), 0u);
  // The refused call gets no error either; it stays unanswered while the notice is up.
  EXPECT_TRUE(errors.calls.empty());
}

TEST_F(OnlineTest, UpdateSoonAtLoginLeadsToRetryInsteadOfHanging) {
  PlugPopups();
  // The first login gets the notice, the second a normal answer, so the retry at the end can
  // succeed.
  Script("/v1/login", {[](const Recorded&, Reply& res) {
                         res.SetHeader("x-status", "custom_error");
                         res.SetHeader("x-detailedreason", "563");
                       },
                       [this](const Recorded& r, Reply& res) { Default(r, res); }});
  login->LogIn(Priority::Critical);
  ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }));
  ASSERT_TRUE(popups->shown.back().notice);
  EXPECT_EQ(popups->shown.back().title, "NETWORK_ERROR_TITLE_UPDATE_SOON");
  // The login still counts as running while the notice waits for the player.
  EXPECT_TRUE(login->IsLoggingIn());
  popups->shown.back().first();  // continue
  // The retry question appears inside the button's callback, since no step is run between the
  // press and this check.
  ASSERT_EQ(popups->shown.size(), 2u);
  EXPECT_EQ(popups->shown.back().secondTag, "GENERAL_RETRY");
  popups->shown.back().second();
  ASSERT_TRUE(RunUntil([&] { return login->IsLoggedIn(); }));
  EXPECT_EQ(Received("/v1/login").size(), 2u);
}

// PlugPopups is not called, so there is nobody to ask. The login has to end as failed, otherwise
// IsLoggingIn would stay true for good.
TEST_F(OnlineTest, UpdateSoonWithoutPopupsEndsTheLogin) {
  Script("/v1/login", {[](const Recorded&, Reply& res) {
           res.SetHeader("x-status", "custom_error");
           res.SetHeader("x-detailedreason", "563");
         }});
  login->LogIn(Priority::Critical);
  ASSERT_TRUE(RunUntil([&] { return !login->IsLoggingIn(); }));
  EXPECT_FALSE(login->IsLoggedIn());
}

TEST_F(OnlineTest, CancelledDuringTheRetryDelayIsNotSentAgain) {
  LogInFully();
  Script("/v1/api/event", {[](const Recorded&, Reply& res) { res.status = 500; }});
  ErrorLog errors;
  ServerAPI::API_EventGet({}, errors.Callback());
  // Both conditions matter: the request has gone out once, and it is still in the queue for its
  // resend.
  ASSERT_TRUE(RunUntil([&] { return Received("/v1/api/event").size() == 1 && manager->QueueSize() == 1; }));
  RunFor(0.3);  // inside the one-second wait before the resend
  // Had the request left the queue already, the Reset below would have nothing to cancel and the
  // test would prove nothing.
  ASSERT_EQ(manager->QueueSize(), 1u);
  manager->Reset();
  // Two seconds reach past the one-second wait, so a resend that survived the Reset would show up
  // here.
  RunFor(2);
  EXPECT_EQ(Received("/v1/api/event").size(), 1u);
  ASSERT_EQ(errors.calls.size(), 1u);
  EXPECT_EQ(errors.calls[0].first, 599);
}

TEST_F(OnlineTest, CancelledWhileWaitingForTheLoginIsNotSent) {
  Script("/v1/login", {[this](const Recorded& r, Reply& res) {
           // The delay holds the login open long enough for the cancel below to come before its
           // answer.
           std::this_thread::sleep_for(300ms);
           Default(r, res);
         }});
  // Needs a session: waits for the login it starts, and is cancelled meanwhile.
  int32_t id = ServerAPI::API_GetIdentityIgnoreCache(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return Received("/v1/login").size() == 1; }));
  manager->CancelRequest(id);
  // The login is not undone by the cancel; only the request that was waiting for it goes away.
  ASSERT_TRUE(RunUntil([&] { return login->IsLoggedIn(); }));
  RunFor(2);
  EXPECT_TRUE(Received("/v1/api/player/get").empty());
}

TEST_F(OnlineTest, OnlyMockDataInDevelopmentSkipsTheChecksumTest) {
  // A document whose bytes do not match the expected checksum: refused unless the call runs on mock
  // data, which only a development build honours.
  struct Case {
    bool development, mockData, accepted;
  } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  for (auto c : cases) {
    SCOPED_TRACE(fmt::format("development {} mock {}", c.development, c.mockData));
    manager->Configure([&] {
      auto s = manager->Settings();
      s.development = c.development;
      return s;
    }());
    manager->SetForceOffline(false);
    ApiCall call{.method = "GET",
                 .uri = Url("docs/static"),
                 .answerName = "bytes",
                 .storageChecksum = std::string(64, '0'),
                 .validateChecksum = true,
                 .useMockData = c.mockData};
    // An optional tells an empty document from no answer at all, and compared with a string it is
    // unequal as long as it holds nothing.
    std::optional<std::string> got;
    ErrorLog errors;
    manager->EnqueueBinaryWebRequest(Priority::Minor, ItemSource::Undefined, call, DefaultErrorHandlers(),
                                     Callback<const std::string&>([&](const std::string& b) { got = b; }),
                                     errors.Callback());
    // Waiting for either callback lets a wrong outcome fail in the checks below instead of running
    // out the time.
    ASSERT_TRUE(RunUntil([&] { return got || !errors.calls.empty(); }));
    if (c.accepted) {
      EXPECT_EQ(got, staticText);
    } else {
      ASSERT_FALSE(errors.calls.empty());
      EXPECT_EQ(errors.calls[0].first, error_code::CHECKSUM_MISMATCH);
    }
  }
}

TEST_F(OnlineTest, ForgedSignaturesAreRefusedByTheServerSide) {
  // The fixture's server checks every request like the real one: a wrong key is a 400.
  manager->Configure([&] {
    auto s = manager->Settings();
    s.signingKey = *api::SigningKey::FromHex(std::string(128, 'b'));
    return s;
  }());
  ErrorLog errors;
  // Signing up needs no session, so this request goes out without a login before it and the 400
  // belongs to its own signature.
  ServerAPI::API_Signup(Priority::Minor, {}, errors.Callback());
  ASSERT_TRUE(RunUntil([&] { return !errors.calls.empty(); }));
  EXPECT_EQ(errors.calls[0].first, 400);
}

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

TEST_F(OnlineTest, TheServerClockIsUnknownUntilAnAnswerCarriesItThenRunsWithRealTime) {
  EXPECT_EQ(ConnectionManager::ServerTime(), -1);
  LogInFully();
  EXPECT_EQ(ConnectionManager::ServerTime(), 1700000000);
  // 104 steps of 0.1 seconds make 10.4 seconds, and the clock reports whole seconds: 1700000000 +
  // 10.
  Step(104, 0.1);
  EXPECT_EQ(ConnectionManager::ServerTime(), 1700000010);
}

// Just one of the three calls reaches the server before the Reset; the other two wait behind it.
// All three must fail exactly once.
TEST_F(OnlineTest, ResetFailsEveryQueuedRequestOnceAndDropsLateAnswers) {
  LogInFully();
  Script("/v1/api/event", {[](const Recorded&, Reply& res) {
           // The delay makes sure the answer is still on its way when Reset is called.
           std::this_thread::sleep_for(100ms);
           res.SetContent(R"({"events":[]})", "application/json");
         }});
  ErrorLog errors;
  int successes = 0;
  for (int i = 0; i < 3; ++i)
    ServerAPI::API_EventGet(Success<answer::GetEvents>([&](auto&) { successes++; }), errors.Callback());
  ASSERT_TRUE(RunUntil([&] { return Received("/v1/api/event").size() == 1; }));  // the head is in flight
  manager->Reset();
  // No step is run after Reset, so the error callbacks are called from within it.
  ASSERT_EQ(errors.calls.size(), 3u);
  for (auto& [code, text] : errors.calls) EXPECT_EQ(code, 599);
  // The answer to the first call arrives during this second. It must neither reach the caller nor
  // fill the cache.
  RunFor(1);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(manager->TryGetCache<answer::GetEvents>(), nullptr);
  // Reset also drops the static data the login had loaded, not just the queue.
  EXPECT_FALSE(login->StaticData().Initialized());
}

}  // namespace
}  // namespace dravik::testing
