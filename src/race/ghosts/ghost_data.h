// One recorded run on a track and its ghost file: the run's identity, time and stars, the inputs a bot
// can re-drive it from, and its keyframes (61 bytes each, one every 4 simulation steps). A ghost
// without keyframes is a dummy: a racer with a name, car and looks whose slot a bot drives. The file
// is little-endian: version, fps field, race time (ms), stars, start slot, the locked player state,
// the bot inputs, then a counted list of keyframes, and nothing after them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/bytes.h"
#include "race/session/session_ghost.h"
#include "simulation/packets/data_packets.h"

namespace dravik {

// An identity already in a race: a ghost read later with the same public id or name is renamed.
struct InvalidDetails {
  InvalidDetails(std::optional<std::string> publicId, std::string playerName)
      : publicId(std::move(publicId)), playerName(std::move(playerName)) {}
  // A made-up racer's empty public id is no id.
  explicit InvalidDetails(const LockedPlayerState& state)
      : InvalidDetails(state.PublicId().empty() ? std::nullopt : std::optional(state.PublicId()), state.PlayerName()) {}

  // An absent public id matches no id (not even an empty one).
  bool IsInvalid(const std::string& id, const std::string& name) const {
    return (publicId && *publicId == id) || name == playerName;
  }

  std::optional<std::string> publicId;
  std::string playerName;
};

class GhostData final : public SessionGhost {
 public:
  static constexpr int32_t DEFAULT_CAPACITY = 153600;  // bytes the writer reserves
  static constexpr int32_t CURRENT_VERSION = 7;
  // The header's keyframe rate; the real rate is 45 / 4 = 11.25, and playback uses count / time.
  static constexpr int32_t NOMINAL_FPS = 10;

  enum class Sorting { None = 0, Time = 1 };

  // A dummy for a grid slot.
  GhostData(int32_t startPosition, std::shared_ptr<const LockedPlayerState> state);
  // The local player's run: keyframes and inputs as recorded, the time in seconds.
  GhostData(std::vector<GhostPacketData> frames, BotInputData inputData, float raceTime, int32_t raceStars,
            int32_t startIndex, std::shared_ptr<const LockedPlayerState> state);

  // Reads a ghost file; none (with the reason in error) when it ends early, holds a count the rest
  // cannot hold, or has keyframes with a race time of 0 or less. Identities in invalidDetails rename
  // the ghost's driver.
  static std::shared_ptr<GhostData> Parse(ByteView bytes, const std::vector<InvalidDetails>* invalidDetails,
                                          std::string* error = nullptr);

  // The ghost file, exactly as long as written.
  Bytes ConvertToRawBinary() const;
  // The keyframes decoded, one per stored frame.
  std::vector<VisualizationPacket> Decode() const;

  int32_t Version() const { return version; }
  int32_t Fps() const { return fps; }
  int32_t RaceTimeMs() const { return raceTime; }
  int32_t StartIndex() const { return startIndex; }
  const BotInputData& InputData() const { return inputData; }
  const std::vector<GhostPacketData>& Packets() const { return packets; }
  const std::shared_ptr<const LockedPlayerState>& LockedState() const { return lockedPlayerState; }

  void SetVisualOverride(std::optional<VisualOverride> value) { visualOverride = std::move(value); }
  void SetMappedStartIndex(int32_t value) { mappedStartIndex = value; }

  // SessionGhost
  int32_t MappedStartIndex() const override { return mappedStartIndex; }
  bool IsDummy() const override { return packets.empty(); }
  std::shared_ptr<const LockedPlayerState> PlayerState() const override { return lockedPlayerState; }
  float RaceTime() const override { return static_cast<float>(raceTime) / 1000.0f; }
  int32_t RaceStars() const override { return raceStars; }
  const VisualOverride* GetVisualOverride() const override { return visualOverride ? &*visualOverride : nullptr; }

 private:
  GhostData() = default;

  int32_t version = 0;
  int32_t fps = 0;
  int32_t raceTime = 0;  // ms
  int32_t raceStars = 0;
  int32_t startIndex = 0;
  std::shared_ptr<const LockedPlayerState> lockedPlayerState;
  BotInputData inputData;
  std::vector<GhostPacketData> packets;
  std::optional<VisualOverride> visualOverride;
  int32_t mappedStartIndex = -1;
};

// Fourteen driving values of a recorded car, each as a 16.16 word clamped to ±32000 (56 bytes).
struct GhostVerificationData {
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  float base_TopSpeed = 0, base_Acceleration = 0, base_Traction = 0, base_Suspension = 0, maxSpeed = 0,
        accelerationTime = 0, enginePower = 0, minDownforce = 0, maxDownforce = 0, minLandingBoost = 0,
        maxLandingBoost = 0, landingPenaltyForce = 0, softTerrainEnginePowerLoss = 0, hillClimbEnginePowerLoss = 0;
  // NOLINTEND(readability-identifier-naming)

  static uint32_t Encode_Fix32C(float value);
  void Serialize(BinaryWriter& writer) const;
};

}  // namespace dravik
