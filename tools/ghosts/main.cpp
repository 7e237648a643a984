// dravik-ghosts: records the sample ghosts the local server serves. Each shipped race track is
// generated as the game generates it and raced headless with the served driving values by the local
// player's car under the scripted finger, once per skill (what the finger leaves alone, and how well
// it times the start); the car's own recorder samples each run, which is written as a ghost file of
// the current version with a made-up driver, and listed in index.json. A rule-based bot drives each
// track too; when any of these cars has to be put back on the road, the track is refused (and the
// build with it), naming each place.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/player/car_state.h"
#include "data/store/server_static_data.h"
#include "engine/core/files.h"
#include "engine/io/json.h"
#include "race/ghosts/ghost_data.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/headless_world.h"
#include "simulation/input/race_controls.h"
#include "simulation/input/touch_driver.h"
#include "tools/common/tool_main.h"

namespace dravik {
namespace {

struct Skill {
  const char* name;
  TouchDriver::Style style;
  float launch;  // the start game's result
};

// From a driver who only steers to one who takes every pad, drifts every corner and burns nitro.
const Skill SKILLS[] = {
    {"rookie", {.boostPads = false, .drift = false, .nitro = false}, 0.3f},
    {"amateur", {.boostPads = true, .drift = false, .nitro = false}, 0.5f},
    {"pro", {.boostPads = true, .drift = true, .nitro = false}, 0.75f},
    {"expert", {.boostPads = true, .drift = true, .nitro = true}, 0.95f},
};

struct Recorded {
  GhostRecording recording;
  float raceTime = 0;
  std::vector<CarLogic::RespawnRecord> respawns;
};

const char* CauseName(CarLogic::RespawnCause cause) {
  switch (cause) {
    case CarLogic::RespawnCause::KillPlane: return "fell below the track";
    case CarLogic::RespawnCause::KillVolume: return "fell into a kill volume";
    case CarLogic::RespawnCause::Lethal: return "touched down on a lethal stretch";
    case CarLogic::RespawnCause::Stuck: return "got stuck";
  }
  return "was put back";
}

// Every place where a run of the simulation's own drivers left the road: a track that its drivers
// cannot hold is refused, naming the place.
std::string Falls(const std::string& track, const std::string& who, const CarTrack& model,
                  const std::vector<CarLogic::RespawnRecord>& respawns) {
  std::string text;
  for (const auto& r : respawns)
    text += fmt::format("{}: the {} {} at {:.0f} m ({:.3f} of the track, at {:.1f} {:.1f} {:.1f})\n", track, who,
                        CauseName(r.cause), r.splinePosition * model.Length(), r.splinePosition, r.position.x,
                        r.position.y, r.position.z);
  return text;
}

// A rule-based bot alone on the track, driven as the races drive their bots; its respawns.
std::vector<CarLogic::RespawnRecord> BotRun(HeadlessWorld& world, const std::shared_ptr<const CarTrack>& track,
                                            const DataBaseGameplayValues& values) {
  auto race = std::make_shared<HeadlessRace>(track);
  auto car = race->AddCar(PlayerDetails::Type::LocalBot, 0, values);
  race->StartCountdown();
  while (!race->Launched()) world.Frame();
  while (car->CurrentState() != CarLogic::State::Finished && race->RaceTime() < 240) world.Frame();
  auto respawns = car->Respawns();
  if (car->CurrentState() != CarLogic::State::Finished) respawns.push_back({CarLogic::RespawnCause::Stuck, car->RelativeSplinePosition(), car->Position()});
  Object::Destroy(car->OwnerRef());
  world.Frame();
  return respawns;
}

// One run of the player's car alone on the track; none when it does not finish in time.
std::optional<Recorded> Race(HeadlessWorld& world, const std::shared_ptr<const CarTrack>& track, const Skill& skill,
                             int slot, const DataBaseGameplayValues& values,
                             const std::shared_ptr<const LockedPlayerState>& racer) {
  auto race = std::make_shared<HeadlessRace>(track);
  auto controls = Object::Create("Controls")->Add<RaceControls>();
  auto car = Ref<PlayerCarLogic>(
      static_cast<PlayerCarLogic*>(race->AddCar(PlayerDetails::Type::LocalPlayer, slot, values, racer).Get()));
  car->SetLaunchResult(skill.launch);
  auto driver = car->Owner().Add<TouchDriver>();
  driver->SetCar(car);
  driver->SetStyle(skill.style);
  race->StartCountdown();
  while (!race->Launched()) world.Frame();
  while (car->CurrentState() != CarLogic::State::Finished && race->RaceTime() < 240) {
    world.Touch(*driver);
    world.Frame();
  }
  std::optional<Recorded> result;
  if (car->CurrentState() == CarLogic::State::Finished)
    result = Recorded{car->Recording(), race->RaceTime(), car->Respawns()};
  world.EndRun();
  Object::Destroy(car->OwnerRef());
  Object::Destroy(controls->OwnerRef());
  world.Frame();
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text + "\n") {
    if (c == '\n' || c == '\r') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "dravik-ghosts: %s\n", message.c_str());
  return 1;
}

}  // namespace
}  // namespace dravik

static int Main(int argc, char** argv) {
  using namespace dravik;
  CLI::App app("Records the sample ghosts of each shipped race track at several skills");
  std::filesystem::path content = "content", out = "ghosts";
  std::vector<std::string> tracks = {"track_Desert", "track_Forest", "track_Arctic", "track_Jungle"};
  app.add_option("--content", content, "the content source folder")->check(CLI::ExistingDirectory);
  app.add_option("--out", out, "folder for the ghost files and index.json");
  app.add_option("tracks", tracks, "track names (content/tracks/NAME.track)");
  CLI11_PARSE(app, argc, argv);

  auto staticText = files::Read(content / "data" / "static_data.json");
  if (!staticText) return Fail("cannot read " + (content / "data" / "static_data.json").string());
  ServerStaticData data;
  std::string error;
  if (!data.Accept({"file://static", "static", ServerStaticData::Checksum(*staticText)}, *staticText, &error))
    return Fail("the static data does not read: " + error);
  auto names = Lines(files::Read(content / "data" / "names.txt").value_or("Player"));
  const auto& blob = data.Blob();
  const auto* car = blob.GetDataWithID<DataCarConfig>(blob.sharedConfig.defaultCar);
  if (!car) return Fail("the static data has no default car");
  std::error_code made;
  std::filesystem::create_directories(out, made);
  if (made) return Fail("cannot make " + out.string() + ": " + made.message());

  Random random(2024);
  HeadlessWorld world(11);
  Json index = Json::MakeArray();
  int n = 0;
  for (const auto& track : tracks) {
    auto text = files::Read(content / "tracks" / (track + ".track"));
    if (!text) return Fail("no track " + track);
    auto model = world.LoadTrack(*text);
    std::string falls = Falls(track, "bot", *model, BotRun(world, model, blob.baseGameplayValues));
    for (size_t s = 0; s < std::size(SKILLS); ++s) {
      const Skill& skill = SKILLS[s];
      int slot = static_cast<int>(s) % 4;
      // The run is driven in the car the ghost file names, so that a replay of its inputs keeps its pace.
      auto driver = std::make_shared<LockedPlayerState>(LockedPlayerState::Create_Dynamic(
          names[static_cast<size_t>(n) % names.size()], data.GetRandomPlayerIcon(random),
          data.GenerateRandomAvatarState(random),
          LockedCarState::Create_FromCustomStats(car->stats, DataCarState::Create_DummyMinState(*car))));
      auto run = Race(world, model, skill, slot, blob.baseGameplayValues, driver);
      if (!run) return Fail(track + ": the " + skill.name + " run did not finish");
      falls += Falls(track, std::string(skill.name) + " run", *model, run->respawns);
      if (run->recording.inputs.targetLanes.empty() || run->recording.inputs.controlFlags.empty())
        return Fail(track + ": the " + skill.name + " run recorded no inputs");
      GhostData ghost(run->recording.frames, run->recording.inputs, run->raceTime, 0, slot + 1, driver);
      std::string file = track + "_" + skill.name + ".ghost";
      Bytes bytes = ghost.ConvertToRawBinary();
      if (!files::WriteAtomic(out / file, ToText(bytes))) return Fail("cannot write " + (out / file).string());
      Json entry = Json::MakeObject();
      entry.Set("trackId", Json(track));
      entry.Set("skill", Json(std::string(skill.name)));
      entry.Set("file", Json(file));
      entry.Set("raceTime", Json(static_cast<int64_t>(ghost.RaceTimeMs())));
      index.Push(std::move(entry));
      std::printf("%s %s: %.2f s, %zu frames\n", track.c_str(), skill.name, run->raceTime, ghost.Packets().size());
      ++n;
    }
    if (!falls.empty()) {
      std::fputs(falls.c_str(), stderr);
      return Fail(track + ": the simulation's own drivers leave the road; mend the track or its pieces");
    }
  }
  if (!files::WriteAtomic(out / "index.json", index.Dump(true))) return Fail("cannot write " + (out / "index.json").string());
  return 0;
}

int main(int argc, char** argv) { return dravik::tools::RunToolMain("dravik-ghosts", Main, argc, argv); }
