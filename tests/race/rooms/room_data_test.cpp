// The room payloads: their exact bytes, the level start's seat draw, and peers' bytes that must not read.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "engine/core/random.h"
#include "race/rooms/room_data.h"
#include "race/session/session_ghost.h"

namespace dravik::testing {
namespace {

// Pins the room payloads down to the byte, then feeds the readers damaged input and runs the
// master's seat draw over many seeds. Room_Serialize and Room_Deserialize are checked against
// hand-written bytes as well as each other, since a round trip alone would miss a layout change
// made on both sides. SeatGhost gives the draw a mapped slot and fixed answers for the rest,
// including a null player state.
class SeatGhost final : public SessionGhost {
 public:
  explicit SeatGhost(int32_t slot) : slot(slot) {}
  const VisualOverride* GetVisualOverride() const override { return nullptr; }
  int32_t MappedStartIndex() const override { return slot; }
  bool IsDummy() const override { return true; }
  std::shared_ptr<const LockedPlayerState> PlayerState() const override { return nullptr; }
  float RaceTime() const override { return 0; }
  int32_t RaceStars() const override { return 0; }

 private:
  int32_t slot;
};

// Takes ints so letters and numbers can share a list; each is cut to its low byte.
Bytes Hex(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<uint8_t>(v));
  return b;
}

RoomData_PlayerInfo Info(std::string name) {
  RoomData_PlayerInfo info;
  info.playerName = std::move(name);
  info.playerIcon = {"icon_2", "badge_1"};
  info.rank = 40;
  info.avatarState = {"Female", "C08060", {{"Head", "cap_3"}}};
  return info;
}

TEST(RoomData, ResultBytesAndFixedPointTime) {
  RoomData_Result result{"A", 3, 83.25f};
  // Integers are little-endian. The time reads as 0x00533FFF: the high half 0x53 is 83, and the
  // low half 0x3FFF is one step short of 0x4000, a quarter of 65536. That is why 83.25 comes back
  // slightly smaller.
  EXPECT_EQ(Room_Serialize(result), Hex({0x01, 0x41, 0x03, 0, 0, 0, 0xFF, 0x3F, 0x53, 0x00}));
  auto back = Room_Deserialize<RoomData_Result>(Room_Serialize(result));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->playerId, "A");
  EXPECT_EQ(back->stars, 3);
  EXPECT_NEAR(back->raceTime, 83.24999f, 1e-5f);
  EXPECT_LT(back->raceTime, 83.25f);
}

TEST(RoomData, MatchmakeLayoutAndRoundTrip) {
  RoomData_Matchmake data;
  data.levelName = "T1";
  data.playerDatas = {{7, {3}}, {2, {1}}};
  data.botDatas = {Info("Bo")};
  Bytes bytes = Room_Serialize(data);
  Bytes info = Room_Serialize(data.botDatas[0]);
  // Level name with its length, player count, then actor and seat as four bytes each, and last the
  // bot count. Actor 7 stays ahead of actor 2: players are written in the order given, not sorted.
  Bytes expected = Hex({2, 'T', '1', 2, 7, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1});
  expected.insert(expected.end(), info.begin(), info.end());
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(Room_Deserialize<RoomData_Matchmake>(bytes), data);
  // Trailing bytes are not part of the record.
  bytes.push_back(0xEE);
  EXPECT_EQ(Room_Deserialize<RoomData_Matchmake>(bytes), data);
}

TEST(RoomData, PlayerInfoWithoutRankReadsBackAsZero) {
  RoomData_PlayerInfo info = Info("Ana");
  info.rank.reset();
  Bytes bytes = Room_Serialize(info);
  // The name takes four bytes, its length and "Ana", so the rank starts at offset 4.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8), Hex({0, 0, 0, 0}));
  auto back = Room_Deserialize<RoomData_PlayerInfo>(bytes);
  ASSERT_TRUE(back);
  // An absent rank and a rank of 0 share the same bytes, so the reader returns a set 0 and the
  // whole record would not compare equal.
  EXPECT_EQ(back->rank, 0);
  EXPECT_EQ(back->avatarState, info.avatarState);
  EXPECT_EQ(back->playerIcon, info.playerIcon);
}

TEST(RoomData, VisualizationCarriesOwnerBeforeView) {
  RoomData_Visualization v;
  v.playerId = "p";
  v.isAI = true;
  v.startPosition = 4;
  v.ownerNumber = 2;
  v.roomViewId = 1001;
  v.playerState = LockedPlayerState::Create_Dynamic("Ana", {"i", ""}, {}, LockedCarState::Create_DummyFromCarId("buggy"));
  Bytes bytes = Room_Serialize(v);
  // The fixed part is 2 + 1 + 4 + 4 + 4 = 15 bytes: id, AI flag, seat, owner 2, view 1001
  // (0x03E9). Swapping owner and view would still round-trip, so only this check catches it.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 15),
            Hex({1, 'p', 1, 4, 0, 0, 0, 2, 0, 0, 0, 0xE9, 0x03, 0, 0}));
  auto back = Room_Deserialize<RoomData_Visualization>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->playerState.PlayerName(), "Ana");
  EXPECT_EQ(Room_Serialize(*back), bytes);
}

TEST(RoomData, HostileBytesDoNotRead) {
  Bytes good = Room_Serialize(RoomData_Matchmake{"T1", {{1, {1}}}, {Info("Bo")}});
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"player count beyond the bytes", Hex({0, 200, 1, 0, 0, 0})},
      {"bot count beyond the bytes", Hex({0, 0, 255, 0})},
      {"same actor twice", Hex({0, 2, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0})},
      {"text longer than the bytes", Hex({0x7F, 'a'})},
      {"text length beyond 32 bits", Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"cut short", Bytes(good.begin(), good.end() - 1)},
  };
  // The repeated actor's record is otherwise complete, with seats 1 and 2 and no bots, so the
  // duplicate alone must reject it. The five length bytes carry seven bits each, 35 in all, more
  // than a 32-bit length holds.
  for (auto& c : cases) EXPECT_FALSE(Room_Deserialize<RoomData_Matchmake>(c.bytes)) << c.what;
  // A clothing count of two billion over a few bytes.
  Bytes info = Hex({1, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
  // Before the count come the name, a zero rank and four empty texts, so reading gets as far as
  // the clothing list.
  EXPECT_FALSE(Room_Deserialize<RoomData_PlayerInfo>(info));
  EXPECT_FALSE(Room_Deserialize<RoomData_Result>(Hex({1, 'A', 3, 0})));
  // Stops after two of the view id's four bytes.
  EXPECT_FALSE(Room_Deserialize<RoomData_Visualization>(Hex({1, 'p', 1, 4, 0, 0, 0, 2, 0, 0, 0, 0xE9, 0x03})));
}

TEST(RoomData, MasterDrawsDistinctSeatsAndSeatsGhostsOnlyInFreeSlots) {
  auto ghost = [](int slot) { return std::make_shared<SeatGhost>(slot); };
  SessionGhosts ghosts{ghost(2), ghost(4)};
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    auto data = RoomData_Matchmake::Create_Master("T1", {5, 6, 7}, ghosts, random);
    std::set<int32_t> taken;
    for (auto& [actor, player] : data.playerDatas) taken.insert(player.startingPosition);
    // A set drops repeats, so three entries prove three different seats.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_GE(*taken.begin(), 1);
    EXPECT_LE(*taken.rbegin(), 4);
    // The one slot left takes its ghost when one is mapped there (2 or 4), else none sits down.
    int32_t left = 10 - std::accumulate(taken.begin(), taken.end(), 0);
    // Seats 1 to 4 add up to 10, so the sum gives the free one: with 1, 3 and 4 taken, 10 - 8
    // leaves 2, where a ghost is mapped.
    EXPECT_EQ(data.botDatas.size(), (left == 2 || left == 4) ? 1u : 0u) << seed;
    auto four = RoomData_Matchmake::Create_Master("T1", {1, 2, 3, 4}, ghosts, random);
    EXPECT_TRUE(four.botDatas.empty());
    EXPECT_EQ(four.playerDatas.size(), 4u);
  }
  Random random(3);
  auto alone = RoomData_Matchmake::Create_Master("T1", {}, {ghost(3), ghost(3), ghost(1)}, random);
  EXPECT_EQ(alone.botDatas.size(), 2u);  // the second ghost of slot 3 finds it taken
}

}  // namespace
}  // namespace dravik::testing
