// The typed cache against the scripted server: answers from the cache, listeners, lifetimes, the
// patches of the table, deferred garage changes and the refill after a login.
#include <gtest/gtest.h>

#include "online/online_fixture.h"
#include "online/refresh_handler.h"
#include "online/server_query.h"

namespace dravik::testing {
namespace {

// Adds to the online fixture a start with the player already cached and an owner for refresh
// handlers. Most tests here then count requests from an empty record.
class CacheTest : public OnlineTest {
 protected:
  // Logs in and caches the player.
  void LogInWithIdentity() {
    LogInFully();
    bool got = false;
    ServerAPI::API_GetIdentity(Priority::Minor, Success<PlayerIdentity>([&](auto&) { got = true; }), {});
    // A failed ASSERT_TRUE leaves only this helper and not the test that called it, so the test
    // would go on without a cached player.
    ASSERT_TRUE(RunUntil([&] { return got; }));
    // Drops the login's own exchanges, so that a later check for no requests means none since the
    // player was cached.
    ClearReceived();
  }
  // Handlers stay registered after the returned reference is dropped: several tests pass Screen()
  // as a temporary and still count later refreshes. It takes Object::Destroy to end them.
  Ref<Object> Screen() { return Object::Create("Screen"); }
};

TEST_F(CacheTest, CachedRecordsAnswerWithoutAnExchangeUnlessTheCallIgnoresTheCache) {
  LogInWithIdentity();
  int answers = 0;
  ServerAPI::API_GetIdentity(Priority::Minor, Success<PlayerIdentity>([&](auto&) { answers++; }), {});
  ASSERT_TRUE(RunUntil([&] { return answers == 1; }));
  EXPECT_TRUE(Received().empty());
  ServerAPI::API_GetIdentityIgnoreCache(Priority::Minor, Success<PlayerIdentity>([&](auto&) { answers++; }), {});
  ASSERT_TRUE(RunUntil([&] { return answers == 2; }));
  EXPECT_EQ(Received("/v1/api/player/get").size(), 1u);

  // ServerQuery hands its own success and failure callbacks to the lambda and is then polled. The
  // identity is cached, so the plain call serves it.
  ServerQuery<PlayerIdentity> query(
      [](auto ok, auto fail) { ServerAPI::API_GetIdentity(Priority::Minor, std::move(ok), std::move(fail)); });
  ASSERT_TRUE(RunUntil([&] { return query.IsDone(); }));
  EXPECT_FALSE(query.IsError());
  EXPECT_EQ(query.Data()->playerName, "Mira");
}

TEST_F(CacheTest, HandlersGetTheCachedRecordAtOnceOrFetchItOnce) {
  LogInFully();
  ClearReceived();
  std::vector<std::string> seen;
  auto screen = Screen();
  // A null record is noted as "none", so a failed fetch would show up in the list instead of being
  // dereferenced.
  auto onIdentity =
      Callback<const PlayerIdentity*>([&](const PlayerIdentity* id) { seen.push_back(id ? id->playerName : "none"); });
  RefreshHandler::Create<PlayerIdentity>(screen, onIdentity, "menu_header_identity");
  RefreshHandler::Create<PlayerIdentity>(screen, onIdentity, "garage_identity");
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
  // Each registration queues a fetch; the second is answered from the record the first brought.
  EXPECT_EQ(Received("/v1/api/player/get").size(), 1u);
  ClearReceived();
  RefreshHandler::Create<PlayerIdentity>(screen, onIdentity);
  EXPECT_EQ(seen.size(), 3u) << "a cached record is delivered during the registration";
  RunFor(0.5);
  EXPECT_TRUE(Received().empty());

  // A destroyed screen hears nothing more.
  Object::Destroy(screen);
  Step();
  // The record is stored and its listeners are told by hand. A handler still alive on the
  // destroyed screen would raise the count to 4.
  manager->SetCache(json::Parse<PlayerIdentity>(playerText).value());
  manager->OnCacheRefreshed(typeid(PlayerIdentity));
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CacheTest, ATwoTypeHandlerWhoseSecondFetchFailsGetsNoneForBoth) {
  LogInFully();
  // The identity fetch is left to succeed, so one record exists and the other does not. The
  // handler must not pass on half a pair.
  Script("/v1/api/team", {[](const Recorded&, Reply& res) { res.status = 404; }});
  int calls = 0;
  bool bothNone = false;
  RefreshHandler::Create<PlayerIdentity, answer::TeamsTrackWrapper>(
      Screen(), Callback<const PlayerIdentity*, const answer::TeamsTrackWrapper*>(
                    [&](const PlayerIdentity* id, const answer::TeamsTrackWrapper* team) {
                      calls++;
                      bothNone = !id && !team;
                    }));
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  // The extra time would bring out a second call, for instance one for each type.
  RunFor(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(bothNone);
}

TEST_F(CacheTest, EventsAndTeamExpireAfterAboutAMinuteOthersStay) {
  LogInWithIdentity();
  int events = 0;
  ServerAPI::API_EventGet(Success<answer::GetEvents>([&](auto&) { events++; }), {});
  ServerAPI::API_GetTeamsTrack(Success<answer::TeamsTrackWrapper>([&](auto&) {}), {});
  // The team call has no counter of its own; the empty queue shows that it is finished too.
  ASSERT_TRUE(RunUntil([&] { return events == 1 && manager->QueueSize() == 0; }));
  EXPECT_NE(manager->TryGetCache<answer::GetEvents>(), nullptr);
  // The records are still there after 50 seconds and gone after 75, which leaves room around the
  // minute.
  RunFor(50, 0.5);
  EXPECT_NE(manager->TryGetCache<answer::GetEvents>(), nullptr);
  RunFor(25, 0.5);
  EXPECT_EQ(manager->TryGetCache<answer::GetEvents>(), nullptr);
  EXPECT_EQ(manager->TryGetCache<answer::TeamsTrackWrapper>(), nullptr);
  // The identity is older than both expired records, yet it stays, so the lifetime depends on the
  // type.
  EXPECT_NE(manager->TryGetCache<PlayerIdentity>(), nullptr);
  ClearReceived();
  // With the record expired, the same call goes to the server again.
  ServerAPI::API_EventGet(Success<answer::GetEvents>([&](auto&) { events++; }), {});
  ASSERT_TRUE(RunUntil([&] { return events == 2; }));
  EXPECT_EQ(Received("/v1/api/event").size(), 1u);
}

TEST_F(CacheTest, RaceResultsPatchThePlayerAndDropTheTeamWhenItMoved) {
  LogInWithIdentity();
  ServerAPI::API_GetTeamsTrack({}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<answer::TeamsTrackWrapper>() != nullptr; }));
  int refreshed = 0;
  RefreshHandler::Create<PlayerIdentity>(Screen(),
                                         Callback<const PlayerIdentity*>([&](const PlayerIdentity*) { refreshed++; }));
  // The registration delivered the cached player once; anything above 1 later comes from the race
  // result.
  ASSERT_EQ(refreshed, 1);

  Script("/v1/api/race/submit", {[](const Recorded&, Reply& res) {
           // The customisation's value is itself JSON inside a string and has to be parsed a
           // second time to get the car, the item and its type.
           res.SetContent(
               R"({"rewards":{"rewards":[{"id":"SOFT_CURRENCY","value":"250"},{"id":"BLUEPRINT","value":"2"},)"
               R"({"id":"CUSTOMIZATION","value":"{\"carId\":\"DRAVIK_BASIC\",\"customizationId\":\"flames\",)"
               R"(\"customizationType\":\"DECAL\"}"}]},)"
               R"("teamProgress":{"round":2},"licenseStateEndpointless":{"currentLevel":"L2","claimed":false}})",
               "application/json");
         }});
  bool done = false;
  int64_t cashAtCallback = 0;
  ServerAPI::API_PostRaceResults(
      request::RaceResult{}, Success<answer::RaceResult>([&](const answer::RaceResult&) {
        done = true;
        // The balance is read inside the callback, since a read after RunUntil could not tell
        // whether the patch came before or after the caller was told. The cached 1500 plus the 250
        // won make 1750.
        cashAtCallback = manager->TryGetCache<PlayerIdentity>()->GetResourceCount(ResourceType::SoftCurrency);
      }));
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_EQ(cashAtCallback, 1750) << "listeners and patches run before the caller";
  EXPECT_EQ(manager->TryGetCache<PlayerIdentity>()->licenseState.currentLevel, "L2");
  // The answer's team progress makes the cached team out of date. It is dropped and not patched,
  // so the next team call has to fetch it.
  EXPECT_EQ(manager->TryGetCache<answer::TeamsTrackWrapper>(), nullptr);
  EXPECT_GE(refreshed, 2);
  // What the race paid is reported under the call's item source, one line per kind, the customisation
  // as won.
  EXPECT_EQ(sink->inventory, (std::vector<std::string>{"SOFT_CURRENCY:250:RaceResults", "BLUEPRINT:2:RaceResults",
                                                       "CUSTOMIZATION:1:RaceResults"}));
  EXPECT_EQ(sink->gained, std::vector<std::string>{"DRAVIK_BASIC:flames:DECAL"});

  // An answer that carries the holdings replaces them; the difference is what is reported.
  sink->inventory.clear();
  Script("/v1/api/race/submit", {[](const Recorded&, Reply& res) {
           res.SetContent(
               R"({"rewards":{"rewards":[]},"inventory":{"resources":[{"id":"SOFT_CURRENCY","value":"1700"},)"
               R"({"id":"HARD_CURRENCY","value":"5"},{"id":"REPUTATION","value":"75"}],)"
               R"("blueprints":[{"id":"DRAVIK_BASIC","value":7}]}})",
               "application/json");
         }});
  done = false;
  ServerAPI::API_PostRaceResults(request::RaceResult{},
                                 Success<answer::RaceResult>([&](const answer::RaceResult&) { done = true; }));
  ASSERT_TRUE(RunUntil([&] { return done; }));
  // The soft currency went from 1750 to 1700, hence -50. The hard currency rises by 5, and the 7
  // blueprints are reported as a gain of 1. The reputation in the answer brings no line.
  EXPECT_EQ(sink->inventory, (std::vector<std::string>{"SOFT_CURRENCY:-50:RaceResults", "HARD_CURRENCY:5:RaceResults",
                                                       "BLUEPRINT:1:RaceResults"}));
}

TEST_F(CacheTest, GarageChangesPatchAtOnceAndLeaveInOneArray) {
  LogInWithIdentity();
  int refreshed = 0;
  RefreshHandler::Create<PlayerIdentity>(Screen(),
                                         Callback<const PlayerIdentity*>([&](const PlayerIdentity*) { refreshed++; }));
  using namespace request;
  manager->DeferWebRequest(CarModifications::Upgrade({.carId = "DRAVIK_BASIC", .stat = StatId::Nitro, .toLevel = 3},
                                                     ResourceType::SoftCurrency, 500, std::nullopt),
                           ItemSource::StatUpgrade);
  for (auto paint : {"red", "blue"})
    manager->DeferWebRequest(CarModifications::Customize(
        {.carId = "DRAVIK_BASIC", .customizationId = paint, .typeId = CustomizationType::Paint}));
  // One delivery at registration and one for each of the three deferred changes, all without a
  // step in between.
  EXPECT_EQ(refreshed, 4);
  auto* identity = manager->TryGetCache<PlayerIdentity>();
  // 1500 less the 500 paid for the upgrade. The customisations take nothing from it.
  EXPECT_EQ(identity->GetResourceCount(ResourceType::SoftCurrency), 1000);
  EXPECT_EQ(identity->FindCarState("DRAVIK_BASIC")->GetStatLevel(StatId::Nitro), 3);
  EXPECT_EQ(identity->FindCarState("DRAVIK_BASIC")->CurrentCustomizationsMapped().at(CustomizationType::Paint), "blue");
  RunFor(0.5);
  // The changes live in the cache alone until they are flushed; time passing does not send them.
  EXPECT_TRUE(Received().empty());

  ServerAPI::API_FlushCarModifications({});
  ServerAPI::API_FlushCarModifications({});  // nothing pending: nothing sent
  // An empty queue alone could be seen before the flush has sent anything, so a received request
  // is required as well.
  ASSERT_TRUE(RunUntil([&] { return manager->QueueSize() == 0 && !Received().empty(); }));
  auto sent = Received("/v1/api/car/upgrade");
  ASSERT_EQ(sent.size(), 1u);
  auto body = Json::Parse(sent[0].body);
  ASSERT_TRUE(body && body->Items());
  // Three changes leave as two entries: the second paint for the same car replaces the first, so
  // "red" is neither sent nor reported.
  ASSERT_EQ(body->Items()->size(), 2u);
  EXPECT_TRUE((*body->Items())[0].Find("upgrade"));
  EXPECT_EQ(*(*body->Items())[1].Find("customization")->Find("customizationId")->GetString(), "blue");
  EXPECT_EQ(sink->customizations, std::vector<std::string>{"blue"});
  EXPECT_EQ(sink->inventory, std::vector<std::string>{"SOFT_CURRENCY:-500:StatUpgrade"});
}

TEST_F(CacheTest, ALoginMidSessionRefillsWhatOpenScreensWatch) {
  LogInWithIdentity();
  int64_t cash = 0;
  RefreshHandler::Create<PlayerIdentity>(Screen(), Callback<const PlayerIdentity*>([&](const PlayerIdentity* id) {
                                           // Null is skipped, so cash keeps its last value if the
                                           // handler is told there is no record.
                                           if (id) cash = id->GetResourceCount(ResourceType::SoftCurrency);
                                         }));
  ASSERT_EQ(cash, 1500);
  // Another screen's call finds the session expired; the login it brings empties the cache.
  Script("/v1/api/event", {[](const Recorded&, Reply& res) { res.status = 401; },
                           [this](const Recorded& r, Reply& res) { Default(r, res); }});
  Script("/v1/api/player/get", {[this](const Recorded&, Reply& res) {
           auto text = playerText;
           // The text is a copy, so the fixture's player stays unchanged. The 1500 must occur in
           // it, because replace throws when find comes back with npos.
           text.replace(text.find("1500"), 4, "2500");
           res.SetHeader("x-time", "1700000000");
           res.SetContent(text, "application/json");
         }});
  ServerAPI::API_EventGet({}, {});
  // The amount 2500 exists only in the newly scripted answer, so reaching it proves a fetch after
  // the login that nobody asked for directly.
  ASSERT_TRUE(RunUntil([&] { return cash == 2500 && manager->QueueSize() == 0; }));
  // The login emptied the cache; the watched identity is back, and later patches reach the screen.
  ASSERT_NE(manager->TryGetCache<PlayerIdentity>(), nullptr);
  manager->DeferWebRequest(request::CarModifications::Upgrade(
      {.carId = "DRAVIK_BASIC", .stat = StatId::Engine, .toLevel = 2}, ResourceType::SoftCurrency, 100, std::nullopt));
  // 2500 less 100, seen at once: the handler survived the refill and is called from within
  // DeferWebRequest.
  EXPECT_EQ(cash, 2400);
}

}  // namespace
}  // namespace dravik::testing
