/*
 * Checks the locked form of a racer, a snapshot of name, icon, avatar and car: how it is written
 * to bytes and read back, how it is built from a player's identity, and how PlayerDetails lays a
 * ghost's override over it. SampleRacer and Write feed the binary tests. Reading takes a format
 * number, 7 for the form with mass and 6 for the one without, and a failed read yields an empty
 * result instead of a partial racer.
 */
#include <gtest/gtest.h>

#include "data/identity/player_details.h"
#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"
#include "data/fixture.h"

namespace dravik {
namespace {

LockedPlayerState SampleRacer() {
  auto car = LockedCarState::Create_CopyWithReplacedStats(
      LockedCarState::Create_VisualsOnly("DRAVIK_BASIC", std::vector<CustomizationValue>{
                                                             {CustomizationType::Paint, "PAINT_RED"},
                                                             {CustomizationType::Decal, "DECAL_STRIPES"}}),
      {0.25f, 0.5f, 0.75f, 1.0f});
  DataAvatarState avatar{"FEMALE", "E0AC69", {{"HELMET", "HELMET_OPEN"}, {"JACKET", "JACKET_NONE"}}};
  return LockedPlayerState::Create_Dynamic("Mira", DataPlayerIcon::Create("ICON_WHEEL", ""), avatar, car);
}

Bytes Write(const LockedPlayerState& state) {
  BinaryWriter writer;
  state.Room_Serialize(writer);
  return writer.Take();
}

TEST(RacerIdentity, BinaryFormRoundTripsAndReadsTheOlderForm) {
  auto state = SampleRacer();
  auto bytes = Write(state);
  BinaryReader reader(bytes);
  auto back = LockedPlayerState::Room_Deserialize(reader, 7);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, state);
  EXPECT_TRUE(reader.AtEnd());
  // Full stat values are thousandths: 0.25 gives 250.
  EXPECT_EQ(back->CarState().GetFullStatValue(StatId::Engine), 250);
  EXPECT_EQ(back->PlayerIcon().badgeId, "");

  // The older form has no mass: drop its four bytes after the steering.
  BinaryWriter head;
  // These writes repeat the strings that come before the car's floats, so head.Size() is the
  // offset of the steering and 4 more bytes lead to the mass. A field added ahead of the floats
  // has to be added here too.
  head.WriteString("");
  head.WriteString("Mira");
  head.WriteString("ICON_WHEEL");
  head.WriteString("");
  head.WriteString("DRAVIK_BASIC");
  size_t massAt = head.Size() + 4;
  Bytes old = bytes;
  old.erase(old.begin() + static_cast<long>(massAt), old.begin() + static_cast<long>(massAt) + 4);
  BinaryReader oldReader(old);
  auto fromOld = LockedPlayerState::Room_Deserialize(oldReader, 6);
  ASSERT_TRUE(fromOld);
  // The missing mass is filled with 25. The avatar lies behind the gap, so its match shows that
  // the reader stayed in step.
  EXPECT_EQ(fromOld->CarState().HiddenStats().mass, 25.0f);
  EXPECT_EQ(fromOld->AvatarState(), state.AvatarState());
  EXPECT_TRUE(oldReader.AtEnd());
}

TEST(RacerIdentity, HostileBytesFailInsteadOfAllocating) {
  auto bytes = Write(SampleRacer());
  // Every truncation fails.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // The reader sees the first n bytes only; the last round is short by a single byte.
    BinaryReader reader(ByteView(bytes.data(), n));
    EXPECT_FALSE(LockedPlayerState::Room_Deserialize(reader, 7)) << n;
  }
  // A customisation count far beyond the remaining bytes, and a negative one.
  for (int32_t count : {0x7fffffff, -1}) {
    // A car record by hand, up to the customisation count. The final integer leaves 4 bytes after
    // the count, far fewer than 2147483647 entries need.
    BinaryWriter w;
    w.WriteString("DRAVIK_BASIC");
    w.WriteFloat(1);
    w.WriteFloat(25);
    w.WriteInt32(count);
    w.WriteInt32(0);
    BinaryReader reader(w.Data());
    EXPECT_FALSE(LockedCarState::Room_Deserialize(reader, 7)) << count;
  }
}

TEST(RacerIdentity, RenamesIdentitiesThatMustNotBeShown) {
  auto bytes = Write(SampleRacer());
  BinaryReader reader(bytes);
  // Returning a name replaces the one read; nullopt gives no replacement.
  auto renamed = LockedPlayerState::Room_Deserialize(reader, 7, [](const std::string&, const std::string& name) {
    return name == "Mira" ? std::optional<std::string>("Player") : std::nullopt;
  });
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->PlayerName(), "Player");
}

TEST(RacerIdentity, LocksTheSelectedCarOrNothing) {
  auto blob = json::Parse<StaticDataBlob>(test::ReadFixture("static_data.json")).value();
  auto identity = json::Parse<PlayerIdentity>(test::ReadFixture("player_state.json")).value();
  auto locked = LockedPlayerState::Create_FromIdentity(blob, identity, "You");
  ASSERT_TRUE(locked);
  auto& car = locked->CarState();
  // Engine: level 2 steps 10+5+5, one rare part +3, mentor level 1 +2. Order Engine, Nitro, Handling, Traction.
  ASSERT_TRUE(car.FullStatValues());
  EXPECT_EQ(*car.FullStatValues(), (LockedCarState::StatValues{{StatId::Engine, 25},
                                                              {StatId::Nitro, 8},
                                                              {StatId::Handling, 6},
                                                              {StatId::Traction, 4}}));
  EXPECT_EQ(car.HiddenStats().mass, 25.0f);
  EXPECT_EQ(car.GetCurrentCustomizationsMapped()[CustomizationType::PaintColor], "PAINT_COLOR_DRAVIK_BASIC_DEFAULT");

  identity.selectedCarID = "";  // the shared default car at its minimum
  ASSERT_TRUE(LockedPlayerState::Create_FromIdentity(blob, identity, "You"));
  // Without the level steps, the part and the mentor bonus the engine falls from 25 to its base of
  // 10.
  EXPECT_EQ(LockedCarState::Create_FromIdentity(blob, identity)->GetFullStatValue(StatId::Engine), 10);

  identity.selectedCarID = "REMOVED_CAR";  // no locked state at all, rather than a racer without a car
  EXPECT_FALSE(LockedPlayerState::Create_FromIdentity(blob, identity, "You"));
}

// Hands out a pointer to its own member, so the test can edit visual after the racer exists and
// see the change in the next call.
struct FakeGhost : IGhostData {
  VisualOverride visual;
  const VisualOverride* GetVisualOverride() const override { return &visual; }
};

TEST(RacerIdentity, DetailsResolveLooksThroughTheGhostOverride) {
  auto state = std::make_shared<const LockedPlayerState>(SampleRacer());
  auto ghostless = PlayerDetails::Create_Bot(true, state, 2, nullptr);
  EXPECT_TRUE(ghostless.IsLocalBot());
  EXPECT_FALSE(ghostless.IsLocalGhost());
  // The id carries this marker even without a ghost, so it does not tell ghosts from other bots;
  // IsLocalGhost does.
  EXPECT_NE(ghostless.PlayerId()->find("_LocalGhost_"), std::string::npos);
  EXPECT_NE(PlayerDetails::Create_Bot(false, state, 2, nullptr).PlayerId(), ghostless.PlayerId());

  auto ghost = std::make_shared<FakeGhost>();
  ghost->visual.playerName = "Rival";
  ghost->visual.customizations = std::vector<CustomizationValue>{{CustomizationType::Paint, "PAINT_BLUE"}};
  auto racer = PlayerDetails::Create_Bot(true, state, 3, ghost);
  EXPECT_TRUE(racer.IsLocalGhost());
  EXPECT_EQ(racer.PlayerName(), "Rival");
  EXPECT_EQ(racer.PlayerIcon().iconId, "ICON_WHEEL");                               // no icon override
  EXPECT_EQ(racer.Customizations()[CustomizationType::Paint], "PAINT_RED");        // no car id: locked looks
  // Customisations count only together with a car id. Once the id is set, missing ones mean an
  // empty look, not the locked car's paint, while CarState stays the locked car.
  ghost->visual.carId = "OTHER_CAR";
  EXPECT_EQ(racer.Customizations()[CustomizationType::Paint], "PAINT_BLUE");
  ghost->visual.customizations.reset();
  EXPECT_TRUE(racer.Customizations().empty());
  EXPECT_EQ(racer.CarState().CarId(), "DRAVIK_BASIC");
  // The name here is the locked one, not the override's.
  EXPECT_EQ(racer.ToString(), "PLAYER-3_Mira[LocalGhost]");

  auto shown = PlayerDetails::Create_VisualOnly("DRAVIK_BASIC", DataAvatarState::Dummy());
  EXPECT_TRUE(shown.IsVisualOnly());
  EXPECT_FALSE(shown.PlayerId());
  EXPECT_EQ(shown.CarState().GetFullStatValue(StatId::Engine), 0);
  EXPECT_EQ(shown.CarState().StatAverage(), 0);
}

TEST(RacerIdentity, ReplacedStatsTruncate) {
  // The second value is Handling, though the order of StatValues puts Nitro there. 0.2999 becomes
  // 299, where rounding would give 300.
  auto car = LockedCarState::Create_CopyWithReplacedStats(LockedCarState::Create_DummyFromCarId("X"),
                                                          {0.2999f, 0.25f, 0.0f, 0.9999f});
  EXPECT_EQ(car.GetFullStatValue(StatId::Engine), 299);
  EXPECT_EQ(car.GetFullStatValue(StatId::Handling), 250);
  EXPECT_EQ(car.GetFullStatValue(StatId::Traction), 999);
}

}  // namespace
}  // namespace dravik
