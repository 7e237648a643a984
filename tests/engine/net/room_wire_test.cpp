// The wire format the service and its clients share; its readers meet hostile bytes first.
#include "engine/net/room_wire.h"

#include <gtest/gtest.h>

namespace dravik::rooms::wire {
namespace {

// Each message is encoded, read back and compared whole with the original, so a field lost or
// altered on the way fails the comparison.
TEST(RoomWireTest, EveryMessageReadsBackAsWritten) {
  // One table holds an empty value, a flag, a negative integer, a fraction, a text and a typed
  // blob, so messages that carry it test those value kinds too.
  RoomProperties props{{"n", RoomValue{}}, {"b", true}, {"i", -7}, {"d", 2.5}, {"t", std::string("tekst")},
                       {"x", RoomBlob{20, {1, 0x41, 3}}}};
  std::vector<ClientMessage> fromClient{
      Hello{PROTOCOL_VERSION, "1.3.6", "eu", "token"},
      Ping{123},
      JoinRoom{true, "", "PrimarySqlLobby", true, "C0 >= 0", {4, false, props, {"C0", "C1"}}, "Ana", props},
      LeaveRoom{},
      SetPlayerProperties{props},
      SetRoomProperties{props},
      SetRoomOpen{false},
      RaiseEvent{10, true, true, {4, 1234.5, RoomValue{}}},
      SendStream{1001, 4294967295u, {9, 8, 7}},
  };
  // The ASSERT must come before the dereference, as a refused message gives an empty result; the
  // index tells which kind failed.
  for (auto& m : fromClient) {
    auto back = ReadClientMessage(Encode(m));
    ASSERT_TRUE(back) << m.index();
    EXPECT_EQ(*back, m);
  }
  std::vector<ServiceMessage> fromService{
      Welcome{5}, Refused{3, "no"}, Pong{1, 2},
      Joined{"room", 4, true, 1, 2, props, {{1, "Ana", props}, {2, "Bo", {}}}},
      JoinFailed{JoinKind::Create, 4, "full"}, Left{}, PlayerEntered{{3, "Cy", props}}, PlayerLeft{3},
      PlayerPropertiesChanged{1, 1, props}, RoomPropertiesChanged{2, props}, RoomOpenChanged{false},
      MasterSwitched{2}, Event{5, 1, {RoomBlob{5, {}}}}, Stream{1001, 1, 77, {1}}, ViewOwnerChanged{1001, 2},
  };
  for (auto& m : fromService) {
    auto back = ReadServiceMessage(Encode(m));
    ASSERT_TRUE(back) << m.index();
    EXPECT_EQ(*back, m);
  }
}

TEST(RoomWireTest, ShortLongAndLyingMessagesReadAsNothing) {
  Bytes whole = Encode(ClientMessage{SetPlayerProperties{{{"key", std::string("value")}, {"k2", 5}}}});
  // Cuts the message at each length from zero to one byte short. A prefix must be refused with a
  // reason, never read as a smaller table.
  for (size_t n = 0; n < whole.size(); ++n) {
    std::string error;
    EXPECT_FALSE(ReadClientMessage(ByteView(whole).first(n), &error)) << n;
    EXPECT_FALSE(error.empty());
  }
  Bytes trailing = whole;
  // One spare byte after a complete message is enough to refuse it: the reader must use up its
  // input exactly.
  trailing.push_back(0);
  EXPECT_FALSE(ReadClientMessage(trailing));

  // Hand-written bytes, each broken in one way. Counts carry seven bits a byte, low group first:
  // 0x80 0x01 is 128, and FF FF FF FF 03 is 1,073,741,823, far more than the bytes that follow.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"unknown type", {0x7F}},
      {"a service message sent by a client", {101, 0, 0, 0, 0}},
      {"a table that claims more entries than bytes", {6, 40, 1, 'k', 0}},
      {"a table over the limit", {6, 0x80, 0x01}},
      {"a text that claims a gigabyte", {6, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x03}},
      {"an unknown value type", {6, 1, 1, 'k', 9}},
      {"a key twice", {6, 2, 1, 'k', 0, 1, 'k', 0}},
      {"a payload over the limit", {9, 1, 0, 0, 33}},
      {"a count of endless groups", {9, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (auto& c : cases) EXPECT_FALSE(ReadClientMessage(c.bytes)) << c.what;

  // One byte past the size limit.
  Bytes huge(MAX_MESSAGE_BYTES + 1, 0);
  huge[0] = 4;
  EXPECT_FALSE(ReadClientMessage(huge));
  // The two directions don't mix: a client's message means nothing to the reader of service
  // messages.
  EXPECT_FALSE(ReadServiceMessage(Encode(ClientMessage{Ping{1}})));
}

}  // namespace
}  // namespace dravik::rooms::wire
