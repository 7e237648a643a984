// The ghost file: what a recording writes, what reading gives back, and the files that must not read.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/io/binary.h"
#include "race/ghosts/ghost_data.h"
#include "support/world_fixture.h"
#include "toolbox/text/random_name.h"

namespace dravik::testing {
namespace {

// Builds a racer with a chosen public id. Create_Dynamic takes no id, so the state is serialized,
// its leading empty id is swapped for the wanted one, and the result is read back.
std::shared_ptr<const LockedPlayerState> Driver(const std::string& id, std::string name) {
  auto state = LockedPlayerState::Create_Dynamic(std::move(name), {"icon_1", ""}, {},
                                                 LockedCarState::Create_DummyFromCarId("buggy"));
  BinaryWriter w;
  state.Room_Serialize(w);
  Bytes bytes = w.Take();
  // A made-up racer has no public id (one length byte of 0); a recorded one carries its account's.
  BinaryWriter withId;
  withId.WriteString(id);
  // Dropping exactly one byte is right only while the id comes first and is empty. With an id of
  // "" the bytes come out as they were.
  withId.WriteBytes(ByteView(bytes).subspan(1));
  Bytes idBytes = withId.Take();
  BinaryReader reader(idBytes);
  return std::make_shared<LockedPlayerState>(*LockedPlayerState::Room_Deserialize(reader, 7));
}

// Frame i has z equal to i and drift on when i is a multiple of 3, so a decoded frame shows which
// one it was: frame 111 lies at z 111, and frame 3 is drifting.
GhostData Recording(int frames, float seconds, const std::string& id = "pid-1", std::string name = "Ana") {
  std::vector<GhostPacketData> packets;
  for (int i = 0; i < frames; ++i) {
    VisualizationPacket p;
    p.common.physicsPosition = {1, 2, static_cast<float>(i)};
    p.common.driftEngaged = i % 3 == 0;
    packets.push_back(GhostPacketData::Encode(p));
  }
  BotInputData inputs;
  inputs.raceTimes = {{0.2f, 2.0f}, {0.4f, 4.0f}};
  inputs.targetLanes = {{0.0f, 0.5f}};
  inputs.controlFlags = {{0.1f, PacketFlags(0b1000)}};
  inputs.minigameResult = 0.75f;
  return GhostData(std::move(packets), inputs, seconds, 31, 3, Driver(id, std::move(name)));
}

TEST(GhostFile, ARecordingWritesItsHeaderAndFramesAndReadsBackWhole) {
  // The seconds end in half a millisecond on purpose: 61.2345 s is 61234.5 ms, which tells
  // flooring (61234) from rounding up (61235).
  GhostData ghost = Recording(112, 61.2345f);
  Bytes file = ghost.ConvertToRawBinary();
  // Two little-endian 32-bit numbers, the version 7 and the frame rate 10, which Version() and
  // Fps() give back below.
  const uint8_t head[] = {7, 0, 0, 0, 10, 0, 0, 0};
  ASSERT_GE(file.size(), 12u);
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), file.begin()));
  EXPECT_EQ(file[8] | file[9] << 8 | file[10] << 16 | file[11] << 24, 61234) << "milliseconds, floored";
  // The frame count, then exactly 112 frames of 61 bytes and nothing after them.
  size_t countAt = file.size() - 112 * 61 - 4;
  // Only the low byte of the count is compared, which is enough for 112; a recording of 256 frames
  // or more would need the next byte too.
  EXPECT_EQ(file[countAt], 112);

  auto back = GhostData::Parse(file, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Version(), 7);
  EXPECT_EQ(back->Fps(), 10);
  // The time read back is the floored one. The tolerance of 0.0001 is finer than the 0.0005 s that
  // were cut off, so it would notice the unfloored value.
  EXPECT_NEAR(back->RaceTime(), 61.234f, 1e-4f);
  EXPECT_EQ(back->RaceStars(), 31);
  EXPECT_EQ(back->StartIndex(), 3);
  // A file holds only the recorded slot; -1 means that no grid slot of a race has been given out
  // yet.
  EXPECT_EQ(back->MappedStartIndex(), -1);
  EXPECT_EQ(*back->PlayerState(), *ghost.PlayerState());
  EXPECT_EQ(back->InputData().targetLanes.size(), 1u);
  EXPECT_NEAR(back->InputData().minigameResult, 0.75f, 1e-4f);
  EXPECT_FALSE(back->IsDummy());
  auto frames = back->Decode();
  ASSERT_EQ(frames.size(), 112u);
  EXPECT_NEAR(frames[111].common.physicsPosition.z, 111, 1e-3f);
  EXPECT_TRUE(frames[3].common.driftEngaged);
  EXPECT_EQ(back->ConvertToRawBinary(), file) << "read and written again, byte for byte";
}

TEST(GhostFile, NoFramesIsADummyWithItsIdentityAndAnyVersionIsRead) {
  auto empty = GhostData::Parse(Recording(0, 12).ConvertToRawBinary(), nullptr);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->IsDummy());
  EXPECT_EQ(empty->PlayerState()->PlayerName(), "Ana");
  EXPECT_NEAR(empty->RaceTime(), 12, 1e-4f);
  EXPECT_EQ(empty->InputData().raceTimes.size(), 2u);

  Bytes later = Recording(2, 5).ConvertToRawBinary();
  // The version is stored low byte first, so changing this one byte turns 7 into 8.
  later[0] = 8;  // a newer writer's file of the same layout
  auto read = GhostData::Parse(later, nullptr);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Version(), 8);
  EXPECT_EQ(read->ConvertToRawBinary()[0], 8) << "the file's version is kept";
}

TEST(GhostFile, CutShortOversizedCountsAndTimelessRunsDoNotRead) {
  Bytes file = Recording(3, 5).ConvertToRawBinary();
  // Tries each proper prefix, the empty one included, so a cut at any field boundary or inside a
  // field has to fail and give a reason.
  for (size_t n = 0; n < file.size(); ++n) {
    std::string error;
    EXPECT_FALSE(GhostData::Parse(ByteView(file).first(n), nullptr, &error)) << n << " bytes";
    EXPECT_FALSE(error.empty());
  }
  auto patchCount = [&](int32_t count) {
    Bytes f = file;
    // The count sits in the 4 bytes before the frames: 3 frames of 61 bytes put it 187 bytes from
    // the end. This offset is tied to the recording of 3 frames made above.
    size_t at = f.size() - 3 * 61 - 4;
    // Going through uint32_t keeps the bit pattern of a negative count: -5 is written as FB FF FF
    // FF.
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
    return f;
  };
  // Four frames need 244 bytes and only 183 follow the count.
  EXPECT_FALSE(GhostData::Parse(patchCount(4), nullptr)) << "one frame more than the file holds";
  // This count would ask for about 131 billion bytes, so it has to be held against the bytes left
  // before any memory is reserved.
  EXPECT_FALSE(GhostData::Parse(patchCount(0x7fffffff), nullptr)) << "checked before allocating";
  // The three frames still follow the count here, and the file reads all the same: bytes left over
  // do not make it fail.
  auto negative = GhostData::Parse(patchCount(-5), nullptr);
  ASSERT_TRUE(negative);
  EXPECT_TRUE(negative->IsDummy()) << "a count below one is a dummy";

  for (int32_t ms : {0, -1000}) {
    Bytes f = file;
    // The race time is the third 32-bit field, at byte 8, in milliseconds.
    for (int i = 0; i < 4; ++i) f[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(ms) >> (8 * i));
    std::string error;
    EXPECT_FALSE(GhostData::Parse(f, nullptr, &error)) << ms;
    EXPECT_NE(error.find("race time"), std::string::npos) << error;
  }
}

TEST(GhostFile, OlderVersionsReadWithTheirDefaults) {
  // Files of three versions, also the fuzzer's seeds: 5 has no start-game result, 5 and 6 no car mass.
  struct Case {
    const char* file;
    // The expected values are the defaults where a version lacks the field: 0.5 for the result in
    // version 5, and a mass of 25 in versions 5 and 6. The 30 in the last row comes from the file
    // and differs from the default, so it proves that the field is read.
    float minigame, mass;
    size_t frames;
  } cases[] = {{"v5_dummy", 0.5f, 25, 0}, {"v6_one_frame", 0.75f, 25, 1}, {"v7_three_frames", 0.75f, 30, 3}};
  for (const auto& c : cases) {
    auto bytes = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../tools/fuzz/corpus/ghost" / c.file);
    ASSERT_TRUE(bytes) << c.file;
    std::string error;
    auto ghost = GhostData::Parse(AsBytes(*bytes), nullptr, &error);
    ASSERT_TRUE(ghost) << c.file << ": " << error;
    EXPECT_NEAR(ghost->InputData().minigameResult, c.minigame, 1e-4f) << c.file;
    EXPECT_EQ(ghost->PlayerState()->CarState().HiddenStats().mass, c.mass) << c.file;
    EXPECT_EQ(ghost->Packets().size(), c.frames) << c.file;
    EXPECT_EQ(ghost->PlayerState()->PlayerName(), "Ana");
    EXPECT_EQ(ghost->InputData().controlFlags.size(), 2u);
  }
}

class GhostNames : public WorldTest {};

TEST_F(GhostNames, ARacerAlreadyInTheRaceIsShownUnderAnotherName) {
  // With a single name in the list, the replacement is known in advance.
  RandomName::Load("Zed\n");
  std::vector<InvalidDetails> known{{"me", "Ana"}};
  auto sameName = GhostData::Parse(Recording(1, 5, "pid-2", "Ana").ConvertToRawBinary(), &known);
  ASSERT_TRUE(sameName);
  EXPECT_EQ(sameName->PlayerState()->PlayerName(), "Zed") << "the local player's name, another id";
  EXPECT_EQ(sameName->PlayerState()->PublicId(), "pid-2");

  known.emplace_back("pid-3", "Bo");
  // Only the shown name changes; the public id stays that of the account, as the check below
  // confirms.
  auto sameId = GhostData::Parse(Recording(1, 5, "pid-3", "Bo").ConvertToRawBinary(), &known);
  EXPECT_EQ(sameId->PlayerState()->PlayerName(), "Zed") << "a second run of a racer already read";
  EXPECT_EQ(sameId->PlayerState()->PublicId(), "pid-3");

  std::vector<InvalidDetails> room{{std::nullopt, "Kai"}};
  // "Lu" differs from "Kai", so only the ids could match here: one absent, the other empty.
  auto noId = GhostData::Parse(Recording(1, 5, "", "Lu").ConvertToRawBinary(), &room);
  EXPECT_EQ(noId->PlayerState()->PlayerName(), "Lu") << "an absent id matches no empty one";
  room.emplace_back(*noId->PlayerState());
  auto otherMadeUp = GhostData::Parse(Recording(1, 5, "", "Mo").ConvertToRawBinary(), &room);
  EXPECT_EQ(otherMadeUp->PlayerState()->PlayerName(), "Mo") << "two made-up racers are not one by their empty ids";
}

TEST(GhostVerification, WordsAreClampedSixteenSixteen) {
  // The upper 16 bits hold the floor and the lower 16 the fraction times 65535, cut to a whole
  // number: 0.5 gives 32767.5 and so 32767.
  EXPECT_EQ(GhostVerificationData::Encode_Fix32C(1.5f), (1u << 16) | 32767u);
  // The floor of -0.25 is -1, which leaves a fraction of 0.75: 0.75 * 65535 is 49151.25, stored as
  // 49151.
  EXPECT_EQ(GhostVerificationData::Encode_Fix32C(-0.25f), (0xFFFFFFFFu << 16) | 49151u);
  // Too large a value is held at 32000 with a fraction of zero.
  EXPECT_EQ(GhostVerificationData::Encode_Fix32C(1e9f), 32000u << 16);
  BinaryWriter w;
  GhostVerificationData{}.Serialize(w);
  EXPECT_EQ(w.Size(), 56u);
}

}  // namespace
}  // namespace dravik::testing
