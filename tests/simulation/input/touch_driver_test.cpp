#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/identity/locked_player_state.h"
#include "data/player/car_state.h"
#include "data/store/server_static_data.h"
#include "engine/core/files.h"
#include "engine/input/input.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/car/track_root_view.h"
#include "simulation/input/race_controls.h"
#include "simulation/input/touch_driver.h"
#include "simulation/car/car_fixture.h"

namespace dravik::testing {
namespace {

class TouchDriving : public CarTest {
 protected:
  TouchDriving() { world.AddSystem(&input); }
  ~TouchDriving() override { world.RemoveSystem(&input); }

  // The generated track from the sample content, its full goal as the race's target.
  std::shared_ptr<const CarTrack> LoadTrack(const std::string& name) {
    auto text = files::Read(std::filesystem::path(DRAVIK_CONTENT_DIR) / "tracks" / (name + ".track"));
    if (!text) return nullptr;
    trackObject = BuildTrackScene(GenerateTrack(*text));
    auto root = trackObject->Get<TrackRoot>();
    return PrepareFullRace(root);
  }

  // One player car on the track; with a driver, its finger goes through Input each frame as a
  // script player's would. Returns the race time at the finish, or none.
  std::optional<float> Race(const std::shared_ptr<const CarTrack>& view, bool driven, int* nitros = nullptr,
                            int* drifts = nullptr, int* pads = nullptr) {
    ++runs;
    race = std::make_shared<HeadlessRace>(view);
    auto controls = Object::Create("Controls")->Add<RaceControls>();
    auto car = Ref<PlayerCarLogic>(
        static_cast<PlayerCarLogic*>(race->AddCar(PlayerDetails::Type::LocalPlayer, 0, values, racer).Get()));
    auto driver = car->Owner().Add<TouchDriver>();
    driver->SetCar(car);
    EXPECT_EQ(script::GetRaceDriver().Get(), driver.Get()) << "the driver registers itself";
    Launch();
    bool fingerDown = false;
    Vec2 at(0);
    Vec2 screen = Vec2(input.ScreenSize());
    bool wasDrifting = false, wasNitro = false;
    size_t boosts = 0;
    while (car->CurrentState() != CarLogic::State::Finished && race->RaceTime() < 120) {
      if (driven) {
        auto want = driver->Finger();
        if (want) {
          at = *want * screen;
          input.Feed({.kind = fingerDown ? InputEventKind::FingerMove : InputEventKind::FingerDown,
                      .position = at, .time = clock.Now()});
          fingerDown = true;
        } else if (fingerDown) {
          input.Feed({.kind = InputEventKind::FingerUp, .position = at, .time = clock.Now()});
          fingerDown = false;
        }
      }
      Step(1, 1.0 / 45);
      if (nitros && car->IsNitroing() && !wasNitro) ++*nitros;
      if (drifts && car->IsDrifting() && !wasDrifting) ++*drifts;
      wasNitro = car->IsNitroing();
      wasDrifting = car->IsDrifting();
      for (; boosts < car->AllBoosts().size(); ++boosts)
        if (pads && car->AllBoosts()[boosts].source == CarLogic::BoostSource::BoostTrigger) ++*pads;
    }
    EXPECT_TRUE(driver->RaceFinished() == (car->CurrentState() == CarLogic::State::Finished));
    std::optional<float> time;
    if (car->CurrentState() == CarLogic::State::Finished) time = race->RaceTime();
    // A track its own drivers leave is refused, by the place.
    for (const auto& r : car->Respawns())
      ADD_FAILURE() << (driven ? "the driven car" : "the hands-off car") << " in run " << runs << " was put back at "
                    << r.splinePosition * view->Length() << " m (" << r.splinePosition << " of the track, y "
                    << r.position.y << ")";
    Object::Destroy(car->OwnerRef());
    Object::Destroy(controls->OwnerRef());
    Step(1, 1.0 / 45);
    return time;
  }

  Input input;
  Ref<Object> trackObject;
  int runs = 0;
  std::shared_ptr<const LockedPlayerState> racer;  // none: a car with every stat at 500
};

TEST_F(TouchDriving, TheDriverBeatsAHandsOffCarOnEveryTrack) {
  for (const char* name : {"track_TutorialB", "track_Desert", "track_Forest", "track_Arctic", "track_Jungle"}) {
    SCOPED_TRACE(name);
    auto view = LoadTrack(name);
    ASSERT_TRUE(view);
    int nitros = 0, drifts = 0, pads = 0;
    auto handsOff = Race(view, false);
    // The local player's car hands its steps to the track's features: each one it drove by is passed.
    for (const auto& f : trackObject->Get<TrackRoot>()->SortedFeatures())
      if (f->SplineEnd() < 0.9f) EXPECT_TRUE(f->Passed()) << f->Owner().Name();
    auto driven = Race(view, true, &nitros, &drifts, &pads);
    ASSERT_TRUE(handsOff && driven);
    std::printf("[ drive ] %s: hands off %.2f s, driven %.2f s (%d drifts, %d pads, %d nitros)\n", name, *handsOff,
                *driven, drifts, pads, nitros);
    EXPECT_LT(*driven, *handsOff * 0.95f) << "by at least 5 %";
    int padsOnTrack = 0;
    for (const auto& f : view->Features()) padsOnTrack += f.kind == CarTrack::Feature::Kind::Boost && !f.autoTrigger;
    EXPECT_EQ(pads, padsOnTrack) << "every pad taken by a tap";
    EXPECT_GT(drifts, 0);
    EXPECT_GT(nitros, 0);
    if (std::string(name) == "track_TutorialB") {
      auto again = Race(view, true);
      ASSERT_TRUE(again);
      EXPECT_EQ(*again, *driven) << "the same touches give the same race";
    }
    Object::Destroy(trackObject);  // the next track lies where this one was
    Step(1, 1.0 / 45);
  }
}

// The car the sample ghosts are recorded in (the default car at its lowest stats) in the served
// driving values, under the same finger: every shipped track holds it. A finger held over a jump
// pulls a car down three times as hard, and a slow one must still reach the landing.
TEST_F(TouchDriving, TheServedCarKeepsToTheRoadOfEveryTrack) {
  auto text = files::Read(std::filesystem::path(DRAVIK_CONTENT_DIR) / "data" / "static_data.json");
  ASSERT_TRUE(text);
  ServerStaticData data;
  std::string error;
  ASSERT_TRUE(data.Accept({"file://static", "static", ServerStaticData::Checksum(*text)}, *text, &error)) << error;
  const auto& blob = data.Blob();
  const auto* config = blob.GetDataWithID<DataCarConfig>(blob.sharedConfig.defaultCar);
  ASSERT_TRUE(config);
  racer = std::make_shared<LockedPlayerState>(LockedPlayerState::Create_Dynamic(
      "Ghost", {}, {}, LockedCarState::Create_FromCustomStats(config->stats, DataCarState::Create_DummyMinState(*config))));
  values = blob.baseGameplayValues;
  for (const char* name : {"track_TutorialB", "track_Desert", "track_Forest", "track_Arctic", "track_Jungle"}) {
    SCOPED_TRACE(name);
    auto view = LoadTrack(name);
    ASSERT_TRUE(view);
    EXPECT_TRUE(Race(view, true)) << "the car finishes";
    Object::Destroy(trackObject);
    Step(1, 1.0 / 45);
  }
}

}  // namespace
}  // namespace dravik::testing
