/*
 * Tests the badges that tell the player about something new or claimable, first as plain rules and
 * then through the running manager. The rule tests call the attention functions on a MarkerStorage
 * built by hand, usually twice in a row, since a check that runs again must not pile up markers.
 * The fixture tests send identities and events through a ConnectionManager cache, let the manager
 * update its record, and look at what the marker items show. The record lives in SecureStorage, so
 * destroying the manager and making another stands for a new run of the game.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/world.h"
#include "frontend/popups/dynamic_popup.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "frontend/widgets/markers/attention_sources.h"
#include "frontend_fixture.h"
#include "online/connection_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::testing {
namespace {

using enum AttentionCategory;

// Player flags are kept as the enum's text, so FeatureFlag::Shop becomes "SHOP", which is also the
// id a feature marker carries.
std::string Flag(FeatureFlag f) { return std::string(json::EnumToString(f)); }

class AttentionMarkersTest : public FrontendTest {
 protected:
  // The process id keeps test processes that run side by side out of each other's storage. The
  // folder is emptied before SecureStorage opens it, because a record left by an earlier process
  // with the same id would make the first manager start with markers.
  AttentionMarkersTest() {
    folder = std::filesystem::temp_directory_path() / ("dravik_markers_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    SecureStorage::Initialize(folder);
    connection = Object::Create("Connection")->Add<ConnectionManager>();
    connection->SetForceOffline(false);
  }
  // Storage is shut down first, so that it is no longer in use when its folder is deleted.
  ~AttentionMarkersTest() override {
    SecureStorage::Shutdown();
    std::filesystem::remove_all(folder);
  }
  // The object is created inactive so that startGate is in place before the manager first wakes;
  // it is then activated and given a frame to start. Calling this again after destroying the
  // previous manager plays the next run on the same storage and connection.
  Ref<AttentionMarkerManager> Manager() {
    auto manager = Object::CreateInactive("Markers")->Add<AttentionMarkerManager>();
    manager->startGate = [] { return true; };
    manager->Owner().SetActive(true);
    Step();
    return manager;
  }
  // Plays a server answer: the identity goes into the cache first and the refresh is announced
  // second, because the announcement carries just the type and listeners have to find the new
  // value in the cache. The first identity a manager without a record receives becomes the
  // baseline of what counts as seen.
  void SendIdentity(std::vector<std::string> flags) {
    PlayerIdentity identity;
    identity.ftueState = EnumText(FtueState::X_Complete);
    identity.flags = std::move(flags);
    connection->SetCache(identity);
    connection->OnCacheRefreshed(typeid(PlayerIdentity));
    Step();
  }
  // Makes a badge for the given keys and steps once, so that it is registered by the time the test
  // looks at it.
  Ref<AttentionMarkerItem> Item(std::vector<AttentionDetails> keys) {
    auto item = AttentionMarkerItem::Create(ui::Node(root), std::move(keys));
    Step();
    return item;
  }

  std::filesystem::path folder;
  Ref<ConnectionManager> connection;
};

TEST(AttentionMarkerRules, BadgesPickTheHighestPriorityAndTheFirstStoredAmongEquals) {
  MarkerStorage storage;
  // Among the rank-ups car_c alone has a raised priority, and it is stored after car_a and car_b,
  // so a pick by order and a pick by priority give different answers.
  storage.markers = {{RankUp, "car_a", "", 0},
                     {RankUp, "car_b", "", 0},
                     {TeamMissionClaim, "7", "", attention::PRIORITY_CLAIMABLE},
                     {RankUp, "car_c", "", attention::PRIORITY_CAR_UNLOCK},
                     {Customization, std::vector<std::string>{"PAINT", "red"}, "", 0}};
  struct Case {
    std::vector<AttentionDetails> keys;
    const char* shown;  // first id of the picked marker, or null
  };
  // The customization marker holds the ids PAINT and red: the key "red" finds it through the
  // second id, while the test reads back the first. In the case with two keys, mission 7 wins over
  // car_a because PRIORITY_CLAIMABLE is above 0, although car_a is stored earlier.
  const Case cases[] = {
      {{{RankUp, {}}}, "car_c"},                           // priority beats order
      {{{RankUp, "car_b"}}, "car_b"},                      // a key with an id sees only its own
      {{{RankUp, "car_a"}, {TeamMissionClaim, {}}}, "7"},  // several keys: any may match
      {{{Mentor, {}}}, nullptr},
      {{{Customization, "red"}}, "PAINT"},
  };
  for (auto& c : cases) {
    auto* picked = attention::PickMarker(storage, c.keys);
    if (!c.shown) {
      EXPECT_EQ(picked, nullptr);
      continue;
    }
    ASSERT_NE(picked, nullptr) << c.shown;
    EXPECT_EQ(picked->ids.front(), c.shown);
  }
  storage.markers.push_back({RankUp, "car_d", "", attention::PRIORITY_CAR_UNLOCK});
  EXPECT_EQ(attention::PickMarker(storage, {{RankUp, {}}})->ids.front(), "car_c");  // equal: the first stays

  // Clearing with ids takes only markers holding all of them; [id] alone clears a [type, id] marker.
  EXPECT_FALSE(attention::RemoveExistingMarkers(storage, Customization, {"PAINT", "blue"}));
  EXPECT_TRUE(attention::RemoveExistingMarkers(storage, Customization, {"red"}));
  // An empty id list clears the whole category, here four rank-up markers, and leaves the team
  // mission alone. The result tells whether anything was removed.
  EXPECT_TRUE(attention::RemoveExistingMarkers(storage, RankUp, {}));
  ASSERT_EQ(storage.markers.size(), 1u);
  EXPECT_EQ(storage.markers[0].Category(), TeamMissionClaim);
}

TEST(AttentionMarkerRules, SourcesMarkOnlyWhatIsNew) {
  PlayerIdentity identity;
  identity.flags = {Flag(FeatureFlag::Garage), Flag(FeatureFlag::Profile)};
  // Each state is a mentor id, a level and a token count. The counts are taken into the storage as
  // a baseline, so later checks compare against mira's 3 and old's 9.
  identity.mentorStates = {{"mira", 1, 3}, {"old", 2, 9}, {"zed", 0, 0}};
  auto storage = attention::GenerateFromNewIdentity(identity);
  StaticDataBlob data;
  DataCarConfig locked, owned, empty;
  // Entry 0 is the count that unlocks the car and entry 1 the count that takes it from rank 1 to
  // the next. A locked car with 10 tokens is therefore ready, while an owned one at rank 1 needs
  // 20.
  locked.id = "locked", locked.blueprintTokensAtRank = {10, 20};
  owned.id = "owned", owned.blueprintTokensAtRank = {10, 20};
  owned.rankings = {{"r1", 0, {}}, {"r2", 0, {}}};
  empty.id = "empty";
  data.configData = {locked, owned, empty};
  DataMentor mira, old;
  // With two levels, a mentor at level 1 looks at entry 1 for the tokens it needs, here 5, and one
  // at level 2 has no next level.
  mira.mentorId = "mira", mira.mentorLevels.resize(2), mira.mentorLevels[1].tokenLimit = 5;
  old.mentorId = "old", old.mentorLevels.resize(2);
  data.mentorData = {mira, old};

  // Flags the player already had count as seen; a new one gets the feature badge, once.
  identity.flags.push_back(Flag(FeatureFlag::Shop));
  // Garage now stands in the list twice; a repeated flag that was already seen must not turn into
  // news.
  identity.flags.push_back(Flag(FeatureFlag::Garage));
  attention::CheckFlags(storage, identity);
  attention::CheckFlags(storage, identity);
  ASSERT_EQ(storage.markers.size(), 1u);
  EXPECT_EQ(storage.markers[0].Category(), Feature);
  EXPECT_EQ(storage.markers[0].ids, std::vector<std::string>{"SHOP"});
  EXPECT_EQ(storage.markers[0].priority, attention::PRIORITY_FEATURE);
  storage.markers.clear();

  // Unlockable cars rank above rank-ups; an empty rank table unlocks on any entry; runs do not pile up.
  DataCarState state;
  state.id = "owned", state.rank = 1, state.claimedRewards = {"r1"};
  identity.unlockedCars = {state};
  identity.blueprints = {{"locked", 10}, {"owned", 19}, {"empty", 0}};
  attention::CheckRankUps(storage, identity, &data);
  // One token takes the owned car from 19, just short, to its limit of 20. It is new in the second
  // run and yet expected between the other two, so the rank-up markers follow the order of the
  // blueprints and not the order in which they were found.
  identity.blueprints[1].value = 20;
  attention::CheckRankUps(storage, identity, &data);
  std::vector<std::pair<std::string, int>> rankUps;
  rankUps.reserve(storage.markers.size());
  for (auto& m : storage.markers) rankUps.emplace_back(m.ids.front(), m.priority);
  EXPECT_EQ(rankUps, (std::vector<std::pair<std::string, int>>{{"locked", 500}, {"owned", 0}, {"empty", 500}}));

  // Of the three cars only "owned" has rankings. Its r1 is already claimed, which leaves r2 as the
  // one thing to claim.
  attention::CheckRankingClaims(storage, identity, &data);
  EXPECT_EQ(std::count_if(storage.markers.begin(), storage.markers.end(),
                          [](const AttentionData& m) { return m.Category() == CarRanking; }),
            1);

  // A mentor reaching the tokens for its next level is marked; one at its last level keeps its count.
  identity.mentorStates = {{"mira", 1, 5}, {"old", 2, 11}};
  // Mira goes from 3 to 5 tokens and so reaches her limit of 5, which adds a marker at the end of
  // the list. The other mentor has 11 tokens now, but its stored count stays at 9.
  attention::CheckMentors(storage, identity, &data);
  EXPECT_TRUE(attention::IsMarkerMatch(storage.markers.back(), Mentor, {"mira"}));
  EXPECT_EQ(storage.mentorTokens["old"], 9);
  EXPECT_EQ(storage.mentorTokens["mira"], 5);

  // Without the Garage flag no car markers survive.
  identity.flags = {};
  attention::CheckRankUps(storage, identity, &data);
  for (auto& m : storage.markers) EXPECT_NE(m.Category(), RankUp);
}

TEST(AttentionMarkerRules, ShopItemsAreNewOnceAndGoWithTheShop) {
  MarkerStorage storage;
  answer::ShopData shop;
  shop.shopContent.blocks.resize(1);
  auto& items = shop.shopContent.blocks[0].items;
  items.resize(3);
  items[0].id = "coins", items[1].id = "daily", items[2].id = "crate";
  // The free daily box is never marked as a new item, which is why three items give two markers.
  items[1].type = std::string(json::EnumToString(PurchaseItemType::FreeDailySponsorBox));
  attention::CheckShopItems(storage, shop, true);
  ASSERT_EQ(storage.markers.size(), 2u);
  items.erase(items.begin() + 2);
  attention::CheckShopItems(storage, shop, true);
  ASSERT_EQ(storage.markers.size(), 1u);  // the gone crate lost its marker, the seen coins keep theirs
  EXPECT_EQ(storage.markers[0].ids.front(), "coins");
  // The last argument says whether the shop is open to the player; without it the remaining shop
  // markers go, although the items are still listed.
  attention::CheckShopItems(storage, shop, false);
  EXPECT_TRUE(storage.markers.empty());
}

TEST(AttentionMarkerRules, NewClothingAndPaintsAreMarkedOnceTheirFlagIsThere) {
  StaticDataBlob data;
  DataClothingItem plain, helmet;
  plain.id = "shirt_plain", plain.attachSlot = "SHIRT", plain.isDefault = true;
  helmet.id = "helmet_red", helmet.attachSlot = "HELMET";
  data.clothing.clothes = {plain, helmet};
  // A paint without a car id is marked as Customization; the decal belongs to the buggy and is
  // marked as Customization_Unique.
  DataCarCustomizationItem shared, unique;
  shared.type = "PAINT", unique.type = "DECAL", unique.carId = "buggy";
  data.carCustomizations.items = {{"paint_red", shared}, {"decal_flame", unique}};
  std::vector<std::string> defaults{"shirt_plain"};

  PlayerIdentity identity;
  identity.unlockedClothing = {"shirt_plain"};
  auto storage = attention::GenerateFromNewIdentity(identity);
  // The helmet is the one piece of clothing that can be news: the shirt was in the baseline and is
  // a default, and the last id has no catalogue entry to take a slot from.
  identity.unlockedClothing = {"shirt_plain", "helmet_red", "not_in_catalogue"};
  DataCarState car;
  car.id = "buggy";
  car.availableCustomizations = {{CustomizationType::Paint, "paint_red"}, {CustomizationType::Decal, "decal_flame"}};
  identity.unlockedCars = {car};

  // Without their flags nothing is marked and nothing counts as seen, so the news waits for the flag.
  EXPECT_FALSE(attention::CheckClothing(storage, identity, &data, defaults));
  attention::CheckCarCustomizations(storage, identity, &data);
  EXPECT_TRUE(storage.markers.empty());
  EXPECT_EQ(storage.unlockedClothingIds, std::vector<std::string>{"shirt_plain"});

  identity.flags = {Flag(FeatureFlag::Profile), Flag(FeatureFlag::Garage)};
  EXPECT_TRUE(attention::CheckClothing(storage, identity, &data, defaults));
  attention::CheckCarCustomizations(storage, identity, &data);
  EXPECT_FALSE(attention::CheckClothing(storage, identity, &data, defaults)) << "seen once, marked once";
  attention::CheckCarCustomizations(storage, identity, &data);
  ASSERT_EQ(storage.markers.size(), 3u);
  EXPECT_EQ(storage.markers[0].Category(), Clothing);
  // The slot comes first and the item id second. A tab's badge can match by slot alone, and
  // choosing the item can clear the marker by item id alone.
  EXPECT_EQ(storage.markers[0].ids, (std::vector<std::string>{"HELMET", "helmet_red"}));
  EXPECT_EQ(storage.markers[1].Category(), Customization);
  EXPECT_EQ(storage.markers[1].ids, (std::vector<std::string>{"PAINT", "paint_red"}));
  EXPECT_EQ(storage.markers[2].Category(), Customization_Unique);

  // The helmet tab's badge lights, the jacket tab's does not; selecting the item clears it.
  EXPECT_NE(attention::PickMarker(storage, {{Clothing, "HELMET"}}), nullptr);
  EXPECT_EQ(attention::PickMarker(storage, {{Clothing, "JACKET"}}), nullptr);
  attention::RemoveExistingMarkers(storage, Clothing, {"helmet_red"});
  EXPECT_EQ(attention::PickMarker(storage, {{Clothing, "HELMET"}}), nullptr);
}

TEST(AttentionMarkerRules, LicenceAndTeamClaimsFollowTheirRecords) {
  StaticDataBlob data;
  DataLicenseLevel level;
  level.id = "L1", level.rewards = {ResourceValue::Create(ResourceType::SoftCurrency, "100")};
  level.missions.resize(2);
  level.missions[0].missionId = "m_done", level.missions[0].targetValue = 3;
  level.missions[1].missionId = "m_short", level.missions[1].targetValue = 5;
  data.license.levels = {level};
  PlayerIdentity identity;
  identity.flags = {Flag(FeatureFlag::Profile)};
  identity.licenseState.currentLevel = "L1";
  // Each entry holds the progress and whether it was claimed. m_done has its 3 of 3, m_short has 4
  // of 5, and m_gone is not a mission of level L1, so its 9 counts for nothing.
  identity.licenseState.missionProgress = {{"m_done", {3, false}}, {"m_short", {4, false}}, {"m_gone", {9, false}}};
  MarkerStorage storage;
  // Lists the first id of each licence marker in stored order, so that a duplicate from a repeated
  // check would show up.
  auto licence = [&] {
    std::vector<std::string> ids;
    for (auto& m : storage.markers)
      if (m.Category() == License) ids.push_back(m.ids.front());
    return ids;
  };
  attention::CheckLicense(storage, identity, &data);
  attention::CheckLicense(storage, identity, &data);
  EXPECT_EQ(licence(), std::vector<std::string>{"m_done"});
  // Every mission claimed: the level's own reward is next.
  identity.licenseState.missionProgress = {{"m_done", {3, true}}, {"m_short", {5, true}}};
  attention::CheckLicense(storage, identity, &data);
  EXPECT_EQ(licence(), std::vector<std::string>{"L1"});
  // With the missions and the level's reward all claimed, nothing is left to mark.
  identity.licenseState.claimed = true;
  attention::CheckLicense(storage, identity, &data);
  EXPECT_TRUE(licence().empty());

  // Of the team's current board only the first claimable mission is marked, above the ordinary dots.
  DataTeamsTier tier;
  tier.tier = 2;
  tier.boards.resize(1);
  tier.boards[0].boardId = 4;
  for (int id : {11, 12, 13}) tier.boards[0].missions.push_back({.missionId = id, .target = 10, .rewardId = "r" + std::to_string(id)});
  data.teamsData.tiers = {tier};
  answer::TeamsTrackWrapper track;
  track.teamsTrack.emplace();
  // The tier and board ids choose whose missions are looked at; they have to agree with the tier 2
  // and board 4 set up above.
  track.teamsTrack->teamProgress.boardProgress.tierId = 2;
  track.teamsTrack->teamProgress.boardProgress.boardId = 4;
  for (int id : {11, 12, 13}) {
    DataTeamsMissionProgress progress;
    // Mission 11 stands at 3 of 10, while 12 and 13 are both complete. The single marker must
    // therefore name 12, the first complete one in board order.
    progress.missionId = id, progress.currentProgress = id == 11 ? 3 : 10;
    track.teamsTrack->teamProgress.missionProgresses.push_back(progress);
  }
  attention::CheckTeamMissions(storage, track, &data);
  attention::CheckTeamMissions(storage, track, &data);
  ASSERT_EQ(storage.markers.size(), 1u);
  EXPECT_EQ(storage.markers[0].ids, std::vector<std::string>{"12"});
  EXPECT_EQ(storage.markers[0].priority, attention::PRIORITY_CLAIMABLE);
  track.teamsTrack.reset();  // left the team
  attention::CheckTeamMissions(storage, track, &data);
  EXPECT_TRUE(storage.markers.empty());
}

// Two events: "RUSH" with two phases, a promo and a prize track the player can claim from, and "OLD",
// whose only phase has ended.
answer::GetEvents SampleEvents() {
  // Times are plain numbers on the scale of the "now" the tests pass in. At 150 RUSH is in its
  // first phase, at 250 in its second. OLD as a whole runs until 400, but its only phase ended at
  // 50, so the event's own end time alone would make it look current.
  answer::GetEvents events;
  DataEvent rush;
  rush.id = "RUSH", rush.startTime = 100, rush.endTime = 300;
  rush.phases = {{"p1", 100, 200}, {"p2", 200, 300}};
  rush.uiDefinition.promoPopup = DataDynamicPopup{.imageUrl = "", .texts = {{.localizationTag = "PROMO", .fontSizeMax = 60, .width = 800, .height = 200}}, .autoDisplay = true};
  rush.rewards.emplace();
  rush.rewards->type = std::string(json::EnumToString(EventRewardType::Track));
  DataEventRewardItem prize;
  prize.id = "prize", prize.reward = ResourceValue::Create(ResourceType::SoftCurrency, "10");
  // Five event points are needed, exactly what the player in the rule test below holds, so
  // reaching the requirement is enough to claim.
  prize.requirement = ResourceValue::Create(ResourceType::EventPoint, "5");
  rush.rewards->items = {prize};
  DataEvent old;
  old.id = "OLD", old.startTime = 0, old.endTime = 400;
  old.phases = {{"o1", 0, 50}};
  events.events = {rush, old};
  return events;
}

// UpdateEventMarkers both edits the storage and returns the promos to open now; the caller has to
// show them, since the storage already counts them as viewed.
TEST(AttentionMarkerRules, EventsAreNewPerPhaseTheirPromoShowsOnceAndPrizesAreClaims) {
  auto events = SampleEvents();
  PlayerIdentity identity;
  identity.eventStates.resize(2);
  identity.eventStates[0].id = "RUSH";
  identity.eventStates[0].resources = {ResourceValue::Create(ResourceType::EventPoint, "5")};
  identity.eventStates[1].id = "OLD";
  MarkerStorage storage;
  auto marked = [&](AttentionCategory category) {
    std::vector<std::string> ids;
    for (auto& m : storage.markers)
      if (m.Category() == category) ids.push_back(m.ids.front());
    return ids;
  };

  auto promos = attention::UpdateEventMarkers(storage, events, identity, 150);
  ASSERT_EQ(promos.size(), 1u);
  EXPECT_EQ(promos[0].texts.at(0).localizationTag, "PROMO");
  EXPECT_EQ(marked(NewEvent), std::vector<std::string>{"RUSH"}) << "an event at its end is not news";
  EXPECT_EQ(marked(EventClaim), std::vector<std::string>{"RUSH"});
  // The record joins the event id with the index of its phase, so the same event can become news
  // again when its next phase starts.
  EXPECT_EQ(storage.viewedEvents, std::vector<std::string>{"RUSH - 0"});

  // Without the server's time the record stands: nothing turns new and the promo does not come back.
  auto before = storage;
  EXPECT_TRUE(attention::UpdateEventMarkers(storage, events, identity, std::nullopt).empty());
  EXPECT_EQ(storage.viewedEvents, before.viewedEvents);
  EXPECT_EQ(storage.viewedEventPromos, std::vector<std::string>{"RUSH"});
  EXPECT_EQ(marked(NewEvent), std::vector<std::string>{"RUSH"});
  EXPECT_EQ(marked(EventClaim), std::vector<std::string>{"RUSH"});

  EXPECT_TRUE(attention::UpdateEventMarkers(storage, events, identity, 160).empty()) << "the promo shows once";
  EXPECT_EQ(marked(NewEvent).size(), 1u);
  EXPECT_EQ(marked(EventClaim).size(), 1u);

  // The player looked at the event; its next phase makes it news again.
  attention::RemoveExistingMarkers(storage, NewEvent, {"RUSH"});
  // Still the first phase, which is on record as viewed; the marker the player cleared must not
  // return until the time passes 200.
  attention::UpdateEventMarkers(storage, events, identity, 190);
  EXPECT_TRUE(marked(NewEvent).empty());
  attention::UpdateEventMarkers(storage, events, identity, 250);
  EXPECT_EQ(marked(NewEvent), std::vector<std::string>{"RUSH"});

  // Claimed, and then gone from the list: its markers go with it.
  identity.eventStates[0].claimed = {{"prize", 1}};
  attention::UpdateEventMarkers(storage, events, identity, 250);
  EXPECT_TRUE(marked(EventClaim).empty());
  events.events.erase(events.events.begin());
  attention::UpdateEventMarkers(storage, events, identity, 250);
  EXPECT_TRUE(marked(NewEvent).empty());
}

TEST_F(AttentionMarkersTest, TheManagerKeepsMarkersAcrossRunsAndShowsThemOnItsItems) {
  auto manager = Manager();
  // Two keys on one item: the Feature marker shows as the feature badge, and a marker of another
  // category would show as the generic dot.
  auto feature = Item({{Feature, "SHOP"}, {ShopItem, {}}});
  auto garage = Item({{RankUp, {}}});
  EXPECT_FALSE(feature->ShowsFeature() || feature->ShowsGeneric());

  // Before any record exists, additions are ignored.
  manager->AddAttentionTarget({RankUp, "car", "", 0});
  // The record starts with the first identity. An addition before that has no baseline to join and
  // must not create one.
  EXPECT_FALSE(manager->Storage().has_value());

  SendIdentity({Flag(FeatureFlag::Profile)});  // the first identity: everything counts as seen
  ASSERT_TRUE(manager->Storage().has_value());
  EXPECT_FALSE(feature->ShowsFeature());
  SendIdentity({Flag(FeatureFlag::Profile), Flag(FeatureFlag::Shop)});
  EXPECT_TRUE(feature->ShowsFeature());
  EXPECT_FALSE(feature->ShowsGeneric());
  // No Step follows: the manager tells its registered items at once.
  manager->AddAttentionTarget({RankUp, "car", "", 0});
  EXPECT_TRUE(garage->ShowsGeneric());

  // A new run reads the record back; the stored form names its fields and version.
  auto text = SecureStorage::ReadValue(SecureStorage::GROUP_USER_DATA, AttentionMarkerManager::STORAGE_KEY);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"version\":1"), std::string::npos) << *text;
  EXPECT_NE(text->find("\"allFlags\":[\"PROFILE\",\"SHOP\"]"), std::string::npos) << *text;
  // The step lets the destruction take effect before the next manager starts, so that two of them
  // never run together.
  Object::Destroy(manager->OwnerRef());
  Step();
  auto again = Manager();
  ASSERT_TRUE(again->Storage().has_value());
  EXPECT_EQ(again->Storage()->markers.size(), 2u);
  // The items outlived the manager they had registered with. Switching them off and on makes them
  // register with the new one and read its markers.
  for (auto& item : {feature, garage}) item->Owner().SetActive(false), item->Owner().SetActive(true);
  EXPECT_TRUE(garage->ShowsGeneric());
  EXPECT_TRUE(feature->ShowsFeature());

  AttentionMarkerManager::ClearAttentionTarget(Feature, {"SHOP"});
  EXPECT_FALSE(feature->ShowsFeature());
  garage->Owner().SetActive(false);
  AttentionMarkerManager::ClearAttentionTarget(RankUp);
  EXPECT_TRUE(garage->ShowsGeneric());  // a disabled item is no longer told
  garage->Owner().SetActive(true);
  // An item reads the markers afresh when it is enabled, so it catches up on what it missed while
  // it was off.
  EXPECT_FALSE(garage->ShowsGeneric());

  // A broken or version-0 record is treated as absent.
  for (const char* stored : {"{broken", "{\"version\":0,\"markers\":[{\"category\":2,\"ids\":[\"x\"]}]}"}) {
    // The old manager goes before the text is written, because the record is read when a manager
    // starts and a running one would not pick it up.
    Object::Destroy(again->OwnerRef());
    Step();
    SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, AttentionMarkerManager::STORAGE_KEY,
                              std::string_view(stored));
    again = Manager();
    EXPECT_FALSE(again->Storage().has_value()) << stored;
  }
  AttentionMarkerManager::ClearData();
  EXPECT_FALSE(SecureStorage::ReadValue(SecureStorage::GROUP_USER_DATA, AttentionMarkerManager::STORAGE_KEY));
}

TEST_F(AttentionMarkersTest, DynamicItemsWaitForTheirKeys) {
  auto manager = Manager();
  SendIdentity({});
  manager->AddAttentionTarget({Mentor, "mira", "", 0});
  // The last argument makes the item dynamic: without keys it stays unregistered instead of
  // looking for markers with an empty list.
  auto item = AttentionMarkerItem::Create(ui::Node(root), {}, true);
  Step();
  EXPECT_FALSE(item->Registered());
  item->SetDetails({{Mentor, "mira"}});
  EXPECT_TRUE(item->Registered());
  EXPECT_TRUE(item->ShowsGeneric());
  // New keys replace the old ones and the badge is judged again at once, so the dot for mira must
  // go out.
  item->SetDetails({{Mentor, "other"}});
  EXPECT_FALSE(item->ShowsGeneric());
}

TEST_F(AttentionMarkersTest, AServerPromoOpensAsADynamicPopupOnceAcrossRunsAndAResumeAsksForEvents) {
  LocalizationHelper::LoadTable(Language::English, "PROMO,Race now\nPROMO2,Race again\n");
  Page::Create<DynamicPopup>({.id = "DYNAMIC_POPUP", .type = PageType::Popup});
  connection->SetServerBackedTimestamp(150);
  // Captured by reference in the popup gate, so changing it later opens the gate of a manager that
  // is already running.
  bool allowed = false;
  auto open = [&] {
    auto markers = Manager();
    markers->popupGate = [&] { return allowed; };
    connection->SetCache(SampleEvents());
    return markers;
  };
  auto markers = open();
  SendIdentity({Flag(FeatureFlag::Events)});
  ASSERT_TRUE(markers->EventsUnlocked());
  Step(3);
  // The promo counts as viewed as soon as it is queued, before the popup has opened.
  EXPECT_FALSE(markers->Storage()->viewedEventPromos.empty());
  // Here "manager" is the fixture's page manager, which holds the popup stack; the marker manager
  // is "markers".
  EXPECT_FALSE(manager->IsInStack({"DYNAMIC_POPUP"})) << "it waits until main popups may show";
  allowed = true;
  Step(2);
  auto popup = manager->GetPageFromStack<DynamicPopup>("DYNAMIC_POPUP");
  ASSERT_TRUE(popup);
  auto text = popup->TextRoot()->Owner().Find("Text_PROMO");
  ASSERT_TRUE(text);
  EXPECT_GT(popup->TextRoot()->alpha, 0.5f) << "no picture to wait for: the texts show at once";
  popup->OnClick_Close();
  Step(2);

  // Two promos of one refresh: the second waits for the first to close.
  {
    auto two = SampleEvents();
    auto dash = two.events[0];
    // Both copies keep RUSH's times but have ids that were never viewed, so each brings its own
    // promo, while RUSH's stays quiet. The differing text tags tell which popup is open.
    dash.id = "DASH";
    two.events.push_back(dash);
    dash.id = "DASH2";
    dash.uiDefinition.promoPopup->texts[0].localizationTag = "PROMO2";
    two.events.push_back(dash);
    connection->SetCache(two);
    // Changing the cache tells nobody; the manager looks at the new events when this refresh is
    // announced.
    connection->OnCacheRefreshed(typeid(answer::GetEvents));
    Step(2);
    for (const char* shown : {"Text_PROMO", "Text_PROMO2"}) {
      SCOPED_TRACE(shown);
      auto page = manager->GetPageFromStack<DynamicPopup>("DYNAMIC_POPUP");
      ASSERT_TRUE(page);
      EXPECT_TRUE(page->TextRoot()->Owner().Find(shown));
      // Closing the first popup and stepping is what lets the second open, so the loop also checks
      // that they come in the order of the events.
      page->OnClick_Close();
      Step(2);
    }
    EXPECT_FALSE(manager->IsInStack({"DYNAMIC_POPUP"}));
    connection->SetCache(SampleEvents());
  }

  // Back from the background, the events are asked again.
  auto queued = connection->QueueSize();
  World::Get().RaisePause(true);
  World::Get().RaisePause(false);
  // One pause and resume must queue exactly one request, not one for each of the two calls.
  EXPECT_EQ(connection->QueueSize(), queued + 1);

  // Further refreshes, and the next run reading the stored record, open nothing more.
  connection->SetCache(SampleEvents());
  connection->OnCacheRefreshed(typeid(answer::GetEvents));
  SendIdentity({Flag(FeatureFlag::Events)});
  Object::Destroy(markers->OwnerRef());
  Step();
  markers = open();
  SendIdentity({Flag(FeatureFlag::Events)});
  // The gate is open by now and the first run needed no more than this many frames, so a promo
  // that was wrongly queued again would be on the stack.
  Step(3);
  EXPECT_FALSE(manager->IsInStack({"DYNAMIC_POPUP"}));
}

}  // namespace
}  // namespace dravik::testing
