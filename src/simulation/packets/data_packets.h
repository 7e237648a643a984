// The car-state records: the plain per-step state (VisualizationPacket) that visuals, the ghost
// recorder and the room stream read, and its fixed-size wire forms: 45 bytes for the room stream,
// 61 bytes per ghost frame, plus the spline-relative inputs a bot replays. All little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/binary.h"
#include "engine/io/bytes.h"
#include "simulation/packets/fixed_point.h"
#include "toolbox/math/bit_mask.h"

namespace dravik {

// Control flags; the number is the bit in the control byte.
enum class PacketBits : uint8_t { Airborne = 0, AirControl = 1, Boost = 2, Drift = 3, Nitro = 4, Flip = 5, NitroCollect = 6 };
using PacketFlags = BitMask<PacketBits>;

// Where the car's ground ray met the ground.
struct GroundContact {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

struct VisualizationPacket {
  struct Common {
    float splinePosition = 0;
    Vec3 physicsPosition{0};
    Vec3 physicsVelocity{0};
    Quat physicsOrientation{IDENTITY};
    bool airborne = false, airControlEngaged = false, boostEngaged = false, nitroEngaged = false,
         nitroCollected = false, driftEngaged = false, flipEngaged = false;
  };
  struct Ghost {
    Vec3 trackNormal{0};
    float rotationDelta = 0, visualDrift = 0, dravikAmount = 0;
  };
  struct Room {
    float targetLane = 0, boostModifier = 0;
  };
  // Never leaves the process.
  struct Local {
    float timestamp = 0;  // real seconds when taken, or when received
    bool finishLineCrossed = false, cornerDrifting = false;
    std::optional<GroundContact> groundHit;
  };

  Common common;
  Ghost ghost;
  Room room;
  Local local;
};

struct CommonPacketData {
  static constexpr size_t SIZE = 37;
  int32_t splinePosition = 0;
  FpVec3 physicsPosition;
  FpQuat physicsOrientation;
  FpVec3 linearVelocity;
  PacketFlags controlBits;

  static CommonPacketData Encode(const VisualizationPacket& packet);
  // Fills only the common part.
  VisualizationPacket Decode() const;
  void Serialize(BinaryWriter& writer) const;
  static CommonPacketData Deserialize(BinaryReader& reader);
};

struct RoomPacketData {
  static constexpr size_t SIZE = 45;
  // The room service's custom type code for this record.
  static constexpr uint8_t ROOM_TYPE_CODE = 10;
  CommonPacketData commonData;
  int32_t targetLane = 0;
  int32_t boostModifier = 0;

  static RoomPacketData Encode(const VisualizationPacket& packet);
  // Fills the common and room parts.
  VisualizationPacket Decode() const;
  void Serialize(BinaryWriter& writer) const;
  static RoomPacketData Deserialize(BinaryReader& reader);

  // Exactly 45 bytes.
  static Bytes Room_Serialize(const RoomPacketData& packet);
  // None for a packet shorter than 45 bytes: a short packet is dropped, not raised into the room service.
  static std::optional<RoomPacketData> Room_Deserialize(ByteView bytes);
};

struct GhostPacketData {
  static constexpr size_t SIZE = 61;
  CommonPacketData commonData;
  FpVec3 trackNormal;
  int32_t rotationDelta = 0, visualDrift = 0, dravikAmount = 0;

  static GhostPacketData Encode(const VisualizationPacket& packet);
  // Fills the common and ghost parts.
  VisualizationPacket Decode() const;
  void Serialize(BinaryWriter& writer) const;
  static GhostPacketData Deserialize(BinaryReader& reader);
};

template <class T>
struct SplineRelativeInput {
  float splinePosition = 0;
  T data{};
};

// What a recorded racer did, by spline position: race times, target lanes and control flags.
struct BotInputData {
  static constexpr int32_t CURRENT_VERSION = 7;
  static constexpr float DEFAULT_MINIGAME_RESULT = 0.5f;  // read from recordings of version 5 and older

  std::vector<SplineRelativeInput<float>> raceTimes;
  std::vector<SplineRelativeInput<float>> targetLanes;
  std::vector<SplineRelativeInput<PacketFlags>> controlFlags;
  float minigameResult = DEFAULT_MINIGAME_RESULT;

  void Serialize(BinaryWriter& writer) const;
  // None on a read error: data cut short, a negative count, or a count the remaining bytes cannot hold
  // (checked before anything is allocated).
  static std::optional<BotInputData> Deserialize(BinaryReader& reader, int32_t version);
};

}  // namespace dravik
