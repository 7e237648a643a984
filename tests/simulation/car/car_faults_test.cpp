// Mended faults: each test shows the sound behaviour where the plain reading would go wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "simulation/car/bot_car_logic.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/car/remote_car_logic.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

class CarFaults : public CarTest {
 protected:
  void Drive(double seconds) { Step(static_cast<int>(std::lround(seconds * 45)), 1.0 / 45); }
  template <class T>
  Ref<T> As(Ref<CarLogic> car) {
    return Ref<T>(dynamic_cast<T*>(car.Get()));
  }
};

TEST_F(CarFaults, StopClearsRunningBoostsSoAFinishedCarShowsNoFlames) {
  MakeTrack({{600, 0}});
  auto car = Add(PlayerDetails::Type::LocalBot, 0);  // bots take a launch boost
  Launch();
  Drive(0.1);
  ASSERT_TRUE(car->IsBoosting());
  car->Stop();
  EXPECT_FALSE(car->IsBoosting());
  EXPECT_FALSE(car->AllBoosts().empty()) << "the race result still lists it";
}

TEST_F(CarFaults, RespawnOnlyForARunningCarAndAStopMidFadeEndsIt) {
  MakeTrack({{600, 0}});
  auto car = Add(PlayerDetails::Type::LocalPlayer, 0);
  Launch();
  Drive(3);
  car->OnTrigger_Kill(std::nullopt, false);
  EXPECT_TRUE(car->IsRespawning());
  car->Stop();  // finished while the screen goes black
  Drive(0.5);
  EXPECT_FALSE(car->IsRespawning());

  car->OnTrigger_Kill(0.1f, false);  // a finished car in a kill volume
  EXPECT_FALSE(car->IsRespawning());
}

TEST_F(CarFaults, PlacingEndsTheDriftWithItsProgress) {
  MakeTrack({{100, 0}, {120, 90}, {300, 0}});
  auto car = Add(PlayerDetails::Type::LocalBot, 0);
  Launch();
  while (!car->IsInCorner() && race->RaceTime() < 20) Drive(1.0 / 45);
  Drive(1);
  ASSERT_TRUE(car->IsDrifting());
  ASSERT_GT(car->CornerProgress(), 0);
  car->SetPosition(car->RelativeSplinePosition());
  EXPECT_FALSE(car->IsDrifting());
  EXPECT_EQ(car->CornerProgress(), 0);
}

TEST_F(CarFaults, ARespawnBehindAPadLetsTheCarTakeItAgain) {
  MakeTrack({{800, 0}});
  CarTrack::Feature pad;
  pad.kind = CarTrack::Feature::Kind::Boost;
  pad.splineStart = 100 / 800.0f;
  pad.splineEnd = 105 / 800.0f;
  pad.boostId = 7;
  pad.autoTrigger = true;
  track->AddFeature(pad);
  auto car = Add(PlayerDetails::Type::LocalPlayer, 0);
  Launch();
  while (car->RelativeSplinePosition() < 0.2f) Drive(1.0 / 45);
  ASSERT_EQ(car->UsedBoosts(), std::vector<int>{7});
  car->OnTrigger_Kill(50 / 800.0f, false);  // back behind the pad, behind the fade
  Drive(0.3);
  EXPECT_TRUE(car->UsedBoosts().empty());
  Drive(5);
  EXPECT_EQ(car->UsedBoosts(), std::vector<int>{7}) << "the pad gives its boost again";
  EXPECT_EQ(car->AllBoosts().size(), 2u);
}

TEST_F(CarFaults, OnlyThePlayersPadsReachTheRacesFeedback) {
  MakeTrack({{800, 0}});
  auto pad = [](int id, float from, bool autoTrigger) {
    CarTrack::Feature f;
    f.kind = CarTrack::Feature::Kind::Boost;
    f.splineStart = from / 800.0f;
    f.splineEnd = (from + 5) / 800.0f;
    f.boostId = id;
    f.autoTrigger = autoTrigger;
    return f;
  };
  track->AddFeature(pad(1, 100, true));   // taken by itself
  track->AddFeature(pad(2, 200, false));  // needs a touch, which never comes
  auto car = Add(PlayerDetails::Type::LocalPlayer, 0);
  auto bot = Add(PlayerDetails::Type::LocalBot, 1);
  Launch();
  while ((car->RelativeSplinePosition() < 0.35f || bot->RelativeSplinePosition() < 0.35f) && race->RaceTime() < 60)
    Drive(1.0 / 45);
  ASSERT_EQ(car->UsedBoosts(), std::vector<int>{1});
  EXPECT_FALSE(bot->UsedBoosts().empty()) << "the bot takes pads too";
  EXPECT_EQ(race->PlayerFeats().boostsTaken, 1) << "the bot's pads are not the player's feats";
  EXPECT_EQ(race->PlayerFeats().boostsMissed, 1);
}

TEST_F(CarFaults, RemotePacketsFromASkewedClockStillSteer) {
  MakeTrack({{800, 0}});
  auto remote = As<RemoteCarLogic>(Add(PlayerDetails::Type::RemotePlayer, 0));
  Launch();
  Drive(2);
  auto now = [] { return static_cast<float>(Time::Realtime()); };
  VisualizationPacket p = remote->GenerateCurrentUpdateData();
  p.room.targetLane = 2;
  remote->UpdateFromRemotePacket(p, now() + 3);  // sent "in the future"
  EXPECT_EQ(remote->TargetLane(), 2);
  Drive(0.1);
  p.room.targetLane = -2;
  remote->UpdateFromRemotePacket(p, now() - 0.01f);
  EXPECT_EQ(remote->TargetLane(), -2) << "a future stamp must not block later packets";
  EXPECT_EQ(remote->SyncResets(), 0);
  EXPECT_TRUE(std::isfinite(remote->PositionOffset().x));
}

// A copy that starts 6 m behind its owner, fed at 11 packets a second with more latency than the gap
// between packets, closes on it to within a few centimetres. Each packet measures the error against
// the copy's own state at the packet's age (between two records), and the history already counts the
// offset still being blended in, so the new error adds to what is left of the old. (Replacing the
// offset instead, as a plain reading of the rule has it, throws the unblended rest away with every
// packet: the copy then trails by up to 2.3 m from the fourth second on at a quarter second's latency.)
// The owner drives on a twin track 60 m aside, as on its own device, so the two cars never touch.
// Its frames need not line up with the copy's: sent a fraction of a step after the copy's step (its
// state carried on by that fraction), a packet's age falls between two of the copy's records, and
// the copy is measured where it was at that age, between them.
TEST_F(CarFaults, ARemoteCopyBehindItsOwnerCatchesUpUnderLatency) {
  const struct {
    double latency;  // s
    double phase;    // the owner's frames after the copy's, in steps
  } cases[] = {{0.1, 0}, {0.25, 0}, {0.4, 0}, {0.25, 0.5}, {0.1, 0.3}};
  for (const auto& c : cases) {
    const double latency = c.latency;
    const double lead = c.phase / 45;
    auto copyTrack = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{{1600, 0}});
    auto copyGround = copyTrack->BuildGround();
    track = copyTrack;
    race = std::make_shared<HeadlessRace>(track);
    const Vec3 aside(60, 0, 0);
    auto ownerTrack = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{{1600, 0}}, aside, axis::FORWARD);
    auto ownerGround = ownerTrack->BuildGround();
    auto ownerRace = std::make_shared<HeadlessRace>(ownerTrack);
    auto owner = ownerRace->AddCar(PlayerDetails::Type::LocalBot, 0, values);
    auto copy = As<RemoteCarLogic>(Add(PlayerDetails::Type::RemotePlayer, 1));  // 6 m behind, one lane over
    ownerRace->StartCountdown();
    Launch();
    ASSERT_TRUE(ownerRace->Launched());
    struct Sent {
      double at;
      VisualizationPacket packet;
    };
    std::deque<Sent> line;
    float gapAt4 = 0, worstLate = 0;
    for (int step = 0; step < 10 * 45; ++step) {
      double now = Time::Realtime();
      if (step % 4 == 0) {
        auto packet = owner->GenerateCurrentUpdateData();
        packet.common.physicsPosition += packet.common.physicsVelocity * static_cast<float>(lead) - aside;
        line.push_back({now + lead, packet});
      }
      while (!line.empty() && line.front().at + latency <= now + 1e-6) {
        copy->UpdateFromRemotePacket(line.front().packet, static_cast<float>(line.front().at));
        line.pop_front();
      }
      Vec3 gap = owner->Position() - aside - copy->Position();
      gap.y = 0;
      if (step == 4 * 45) gapAt4 = Magnitude(gap);
      if (step >= 8 * 45) worstLate = std::max(worstLate, Magnitude(gap));
      Drive(1.0 / 45);
    }
    EXPECT_EQ(copy->SyncResets(), 0) << latency;
    EXPECT_LT(gapAt4, 1.5f) << "latency " << latency << ", phase " << c.phase;
    EXPECT_LT(worstLate, 0.05f) << "after eight seconds the copy still trails its owner; latency " << latency
                                << ", phase " << c.phase;
    EXPECT_NEAR(copy->AverageLatencyMs(), latency * 1000 + 10, 15) << latency;
    std::printf("latency %.2f s, phase %.1f: %.3f m apart at 4 s, at most %.4f m from 8 s on\n", latency, c.phase,
                gapAt4, worstLate);
    Object::Destroy(owner->OwnerRef());
    Object::Destroy(copy->OwnerRef());
    Object::Destroy(ownerGround);
    Object::Destroy(copyGround);
    Drive(1.0 / 45);
  }
}

TEST_F(CarFaults, BotWithUnusableRecordingDrivesByRulesAndNeverSeesNaN) {
  MakeTrack({{800, 0}});
  auto a = Object::Create("A")->Add<SharedCarLogic>();
  a->Build({});
  auto botA = As<BotCarLogic>(a->Initialize(PlayerDetails::Type::LocalBot));
  BotInputData noLanes;
  noLanes.controlFlags = {{0, PacketFlags(0)}};
  botA->SetRecording(noLanes, 40);
  auto state = std::make_shared<LockedPlayerState>();
  CarTrack::Reading r = track->Read(0.02f);
  botA->InitializeSimulation({CarData::Uniform(values, 500, {1, 25}), r.point, 0, r.direction,
                              PlayerDetails::Create_Bot(false, state, 2, nullptr), track, race});
  EXPECT_EQ(botA->CurrentBehavior(), BotCarLogic::Behavior::AI);

  auto b = Object::Create("B")->Add<SharedCarLogic>();
  b->Build({});
  auto botB = As<BotCarLogic>(b->Initialize(PlayerDetails::Type::LocalBot));
  BotInputData tiedTimes;
  tiedTimes.raceTimes = {{0.5f, 5}, {0.5f, 6}};
  tiedTimes.targetLanes = {{0, 0}};
  tiedTimes.controlFlags = {{0, PacketFlags(0)}};
  botB->SetRecording(tiedTimes, 40);
  r = track->Read(0.05f);
  botB->InitializeSimulation({CarData::Uniform(values, 500, {1, 25}), r.point + r.right * 3.0f, 3, r.direction,
                              PlayerDetails::Create_Bot(false, state, 3, nullptr), track, race});
  ASSERT_EQ(botB->CurrentBehavior(), BotCarLogic::Behavior::MatchTime);
  race->StartCountdown();
  Drive(3.2);
  botA->Launch();
  botB->Launch();
  Drive(3);
  EXPECT_TRUE(std::isfinite(botB->ThrottleGain()));
  EXPECT_TRUE(std::isfinite(botB->LatestTimeOffset()));
  EXPECT_GT(FlatSpeed(botA), 20);
  EXPECT_GT(FlatSpeed(botB), 20);
}

// A track whose spline has no defined radius anywhere.
class NoRadiusTrack final : public CarTrack {
 public:
  explicit NoRadiusTrack(std::shared_ptr<SimpleTrack> inner) : inner(std::move(inner)) {}
  Reading Read(float t) const override { return inner->Read(t); }
  float Length() const override { return inner->Length(); }
  int ApproxCount() const override { return inner->ApproxCount(); }
  float ApproxParameter(int i) const override { return inner->ApproxParameter(i); }
  int NearestApproxIndex(int from, Vec3 p) const override { return inner->NearestApproxIndex(from, p); }
  int ClosestApproxIndex(float t) const override { return inner->ClosestApproxIndex(t); }
  float NearestParameter(Vec3 p) const override { return inner->NearestParameter(p); }
  float CurvatureRadius(float) const override { return std::nanf(""); }
  bool IsBelowKillPlane(Vec3 p) const override { return inner->IsBelowKillPlane(p); }
  float LaneRange() const override { return inner->LaneRange(); }
  std::span<const Feature> Features() const override { return inner->Features(); }
  std::shared_ptr<SimpleTrack> inner;
};

TEST_F(CarFaults, ACornerWithoutARadiusCountsAsStraight) {
  MakeTrack({{50, 0}, {300, 90}, {300, 0}});
  auto noRadius = std::make_shared<NoRadiusTrack>(track);
  race = std::make_shared<HeadlessRace>(noRadius);
  auto car = race->AddCar(PlayerDetails::Type::LocalPlayer, 0, values);
  Launch();
  Drive(6);
  ASSERT_TRUE(car->IsInCorner());
  EXPECT_TRUE(std::isfinite(car->SpeedSmooth()));
  EXPECT_GT(FlatSpeed(car), 20);
}

TEST_F(CarFaults, ALeaverTurnedIntoABotKeepsItsStartAndEveryHolderSeesTheBot) {
  MakeTrack({{800, 0}});
  auto remote = Add(PlayerDetails::Type::RemotePlayer, 2);
  Launch();
  Drive(2);
  auto shared = remote->SharedLogic();
  int start = remote->StartSplineIndex();
  int id = remote->LogicId();
  auto bot = shared->Initialize(PlayerDetails::Type::LocalBot);
  Step(1, 1.0 / 45);
  EXPECT_FALSE(remote) << "the remote driver is gone";
  ASSERT_TRUE(As<BotCarLogic>(shared->Logic()));
  EXPECT_EQ(bot->StartSplineIndex(), start);
  EXPECT_EQ(bot->LogicId(), id);
  EXPECT_EQ(bot->CurrentState(), CarLogic::State::Running);
  float before = bot->RelativeSplinePosition();
  Drive(2);
  EXPECT_GT(bot->RelativeSplinePosition(), before) << "the bot drives on";
}

}  // namespace
}  // namespace dravik::testing
