// Ghosts in real races on a flat track: the player's run becomes a ghost file, and that file, served
// back, drives the same line under another name and finishes on its recorded time; slots with no
// recording are raced by bots that move and finish on their own times. And the ghosts manager's
// choice of who takes which grid slot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "data/store/server_static_data.h"
#include "engine/core/files.h"
#include "engine/physics/physics.h"
#include "race/ghosts/ghost_recorder.h"
#include "race/ghosts/ghosts_manager.h"
#include "race/session/game_session.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/track/track_root.h"
#include "race/session/session_fixture.h"
#include "support/world_fixture.h"
#include "toolbox/text/random_name.h"

namespace dravik::testing {
namespace {

// Shortest distance from p to the line through the recorded points. Each segment is tried by
// projecting p on it and clamping to its ends: from (0,0,0) to (0,0,10) with p at (3,0,4), t is
// 0.4 and the distance 3. A path of fewer than two points gives 1e9, which fails any sensible
// limit.
float DistanceToPath(const std::vector<Vec3>& path, Vec3 p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vec3 a = path[i], ab = path[i + 1] - a;
    float len2 = Dot(ab, ab);
    // Two equal points in a row, as from a car standing still, would divide by zero; their segment
    // counts as a single point.
    float t = len2 > 0 ? Clamp01(Dot(p - a, ab) / len2) : 0;
    best = std::min(best, Magnitude(p - (a + ab * t)));
  }
  return best;
}

// Puts a ghosts manager and a recorder on one object in a world with a track. The data folder
// carries the process id, so test processes running side by side do not read each other's ghosts.
class GhostRace : public SessionWorldTest {
 protected:
  GhostRace()
      : SessionWorldTest({{150, 0}, {100, 50}, {150, 0}}),
        folder(std::filesystem::temp_directory_path() / ("dravik_ghost_race_" + std::to_string(::getpid()))) {
    auto object = Object::Create("Ghosts");
    manager = object->Add<GhostsManager>();
    manager->SetStaticData(&staticData);
    recorder = object->Add<GhostRecorder>();
    // Clears what an earlier process with the same id may have left, since stray files could be
    // fetched as ghosts.
    std::filesystem::remove_all(folder);
    GhostsManager::SetDataFolder(folder);
    RandomName::Load("Zed\nYara\nXio\n");
  }
  ~GhostRace() override { std::filesystem::remove_all(folder); }

  // Started and counted down: the race runs.
  Ref<GameSession> Run(std::shared_ptr<SessionParams> params) {
    auto session = StartSession(std::move(params));
    EXPECT_EQ(session->SessionState(), GameSession::State::WaitToStart);
    session->StartCountdown(Time::Now());
    while (session->SessionState() == GameSession::State::Countdown) Step();
    return session;
  }

  // Gives the first racer of the type, or an empty Ref when there is none, so a caller unsure of
  // the type has to check before use.
  static Ref<PlayerDataRoot> Racer(const GameSession& session, PlayerDetails::Type type) {
    for (const auto& root : session.PlayerDatas())
      if (root->Details()->PlayerType() == type) return root;
    return {};
  }

  // Writes a ghost file where the development store keeps the track's runs for a slot.
  void Keep(const Bytes& file, int32_t slot, int n) {
    // The number n has to differ between files of one slot, or the later one overwrites the
    // earlier.
    auto dir = GhostsManager::GetLocalGhostDataPath() / "track_Desert" / std::to_string(slot);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("data_ghost_" + std::to_string(n) + ".ghost"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }

  // Slots may repeat: {2, 2, 4} asks for two runs of slot 2 and one of slot 4. Clearing first
  // drops the ghosts and dummies of an earlier fetch, which GetGhosts would otherwise go on
  // handing out.
  void FetchKept(const std::vector<int32_t>& slots, std::vector<InvalidDetails> known = {}) {
    request::GhostQuery query;
    query.trackId = "track_Desert";
    query.startPosition = slots;
    manager->ClearData();
    manager->Debug_FetchLocalGhostData(query, slots, std::make_shared<std::vector<InvalidDetails>>(std::move(known)));
  }

  std::filesystem::path folder;
  Ref<GhostsManager> manager;
  Ref<GhostRecorder> recorder;
};

using Type = PlayerDetails::Type;

TEST_F(GhostRace, ThePlayersRunServedBackDrivesTheSameLineAndFinishesOnItsTime) {
  auto first = Run(Params(GameMode::Career, {1}, {}, false));
  auto player = Racer(*first, Type::LocalPlayer);
  std::vector<Vec3> path;
  // The 60 second limit makes a car that never arrives fail the assertion below, where the loop
  // would otherwise run for ever.
  while (player->Logic()->CurrentState() != CarLogic::State::Finished && first->GetCurrentRaceTime() < 60) {
    Step();
    path.push_back(player->Logic()->Position());
  }
  ASSERT_EQ(player->Logic()->CurrentState(), CarLogic::State::Finished);
  const auto& scores = first->GetSessionScore().Scores();
  ASSERT_EQ(scores.size(), 1u);
  float raceTime = scores[0].RaceTime;
  auto* car = dynamic_cast<const PlayerCarLogic*>(player->Logic().Get());
  int steps = car->Recording().ticks;
  // The simulation takes 45 steps a second, so the tolerance of 0.05 s allows about two steps of
  // difference.
  EXPECT_NEAR(steps / 45.0f, raceTime, 0.05f) << "steps sampled from launch to the line";
  std::string text = recorder->BuildPlayerGhost(raceTime, 17, player);
  Bytes file(text.begin(), text.end());

  const uint8_t head[] = {7, 0, 0, 0, 10, 0, 0, 0};
  ASSERT_GT(file.size(), 12u);
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), file.begin()));
  int32_t ms = file[8] | file[9] << 8 | file[10] << 16 | file[11] << 24;
  // Widened to double before multiplying, because a float product could round up to the next whole
  // millisecond and floor to the wrong one.
  EXPECT_EQ(ms, static_cast<int32_t>(std::floor(static_cast<double>(raceTime) * 1000)));
  // Whole division drops an unfinished group of steps. A run of 30 s has 1350 steps, which makes
  // 337 frames here and 15 race times below, one for each 90 steps.
  size_t frames = static_cast<size_t>(steps / 4);
  size_t countAt = file.size() - frames * GhostPacketData::SIZE - 4;
  EXPECT_EQ(file[countAt] | file[countAt + 1] << 8, static_cast<int>(frames)) << "a frame every 4 steps, nothing after";
  auto parsed = GhostData::Parse(file, nullptr);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->InputData().raceTimes.size(), static_cast<size_t>(steps / 90));
  EXPECT_FALSE(parsed->InputData().targetLanes.empty());
  EXPECT_FALSE(parsed->InputData().controlFlags.empty());
  // The first race is taken down before the second starts. What is needed later (path, raceTime,
  // file and parsed) does not belong to the session; car does, and must not be used from here on.
  Object::Destroy(first->OwnerRef());
  Step();

  // Served back for an event against ghosts, read with the player's identity in the race.
  Keep(file, 1, 1);
  // The run was recorded under the local player's name, "me", and that name is passed as already
  // known, so reading the file has to give the ghost another one.
  FetchKept({1}, {{std::nullopt, "me"}});
  ASSERT_TRUE(manager->GhostsReady());
  SessionGhosts ghosts;
  for (auto& g : manager->GetGhosts({2}, GhostData::Sorting::None, {})) ghosts.push_back(g);
  ASSERT_EQ(ghosts.size(), 1u);
  EXPECT_EQ(ghosts[0]->MappedStartIndex(), 2) << "its own slot is the player's";
  auto second = Run(Params(GameMode::Event, {1, 2}, ghosts, true));
  auto ghost = Racer(*second, Type::LocalGhost);
  ASSERT_TRUE(ghost);
  EXPECT_NE(ghost->Details()->OriginalPlayerState()->PlayerName(), "me") << "shown under another name";
  float worst = 0;
  std::optional<float> crossedAt;
  // Allows 2 seconds beyond the recorded time, so a ghost that is late or stuck ends the loop with
  // crossedAt empty.
  while (!crossedAt && second->GetCurrentRaceTime() < raceTime + 2) {
    Step();
    if (ghost->Logic()->CurrentState() == CarLogic::State::Finished)
      crossedAt = second->GetCurrentRaceTime();
    else if (second->GetCurrentRaceTime() > 0.3f)
      worst = std::max(worst, DistanceToPath(path, ghost->Logic()->Position()));
  }
  // This measures only how far the ghost strays sideways from the line, not when it passes a
  // point; the crossing time below covers the timing.
  EXPECT_LT(worst, 1.5f) << "metres off the recorded line";
  ASSERT_TRUE(crossedAt);
  // The crossing is noticed only at the end of a step, about 0.022 s apart, hence a wider
  // tolerance than for the score, which is taken from the file's own time.
  EXPECT_NEAR(*crossedAt, raceTime, 0.05f);
  auto result = second->GetSessionScore().GetOpponentResult(*ghost->Details()->PlayerId());
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->second.RaceTime, parsed->RaceTime(), 1e-3f) << "scored on its recorded time";
}

TEST_F(GhostRace, WithNoGhostsEverySlotIsRacedByAMovingBot) {
  SessionGhosts dummies;
  // Nothing has been fetched, so each of the three slots gets a dummy, and the session turns those
  // into bots.
  for (auto& g : manager->GetGhosts({2, 3, 4}, GhostData::Sorting::None, {})) dummies.push_back(g);
  auto session = Run(Params(GameMode::Event, {1, 2, 3, 4}, dummies, true));
  ASSERT_EQ(session->PlayerDatas().size(), 4u);
  std::vector<float> start;
  for (const auto& root : session->PlayerDatas()) start.push_back(root->Logic()->RelativeSplinePosition());
  StepSeconds(4);
  // Starts at 1 because the local player is the first racer; the other three have to be bots that
  // have moved on from their starting place.
  for (size_t i = 1; i < session->PlayerDatas().size(); ++i) {
    const auto& root = session->PlayerDatas()[i];
    EXPECT_EQ(root->Details()->PlayerType(), Type::LocalBot);
    EXPECT_GT(root->Logic()->RelativeSplinePosition(), start[i] + 0.05f) << "bot " << i << " moves";
  }
  auto local = Racer(*session, Type::LocalPlayer);
  while (local->Logic()->CurrentState() != CarLogic::State::Finished && session->GetCurrentRaceTime() < 60) Step();
  // Bots may still be on the track when the player is done. This brings them to an end, and each
  // score must then hold a real time, not zero.
  session->FinishGhosts();
  StepSeconds(3);
  for (const auto& score : session->GetSessionScore().Scores()) EXPECT_GT(score.RaceTime, 1.0f) << "none at 0:00.000";
}

TEST_F(GhostRace, GhostsKeepTheirRecordedSlotsWhereFreeAndDummiesFillTheRest) {
  // Three empty frames are enough to make this a ghost and not a dummy, which is what a file
  // without frames would read as.
  auto recorded = [](int32_t slot, float seconds) {
    std::vector<GhostPacketData> frames(3);
    auto state = std::make_shared<LockedPlayerState>(
        LockedPlayerState::Create_Dynamic("r", {}, {}, LockedCarState::Create_DummyFromCarId("buggy")));
    return GhostData(frames, {}, seconds, 5, slot, state).ConvertToRawBinary();
  };
  // Slots 0 and 1 both recorded at 2, slot 2 at 4.
  Keep(recorded(2, 30), 2, 1);
  Keep(recorded(2, 30), 2, 2);
  Keep(recorded(4, 20), 4, 3);
  FetchKept({2, 2, 4});
  ASSERT_EQ(manager->GhostCount(), 3);
  // Ghosts 0 and 1 both want slot 2 and the later one keeps it, while ghost 2 gets its own slot 4.
  // That leaves 1 and 3: ghost 0 takes the last of them, 3, and a dummy fills 1.
  auto ghosts = manager->GetGhosts({1, 2, 3, 4}, GhostData::Sorting::None, {});
  ASSERT_EQ(ghosts.size(), 4u);
  EXPECT_EQ(ghosts[0]->MappedStartIndex(), 3) << "the first slot takes the last free position";
  EXPECT_EQ(ghosts[1]->MappedStartIndex(), 2) << "of two at one slot, the later keeps it";
  EXPECT_EQ(ghosts[2]->MappedStartIndex(), 4);
  EXPECT_TRUE(ghosts[3]->IsDummy());
  EXPECT_EQ(ghosts[3]->MappedStartIndex(), 1);
  // The times are 30, 30 and 20 seconds, so ghost 2 leads. The comparisons are by pointer: asking
  // again gives the same objects in another order.
  auto byTime = manager->GetGhosts({1, 2, 3, 4}, GhostData::Sorting::Time, {});
  EXPECT_EQ(byTime[0], ghosts[2]) << "fastest first";
  EXPECT_EQ(byTime[3], ghosts[3]) << "the same dummy, after the ghosts";

  // More ghosts than positions: the one left without a slot is not raced.
  FetchKept({2, 2, 4});
  // Slot 2 goes to one of its two ghosts and slot 4 to the third. The loser finds no free
  // position, and it is left out of the result, not returned with -1.
  auto two = manager->GetGhosts({2, 4}, GhostData::Sorting::None, {});
  ASSERT_EQ(two.size(), 2u);
  for (const auto& g : two) EXPECT_NE(g->MappedStartIndex(), -1);

  manager->ClearData();
  auto dummies = manager->GetGhosts({2, 3, 4}, GhostData::Sorting::None, {});
  ASSERT_EQ(dummies.size(), 3u);
  // Dummies take the free positions from the last to the first, just as displaced ghosts do.
  EXPECT_EQ(dummies[0]->MappedStartIndex(), 4);
  EXPECT_EQ(dummies[1]->MappedStartIndex(), 3);
  EXPECT_EQ(dummies[2]->MappedStartIndex(), 2);
  EXPECT_FALSE(dummies[0]->PlayerState()->CarState().CarId().empty()) << "a car of the static data";
  // Equal here means the same objects, so repeated calls cannot swap the opponents of a race being
  // set up.
  EXPECT_EQ(manager->GetGhosts({2, 3, 4}, GhostData::Sorting::None, {}), dummies) << "reused until cleared";
}

}  // namespace
}  // namespace dravik::testing
