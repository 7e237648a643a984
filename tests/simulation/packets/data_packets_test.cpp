/*
 * Pins the wire format of the race's data packets: exact bytes for the fixed-point numbers, sizes
 * and flag offsets for the room and ghost forms, and the length and version rules of the bot input
 * lists. One sample packet, filled in both its room and ghost parts, goes through each form and
 * back, which shows what that form keeps and what it leaves at zero. The parsing tests shorten or
 * alter valid output and expect an empty result.
 */
#include "simulation/packets/data_packets.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

Bytes Le32(int32_t v) {
  BinaryWriter w;
  w.WriteInt32(v);
  return w.Take();
}

TEST(FixedPoint, EncodesTheWorkedValues) {
  // The high 16 bits hold the floor and the low 16 the remainder times 65535, cut to a whole
  // number. So -1.25 is -2 plus 0.75: 0xFFFE, then 49151 (0xBFFF), which decodes to about
  // -1.2500038.
  EXPECT_EQ(Le32(Encode_Fix32(1.5f)), (Bytes{0xFF, 0x7F, 0x01, 0x00}));
  EXPECT_EQ(Le32(Encode_Fix32(-1.25f)), (Bytes{0xFF, 0xBF, 0xFE, 0xFF}));
  EXPECT_EQ(static_cast<uint32_t>(Encode_Fix32(1.0f)), 0x00010000u);
  EXPECT_EQ(static_cast<uint32_t>(Encode_Fix32(-0.5f)), 0xFFFF7FFFu);
  EXPECT_NEAR(Decode_Fix32(Encode_Fix32(1.5f)), 1.4999924f, 1e-6f);
  EXPECT_NEAR(Decode_Fix32(Encode_Fix32(-1.25f)), -1.2500038f, 1e-6f);
  // Whole numbers have a zero fraction and come back exactly.
  EXPECT_EQ(Decode_Fix32(Encode_Fix32(7.0f)), 7.0f);
  EXPECT_NEAR(Decode_Fix32(Encode_Fix32(40000.0f)), -25536.0f, 1e-3f);  // the integer part wraps

  // The range -1 to 1 maps onto 0 to 65535, cut down: 0.5 gives 0.75 * 65535 = 49151.25, so
  // 0xBFFF. Values outside are clamped, not wrapped as in the 32-bit form.
  EXPECT_EQ(Encode_Fix16(0), 0x7FFF);
  EXPECT_EQ(Encode_Fix16(1), 0xFFFF);
  EXPECT_EQ(Encode_Fix16(-1), 0);
  EXPECT_EQ(Encode_Fix16(0.5f), 0xBFFF);
  EXPECT_EQ(Encode_Fix16(2), 0xFFFF);
  EXPECT_EQ(Encode_Fix16(-3), 0);
}

VisualizationPacket Sample() {
  VisualizationPacket p;
  p.common.splinePosition = 0.4321f;
  p.common.physicsPosition = {-120.25f, 3.5f, 880.125f};
  p.common.physicsVelocity = {-4.5f, 0.75f, 41.9f};
  p.common.physicsOrientation = AngleAxis(-37, axis::UP);
  p.room.targetLane = -2.75f;
  p.room.boostModifier = 1;
  p.ghost.trackNormal = Normalize(Vec3(0.1f, 1, -0.2f));
  p.ghost.rotationDelta = -3.2f;
  p.ghost.visualDrift = 17.5f;
  p.ghost.dravikAmount = 0.6f;
  return p;
}

TEST(DataPackets, RoomAndGhostFormsHaveTheirSizesAndRoundTripFromBelow) {
  VisualizationPacket p = Sample();
  Bytes room = RoomPacketData::Room_Serialize(RoomPacketData::Encode(p));
  ASSERT_EQ(room.size(), 45u);
  auto back = RoomPacketData::Room_Deserialize(room);
  ASSERT_TRUE(back);
  VisualizationPacket r = back->Decode();
  // Cutting the fraction loses up to one step of 1/65535 and never rounds up; the extra 1e-4
  // covers float rounding at magnitudes such as 880.
  auto below = [](float decoded, float encoded) {
    EXPECT_LE(decoded, encoded + 1e-4f);
    EXPECT_GT(decoded, encoded - 1.0f / 65535 - 1e-4f);
  };
  below(r.common.splinePosition, p.common.splinePosition);
  for (int i = 0; i < 3; ++i) {
    below(r.common.physicsPosition[i], p.common.physicsPosition[i]);
    below(r.common.physicsVelocity[i], p.common.physicsVelocity[i]);
  }
  below(r.room.targetLane, p.room.targetLane);
  EXPECT_EQ(r.room.boostModifier, 1.0f);
  // A 16-bit component spans two units, so its step is 2/65535.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.common.physicsOrientation[i], p.common.physicsOrientation[i], 2.0f / 65535);
  EXPECT_EQ(r.ghost.rotationDelta, 0.0f);  // the room form carries no ghost part

  BinaryWriter w;
  GhostPacketData::Encode(p).Serialize(w);
  ASSERT_EQ(w.Size(), 61u);
  BinaryReader reader(w.Data());
  VisualizationPacket g = GhostPacketData::Deserialize(reader).Decode();
  ASSERT_TRUE(reader.Ok());
  below(g.ghost.visualDrift, 17.5f);
  below(g.ghost.rotationDelta, -3.2f);
  EXPECT_EQ(g.room.targetLane, 0.0f);
}

TEST(DataPackets, ControlByteFollowsTheBitNumbers) {
  VisualizationPacket p;
  p.common.driftEngaged = true;
  // The flags byte sits at offset 36; drift is bit 3 and a collected nitro bit 6.
  EXPECT_EQ(RoomPacketData::Room_Serialize(RoomPacketData::Encode(p))[36], 0x08);
  p.common.driftEngaged = false;
  p.common.nitroCollected = true;
  EXPECT_EQ(RoomPacketData::Room_Serialize(RoomPacketData::Encode(p))[36], 0x40);
  p.common.nitroEngaged = true;
  auto back = RoomPacketData::Room_Deserialize(RoomPacketData::Room_Serialize(RoomPacketData::Encode(p)));
  EXPECT_TRUE(back->Decode().common.nitroEngaged);
  EXPECT_FALSE(back->Decode().common.driftEngaged);
}

TEST(DataPackets, ShortRoomPacketIsDropped) {
  Bytes room = RoomPacketData::Room_Serialize(RoomPacketData::Encode(Sample()));
  room.pop_back();
  EXPECT_FALSE(RoomPacketData::Room_Deserialize(room));
  EXPECT_FALSE(RoomPacketData::Room_Deserialize(Bytes{}));
}

TEST(BotInputData, EmptyListsAndOlderVersions) {
  BotInputData empty;
  empty.minigameResult = 0.75f;
  BinaryWriter w;
  empty.Serialize(w);
  // Three empty lists take a four-byte count each, and the minigame result the last four bytes.
  // Version 5 stops after the lists and keeps the default 0.5.
  ASSERT_EQ(w.Size(), 16u);
  BinaryReader v5(w.Data());
  auto old = BotInputData::Deserialize(v5, 5);
  ASSERT_TRUE(old);
  EXPECT_EQ(v5.Position(), 12u);
  EXPECT_EQ(old->minigameResult, 0.5f);
  BinaryReader v7(w.Data());
  EXPECT_NEAR(BotInputData::Deserialize(v7, 7)->minigameResult, 0.75f, 1e-4f);
}

TEST(BotInputData, RoundTripsAndRejectsCountsBeyondTheData) {
  BotInputData data;
  data.raceTimes = {{0.1f, 4.5f}, {0.2f, 9.0f}};
  data.targetLanes = {{0.0f, -1.5f}};
  data.controlFlags = {{0.05f, PacketFlags(0x18)}};
  BinaryWriter w;
  data.Serialize(w);
  BinaryReader r(w.Data());
  auto back = BotInputData::Deserialize(r, 7);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->raceTimes.size(), 2u);
  EXPECT_NEAR(back->raceTimes[1].data, 9.0f, 1e-4f);
  EXPECT_EQ(back->controlFlags[0].data.Mask(), 0x18u);

  // A damaged count of two billion entries fails as a read error, before any allocation.
  Bytes hostile = w.Data();
  hostile[0] = 0xFF;
  hostile[1] = 0xFF;
  hostile[2] = 0xFF;
  // Counts are little-endian, so the first now reads 0x7FFFFFFF.
  hostile[3] = 0x7F;
  BinaryReader h(hostile);
  EXPECT_FALSE(BotInputData::Deserialize(h, 7));
  Bytes negative = w.Data();
  // Sets the sign bit of the first count.
  negative[3] = 0x80;
  BinaryReader n(negative);
  EXPECT_FALSE(BotInputData::Deserialize(n, 7));
  // Cuts into the trailing minigame result: intact lists alone are not enough for version 7.
  Bytes cut(w.Data().begin(), w.Data().end() - 2);
  BinaryReader c(cut);
  EXPECT_FALSE(BotInputData::Deserialize(c, 7));
}

}  // namespace
}  // namespace dravik
