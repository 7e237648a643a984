/*
 * Turns the plain car state into fixed-point records and those into bytes, and back again. Sending
 * runs Encode then Serialize, receiving runs Deserialize then Decode; the room and ghost records
 * put the common record first and append their own fields. The records carry no tags or lengths,
 * so each Deserialize has to read in exactly the order and widths its Serialize writes. A record's
 * Deserialize does not report a short read itself: the caller asks the reader's Ok() afterwards,
 * as Room_Deserialize does. Bot inputs have no separate record and convert to fixed point while
 * they are written.
 */
#include "simulation/packets/data_packets.h"

namespace dravik {
namespace {

// Reads a list count whose entries take entryBytes each; none when the rest cannot hold them.
std::optional<size_t> ReadCount(BinaryReader& reader, size_t entryBytes) {
  int32_t count = reader.ReadInt32();
  // The sign is tested before the casts to unsigned, where -1 would become a huge count. Widening
  // to 64 bits keeps the product from overflowing: with 8-byte entries and 20 bytes left, a count
  // of 2 passes (16) and 3 is refused (24).
  if (!reader.Ok() || count < 0) return std::nullopt;
  if (static_cast<uint64_t>(count) * entryBytes > reader.Remaining()) return std::nullopt;
  return static_cast<size_t>(count);
}

}  // namespace

CommonPacketData CommonPacketData::Encode(const VisualizationPacket& packet) {
  const auto& c = packet.common;
  CommonPacketData data;
  // Bit order differs from the packet's field order: drift is bit 3, nitro bit 4.
  const bool bits[] = {c.airborne, c.airControlEngaged, c.boostEngaged, c.driftEngaged,
                       c.nitroEngaged, c.flipEngaged, c.nitroCollected};
  data.controlBits.SetValues(bits);
  data.splinePosition = Encode_Fix32(c.splinePosition);
  data.physicsPosition = FpVec3::Encode(c.physicsPosition);
  data.physicsOrientation = FpQuat::Encode(c.physicsOrientation);
  data.linearVelocity = FpVec3::Encode(c.physicsVelocity);
  return data;
}

VisualizationPacket CommonPacketData::Decode() const {
  VisualizationPacket p;
  auto& c = p.common;
  c.splinePosition = Decode_Fix32(splinePosition);
  c.physicsPosition = physicsPosition.Decode();
  c.physicsVelocity = linearVelocity.Decode();
  c.physicsOrientation = physicsOrientation.Decode();
  // Flags are read by name here but set by place in Encode's array, so a new flag has to stand
  // there at the index of its PacketBits value.
  c.airborne = controlBits.Has(PacketBits::Airborne);
  c.airControlEngaged = controlBits.Has(PacketBits::AirControl);
  c.boostEngaged = controlBits.Has(PacketBits::Boost);
  c.driftEngaged = controlBits.Has(PacketBits::Drift);
  c.nitroEngaged = controlBits.Has(PacketBits::Nitro);
  c.flipEngaged = controlBits.Has(PacketBits::Flip);
  c.nitroCollected = controlBits.Has(PacketBits::NitroCollect);
  return p;
}

void CommonPacketData::Serialize(BinaryWriter& writer) const {
  // 4 bytes of spline position, 12 + 8 + 12 of position, rotation and velocity and 1 of flags add
  // up to SIZE, 37.
  writer.WriteInt32(splinePosition);
  physicsPosition.Serialize(writer);
  physicsOrientation.Serialize(writer);
  linearVelocity.Serialize(writer);
  writer.WriteUInt8(controlBits.BitMask8());
}

CommonPacketData CommonPacketData::Deserialize(BinaryReader& reader) {
  CommonPacketData data;
  data.splinePosition = reader.ReadInt32();
  data.physicsPosition = FpVec3::Deserialize(reader);
  data.physicsOrientation = FpQuat::Deserialize(reader);
  data.linearVelocity = FpVec3::Deserialize(reader);
  data.controlBits = PacketFlags(reader.ReadUInt8());
  return data;
}

RoomPacketData RoomPacketData::Encode(const VisualizationPacket& packet) {
  // Filled by position: both trailing values are int32_t, so swapping them would still compile and
  // exchange lane and boost on the wire.
  return {CommonPacketData::Encode(packet), Encode_Fix32(packet.room.targetLane),
          Encode_Fix32(packet.room.boostModifier)};
}

VisualizationPacket RoomPacketData::Decode() const {
  VisualizationPacket p = commonData.Decode();
  p.room.targetLane = Decode_Fix32(targetLane);
  p.room.boostModifier = Decode_Fix32(boostModifier);
  return p;
}

void RoomPacketData::Serialize(BinaryWriter& writer) const {
  commonData.Serialize(writer);
  writer.WriteInt32(targetLane);
  writer.WriteInt32(boostModifier);
}

RoomPacketData RoomPacketData::Deserialize(BinaryReader& reader) {
  RoomPacketData data;
  data.commonData = CommonPacketData::Deserialize(reader);
  data.targetLane = reader.ReadInt32();
  data.boostModifier = reader.ReadInt32();
  return data;
}

Bytes RoomPacketData::Room_Serialize(const RoomPacketData& packet) {
  BinaryWriter writer;
  packet.Serialize(writer);
  return writer.Take();
}

std::optional<RoomPacketData> RoomPacketData::Room_Deserialize(ByteView bytes) {
  BinaryReader reader(bytes);
  RoomPacketData data = Deserialize(reader);
  // Asked once after all the reads, so a packet cut at any field is dropped whole. Bytes beyond
  // the record are left unread.
  if (!reader.Ok()) return std::nullopt;
  return data;
}

GhostPacketData GhostPacketData::Encode(const VisualizationPacket& packet) {
  return {CommonPacketData::Encode(packet), FpVec3::Encode(packet.ghost.trackNormal),
          Encode_Fix32(packet.ghost.rotationDelta), Encode_Fix32(packet.ghost.visualDrift),
          Encode_Fix32(packet.ghost.dravikAmount)};
}

VisualizationPacket GhostPacketData::Decode() const {
  VisualizationPacket p = commonData.Decode();
  p.ghost.trackNormal = trackNormal.Decode();
  p.ghost.rotationDelta = Decode_Fix32(rotationDelta);
  p.ghost.visualDrift = Decode_Fix32(visualDrift);
  p.ghost.dravikAmount = Decode_Fix32(dravikAmount);
  return p;
}

void GhostPacketData::Serialize(BinaryWriter& writer) const {
  // 37 common bytes, 12 for the normal and three 4-byte values give SIZE, 61.
  commonData.Serialize(writer);
  trackNormal.Serialize(writer);
  writer.WriteInt32(rotationDelta);
  writer.WriteInt32(visualDrift);
  writer.WriteInt32(dravikAmount);
}

GhostPacketData GhostPacketData::Deserialize(BinaryReader& reader) {
  GhostPacketData data;
  data.commonData = CommonPacketData::Deserialize(reader);
  data.trackNormal = FpVec3::Deserialize(reader);
  data.rotationDelta = reader.ReadInt32();
  data.visualDrift = reader.ReadInt32();
  data.dravikAmount = reader.ReadInt32();
  return data;
}

void BotInputData::Serialize(BinaryWriter& writer) const {
  // The version is not written, so whoever stores these bytes has to supply it to Deserialize. It
  // must be above 5, because the minigame result is always written at the end.
  writer.WriteInt32(static_cast<int32_t>(raceTimes.size()));
  for (const auto& e : raceTimes) {
    writer.WriteInt32(Encode_Fix32(e.splinePosition));
    writer.WriteInt32(Encode_Fix32(e.data));
  }
  writer.WriteInt32(static_cast<int32_t>(targetLanes.size()));
  for (const auto& e : targetLanes) {
    writer.WriteInt32(Encode_Fix32(e.splinePosition));
    writer.WriteInt32(Encode_Fix32(e.data));
  }
  writer.WriteInt32(static_cast<int32_t>(controlFlags.size()));
  for (const auto& e : controlFlags) {
    writer.WriteInt32(Encode_Fix32(e.splinePosition));
    writer.WriteUInt8(e.data.BitMask8());
  }
  writer.WriteInt32(Encode_Fix32(minigameResult));
}

std::optional<BotInputData> BotInputData::Deserialize(BinaryReader& reader, int32_t version) {
  BotInputData data;
  auto readFloats = [&](std::vector<SplineRelativeInput<float>>& list) {
    // Each entry is two 4-byte values. The size has to follow what Serialize writes, since it
    // bounds the resize below.
    auto count = ReadCount(reader, 8);
    if (!count) return false;
    list.resize(*count);
    for (auto& e : list) {
      e.splinePosition = Decode_Fix32(reader.ReadInt32());
      e.data = Decode_Fix32(reader.ReadInt32());
    }
    return reader.Ok();
  };
  if (!readFloats(data.raceTimes) || !readFloats(data.targetLanes)) return std::nullopt;
  // 5 bytes an entry: a 4-byte position and one byte of flags.
  auto flagCount = ReadCount(reader, 5);
  if (!flagCount) return std::nullopt;
  data.controlFlags.resize(*flagCount);
  for (auto& e : data.controlFlags) {
    e.splinePosition = Decode_Fix32(reader.ReadInt32());
    e.data = PacketFlags(reader.ReadUInt8());
  }
  // Older recordings end their inputs after the flags. Reading a result from them would fail or
  // consume bytes that belong to whatever comes next.
  data.minigameResult = version > 5 ? Decode_Fix32(reader.ReadInt32()) : DEFAULT_MINIGAME_RESULT;
  if (!reader.Ok()) return std::nullopt;
  return data;
}

}  // namespace dravik
