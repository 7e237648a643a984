/*
 * Reads and writes a recorded race as binary and unpacks its keyframes for display. Parse and
 * ConvertToRawBinary walk the same layout and must change together: five header integers, driver
 * and car, inputs, keyframe count, keyframes. Parse gives null and a reason at the first part that
 * fails, so callers do not get a half-read ghost. GhostVerificationData separately packs car
 * values as fixed-point numbers.
 */
#include "race/ghosts/ghost_data.h"

#include <algorithm>
#include <cmath>

#include "engine/io/binary.h"
#include "toolbox/text/random_name.h"
#include "toolbox/time/time_utils.h"

namespace dravik {

GhostData::GhostData(int32_t startPosition, std::shared_ptr<const LockedPlayerState> state)
    : startIndex(startPosition), lockedPlayerState(std::move(state)) {}

GhostData::GhostData(std::vector<GhostPacketData> frames, BotInputData inputs, float seconds, int32_t stars,
                     int32_t start, std::shared_ptr<const LockedPlayerState> state)
    : version(CURRENT_VERSION),
      fps(NOMINAL_FPS),
      raceTime(static_cast<int32_t>(TimeUtils::FloatTimeToLong(seconds))),
      raceStars(stars),
      startIndex(start),
      lockedPlayerState(std::move(state)),
      inputData(std::move(inputs)),
      packets(std::move(frames)) {}

std::shared_ptr<GhostData> GhostData::Parse(ByteView bytes, const std::vector<InvalidDetails>* invalidDetails,
                                            std::string* error) {
  // The reason is stored only if the caller passed a place for it.
  auto fail = [&](std::string why) -> std::shared_ptr<GhostData> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  BinaryReader reader(bytes);
  std::shared_ptr<GhostData> ghost(new GhostData());
  ghost->version = reader.ReadInt32();
  ghost->fps = reader.ReadInt32();
  ghost->raceTime = reader.ReadInt32();
  ghost->raceStars = reader.ReadInt32();
  ghost->startIndex = reader.ReadInt32();
  // One check covers the five reads above, before the version is used to read the rest.
  if (!reader.Ok()) return fail("the ghost's header is cut short");
  LockedPlayerState::Rename rename;
  // Without a list the rename function stays empty. With one, the first entry that marks the id
  // and name as invalid yields a random name, and no match yields nullopt. The list is held by
  // pointer, not copied.
  if (invalidDetails)
    rename = [invalidDetails](const std::string& id, const std::string& name) -> std::optional<std::string> {
      for (const auto& entry : *invalidDetails)
        if (entry.IsInvalid(id, name)) return RandomName::Get();
      return std::nullopt;
    };
  auto state = LockedPlayerState::Room_Deserialize(reader, ghost->version, rename);
  if (!state) return fail("the ghost's driver and car do not read: " + reader.Error());
  ghost->lockedPlayerState = std::make_shared<const LockedPlayerState>(std::move(*state));
  auto inputs = BotInputData::Deserialize(reader, ghost->version);
  if (!inputs) return fail("the ghost's recorded inputs do not read: " + reader.Error());
  ghost->inputData = std::move(*inputs);
  int32_t count = reader.ReadInt32();
  if (!reader.Ok()) return fail("the ghost has no keyframe count");
  // A count of 0 or less is accepted as a ghost without keyframes, which also skips the race time
  // check. The size is multiplied in 64 bits, so a huge count cannot wrap round and pass.
  if (count >= 1) {
    // The count is checked against what is left before anything is allocated.
    if (static_cast<uint64_t>(count) * GhostPacketData::SIZE > reader.Remaining())
      return fail("the ghost declares more keyframes than it holds");
    // Playback runs at keyframes / race time: a run of no time cannot be played.
    if (ghost->raceTime <= 0) return fail("the ghost has keyframes but a race time of 0 or less");
    ghost->packets.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) ghost->packets.push_back(GhostPacketData::Deserialize(reader));
    if (!reader.Ok()) return fail("the ghost's keyframes are cut short");
  }
  return ghost;
}

// A ghost without a driver state writes a default one, because the layout has no mark for a
// missing part and Parse expects it there.
Bytes GhostData::ConvertToRawBinary() const {
  BinaryWriter writer;
  writer.WriteInt32(version);
  writer.WriteInt32(fps);
  writer.WriteInt32(raceTime);
  writer.WriteInt32(raceStars);
  writer.WriteInt32(startIndex);
  (lockedPlayerState ? *lockedPlayerState : LockedPlayerState()).Room_Serialize(writer);
  inputData.Serialize(writer);
  writer.WriteInt32(static_cast<int32_t>(packets.size()));
  for (const auto& packet : packets) packet.Serialize(writer);
  return writer.Take();
}

std::vector<VisualizationPacket> GhostData::Decode() const {
  std::vector<VisualizationPacket> frames;
  frames.reserve(packets.size());
  for (const auto& packet : packets) frames.push_back(packet.Decode());
  return frames;
}

uint32_t GhostVerificationData::Encode_Fix32C(float value) {
  // The limit keeps the whole part within 16 signed bits, so the shift below loses nothing of it.
  double v = std::clamp(static_cast<double>(value), -32000.0, 32000.0);
  // Rounding down rather than towards zero keeps the fraction positive for negative values: -0.25
  // becomes -1 and 0.75.
  double i = std::floor(v);
  double f = std::clamp(v - i, 0.0, 1.0);
  // Whole part in the upper 16 bits, fraction in the lower. 1.5 gives 1 and floor(32767.5) =
  // 32767, so 0x00017FFF; -0.25 gives 0xFFFFBFFF. Scaling by 65535 and not 65536 keeps even a
  // fraction of 1.0 out of the upper half.
  return (static_cast<uint32_t>(static_cast<int32_t>(i)) << 16) | static_cast<uint32_t>(std::floor(f * 65535));
}

// The order of the list is the format: 14 values of 4 bytes, 56 in all, with no names or count
// written.
void GhostVerificationData::Serialize(BinaryWriter& writer) const {
  for (float value : {base_TopSpeed, base_Acceleration, base_Traction, base_Suspension, maxSpeed, accelerationTime,
                      enginePower, minDownforce, maxDownforce, minLandingBoost, maxLandingBoost, landingPenaltyForce,
                      softTerrainEnginePowerLoss, hillClimbEnginePowerLoss})
    writer.WriteUInt32(Encode_Fix32C(value));
}

}  // namespace dravik
