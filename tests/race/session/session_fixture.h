// What the race tests share: a recorded ghost and a locked racer as stand-ins, and a world where game
// sessions race headless on a flat track with the sample static data.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/store/server_static_data.h"
#include "engine/core/files.h"
#include "engine/physics/physics.h"
#include "race/session/game_session.h"
#include "race/session/session_ghost.h"
#include "simulation/car/headless_race.h"
#include "simulation/track/track_root.h"
#include "support/world_fixture.h"

namespace dravik::testing {

class FakeGhost final : public SessionGhost {
 public:
  FakeGhost(int32_t slot, bool dummy, float raceTime = 0, int32_t stars = 0)
      : slot(slot), dummy(dummy), raceTime(raceTime), stars(stars) {}
  const VisualOverride* GetVisualOverride() const override { return nullptr; }
  int32_t MappedStartIndex() const override { return slot; }
  bool IsDummy() const override { return dummy; }
  std::shared_ptr<const LockedPlayerState> PlayerState() const override { return state; }
  float RaceTime() const override { return raceTime; }
  int32_t RaceStars() const override { return stars; }

  int32_t slot;
  bool dummy;
  float raceTime;
  int32_t stars;
  std::shared_ptr<const LockedPlayerState> state;
};

inline std::shared_ptr<const LockedPlayerState> Racer(std::string name, std::string carId = "buggy") {
  return std::make_shared<LockedPlayerState>(LockedPlayerState::Create_Dynamic(
      std::move(name), {}, {}, LockedCarState::Create_DummyFromCarId(std::move(carId))));
}

// Physics with the car layers, the sample static data, a flat track of the given pieces and the track
// scene's properties (with the address of its results diorama).
class SessionWorldTest : public WorldTest {
 protected:
  explicit SessionWorldTest(const std::vector<SimpleTrack::Piece>& pieces) : physics(world) {
    ConfigureCarLayerCollisions();
    auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/data/static_data.json");
    EXPECT_TRUE(text);
    if (text) {
      AssetUrl url{"http://local/static", "static", ServerStaticData::Checksum(*text)};
      std::string error;
      EXPECT_TRUE(staticData.Accept(url, *text, &error)) << error;
    }
    auto t = std::make_shared<SimpleTrack>(pieces);
    t->BuildGround();
    track = t;
    properties = Object::Create("TrackProperties")->Add<TrackProperties>();
  }

  // A session of these parameters on the track, run until it waits for the start (30 frames at most).
  Ref<GameSession> StartSession(std::shared_ptr<SessionParams> params) {
    auto object = Object::CreateInactive("Session");
    auto session = object->Add<GameSession>();
    session->SetStaticData(&staticData);
    session->SetTrack(track);
    session->SetParams(std::move(params));
    object->SetActive(true);
    for (int i = 0; i < 30 && session->SessionState() != GameSession::State::WaitToStart; ++i) Step();
    return session;
  }

  // A race of this mode on the desert track for "me" in a buggy; with ghostOpponents the event asks
  // for ghosts as opponents.
  static std::shared_ptr<SessionParams> Params(GameMode mode, const std::vector<int32_t>& slots,
                                               SessionGhosts ghosts = {}, bool ghostOpponents = false) {
    std::optional<EventInfo> event;
    if (ghostOpponents) {
      event.emplace();
      event->eventData.parameters.raceParams.push_back({.phaseId = "", .opponentType = "GHOST"});
    }
    return std::make_shared<SessionParams>(mode, slots, 1, TrackInfo("track_Desert"), Racer("me", "buggy"),
                                           std::move(ghosts), event, false);
  }

  PhysicsWorld physics;
  ServerStaticData staticData;
  std::shared_ptr<const CarTrack> track;
  Ref<TrackProperties> properties;
};

}  // namespace dravik::testing
