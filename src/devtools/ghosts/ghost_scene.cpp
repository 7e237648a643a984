/*
 * Replays server ghosts on a generated track, with a camera behind the first of them. The scene
 * function builds the track, race, camera and text lines, and only then starts Populate, which
 * waits for login and the ghosts, adds a car for each and begins the countdown. After that
 * FixedUpdate advances the simulation, while LateUpdate refreshes the texts and moves the eye that
 * the camera follows. The lists of ghosts, cars and racers are filled in the same order, so one
 * index means the same ghost in each.
 */
#include "devtools/ghosts/ghost_scene.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "devtools/cars/display_racer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "online/login_manager.h"
#include "race/ghosts/ghosts_manager.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/camera/auxiliary_cameras.h"
#include "simulation/car/ghost_car_logic.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/track_root_view.h"
#include "toolbox/assets/asset_pack_loader.h"
#include "visuals/world/sky.h"
#include "visuals/world/weather.h"
#include "visuals/world/world_dressing.h"

namespace dravik::devtools {
namespace {

constexpr const char* TRACK = "track_Desert";
const std::vector<int32_t> SLOTS = {1, 2, 3, 4};

// A file that cannot be opened gives an empty string, without an error at this point.
std::string ReadTrack(const char* id) {
  std::ifstream file(Shader::Folder().parent_path() / "tracks" / (std::string(id) + ".track"));
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Fractions of a millisecond are cut off, not rounded. For 83.5 seconds ms is 83500, which gives 1
// minute, 83 % 60 = 23 seconds and 500 milliseconds: "1:23.500".
std::string Clock(float seconds) {
  int ms = static_cast<int>(seconds * 1000);
  return fmt::format("{}:{:02}.{:03}", ms / 60000, ms / 1000 % 60, ms % 1000);
}

// The car's content folder for a static-data car id ("DRAVIK_BASIC" is "dravik_basic").
std::string CarAsset(std::string id) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return id.empty() ? "dravik_basic" : id;
}

// Holds the race and also stands in as the race context that the car visuals query while this
// stage is alive.
class GhostStage : public Component, public VisualRaceContext {
 public:
  std::shared_ptr<const CarTrack> track;
  std::shared_ptr<HeadlessRace> race;
  std::vector<std::shared_ptr<GhostData>> ghosts;
  std::vector<Ref<CarLogic>> cars;
  std::vector<Ref<PlayerVisualization>> racers;
  Ref<Object> eye;
  Ref<ui::Text> caption;
  std::vector<Ref<ui::Text>> lines;  // one a ghost, under the caption
  // Kept between frames so that the view holds its last direction when the leading car is too slow
  // to give one.
  Vec3 heading = axis::FORWARD;

  // There are just two answers: countdown until the race has launched, and race from then on, even
  // after cars have finished.
  State RaceState() const override { return race && race->Launched() ? State::Race : State::Countdown; }
  bool ThrottleEngaged() const override { return true; }
  void ReportNormalizedRpm(float) override {}
  // No player races here: the ghosts fade as they come near the eye instead, and show fully further away.
  std::optional<Vec3> LocalCarPosition() const override {
    return eye ? std::optional<Vec3>(eye->Position()) : std::nullopt;
  }
  void Awake() override { VisualRaceContext::SetCurrent(this); }
  void OnDestroy() override {
    // Clears the context only if it is still this stage, so that one registered later is not
    // removed by the destruction of this one.
    if (VisualRaceContext::Current() == this) VisualRaceContext::SetCurrent(nullptr);
  }

  void Say(const std::string& text) {
    if (caption) caption->SetText(text);
  }

  Task Populate() {
    Say("Asking the server for ghosts...");
    // The static data blob is read further down when the racers are created, so nothing goes on
    // before it is initialized and the asset packs are ready.
    co_await Until([] {
      return AssetPackLoader::AssetPacksReady() && LoginManager::HasInstance() &&
             LoginManager::Instance()->StaticData().Initialized();
    });
    auto manager = GhostsManager::Instance();
    if (!manager) {
      Say("No ghosts manager in this run");
      co_return;
    }
    manager->ClearData();
    // Shared ownership lets the error callback write the message while this task is suspended,
    // whichever of the two outlives the other.
    auto error = std::make_shared<std::string>();
    request::GhostQuery query{.carId = "DRAVIK_BASIC", .gameMode = GameMode::Event, .startPosition = SLOTS, .trackId = TRACK};
    manager->QueryGhosts(Priority::Major, query, SLOTS, {},
                         [error](int32_t, const std::string& message) { *error = message; });
    // A manager that has gone away ends the wait as well, and is then handled together with the
    // error case.
    co_await Until([manager] { return !manager || manager->GhostsReady() || manager->IsError(); });
    if (!manager || manager->IsError()) {
      Say("No race: " + (error->empty() ? std::string("the ghosts could not be fetched") : *error));
      co_return;
    }
    // Dummy entries are dropped, so there may be fewer ghosts than slots.
    for (auto& ghost : manager->GetGhosts(SLOTS, GhostData::Sorting::Time, {}))
      if (!ghost->IsDummy()) ghosts.push_back(ghost);
    if (ghosts.empty()) {
      Say("The server has no ghosts for this track");
      co_return;
    }
    for (size_t i = 0; i < ghosts.size(); ++i) {
      // Start positions count from 1 and grid slots from 0, so position 3 becomes slot 2. The
      // clamp keeps odd values on the grid: 0 becomes slot 0 and 7 becomes slot 3.
      int slot = std::clamp(ghosts[i]->MappedStartIndex() - 1, 0, 3);
      auto logic = race->AddCar(PlayerDetails::Type::LocalGhost, slot, StandardDrivingValues());
      // Only a GhostCarLogic can take a recording; for any other logic the cast gives null and the
      // step is skipped.
      if (auto* ghost = dynamic_cast<GhostCarLogic*>(logic.Get())) ghost->LoadRecording(ghosts[i]->Packets(), ghosts[i]->RaceTime());
      CarVisualization::Racer who;
      who.ghost = true;
      who.name = ghosts[i]->PlayerState()->PlayerName();
      who.carId = ghosts[i]->PlayerState()->CarState().CarId();
      auto racer = CreateDisplayRacer(CarAsset(who.carId), slot, who, &LoginManager::Instance()->StaticData().Blob());
      // Ties the simulated car to the racer drawn for it.
      logic->SharedLogic()->SetView(racer->Visualization());
      cars.push_back(logic);
      racers.push_back(racer);
    }
    // Comes after the loop so that the whole field is in the race before the countdown runs. The
    // early returns above leave the race without a countdown.
    race->StartCountdown();
  }

  void FixedUpdate() override {
    if (race) race->Tick();
  }

  void LateUpdate() override {
    // While there are no ghosts the caption is left alone, so that Populate's progress and error
    // messages stay readable.
    if (!ghosts.empty()) {
      // The time is held at zero or above, because a negative one would break the clock's format.
      Say(race && race->Launched() ? fmt::format("Race {}", Clock(std::max(0.0f, race->RaceTime())))
                                   : std::string("Ghosts of the desert track, fastest first"));
      // Ends at the shortest of the three lists; with four text lines, a fifth ghost would race
      // without one.
      for (size_t i = 0; i < ghosts.size() && i < cars.size() && i < lines.size(); ++i) {
        bool done = cars[i] && cars[i]->CurrentState() == CarLogic::State::Finished;
        lines[i]->Owner().SetActive(true);
        lines[i]->SetText(fmt::format("{}. {}  {}{}", i + 1, ghosts[i]->PlayerState()->PlayerName(),
                                      Clock(ghosts[i]->RaceTime()), done ? "  finished" : ""));
      }
    }
    // The first car belongs to the first ghost in the order the manager sorted by time.
    auto* lead = cars.empty() ? nullptr : dynamic_cast<GhostCarLogic*>(cars[0].Get());
    if (!lead || !eye) return;
    // Behind the fastest ghost, looking the way it moves.
    Vec3 at = lead->Position();
    Vec3 velocity = lead->Playback().Current().common.physicsVelocity;
    // Height is dropped so that slopes and jumps do not tilt the direction of the view.
    velocity.y = 0;
    // Each frame turns the heading a fifth of the way, then restores unit length: from (0, 0, 1)
    // towards (1, 0, 0) the blend is (0.2, 0, 0.8), or about (0.24, 0, 0.97) normalized. At a
    // speed of 1 or less the old heading stays, since the direction of a nearly still car is noise
    // and a zero vector cannot be normalized.
    if (glm::length(velocity) > 1) heading = glm::normalize(heading + (glm::normalize(velocity) - heading) * 0.2f);
    // The eye stands where the view should be; the camera trails it, smoothed.
    Vec3 forward = heading;
    Vec3 wanted = at - forward * 8.0f + axis::UP * 3.4f;
    eye->SetPosition(wanted);
    // Aims at a point 0.8 above the car and 2 ahead of it. With the car at the origin heading
    // along (0, 0, 1), the eye is at (0, 3.4, -8) and looks along (0, -2.6, 10).
    eye->SetRotation(LookRotation(at + axis::UP * 0.8f + forward * 2.0f - wanted));
  }
};

}  // namespace

void RegisterGhostScene(SceneManager& scenes) {
  scenes.Register(GHOSTS_SCENE, [](Scene&) {
    TrackPlan plan;
    // A track that fails to build is logged and the scene ends here, before any stage or camera
    // exists.
    try {
      plan = GenerateTrack(ReadTrack(TRACK));
    } catch (const std::exception& e) {
      Log::Error("devghosts", "cannot build {}: {}", TRACK, e.what());
      return;
    }
    ConfigureCarLayerCollisions();
    auto trackObject = BuildTrackScene(plan);
    DressTrackScene(plan, trackObject);
    Weather::SetShadowDistance(false);
    auto root = trackObject->Get<TrackRoot>();

    auto stage = Object::Create("Stage")->Add<GhostStage>();
    // The prepared track comes first, as the race is constructed on it.
    stage->track = PrepareFullRace(root);
    stage->race = std::make_shared<HeadlessRace>(stage->track);

    auto camera = Object::Create("MainCamera");
    Vec3 start = plan.spline.GetPoint(0);
    camera->SetPosition(start + Vec3(0, 4, -8));
    auto cam = camera->Add<Camera>();
    cam->farClip = 900;
    cam->fieldOfView = 60;
    auto layers = Weather::LayerCullDistances();
    // Copies as many distances as both lists have, so a difference in length does no harm.
    for (size_t i = 0; i < cam->layerCullDistances.size() && i < layers.size(); ++i) cam->layerCullDistances[i] = layers[i];
    Sky::FollowTarget(camera);
    auto eye = Object::Create("CameraEye");
    eye->SetPosition(camera->Position());
    auto follow = camera->Add<SmoothFollow>();
    follow->target = eye;
    // No offset is needed, because the eye already stands where the camera should end up.
    follow->offset = Vec3(0);
    follow->smooth = Vec3(0.3f);
    stage->eye = eye;

    auto ui = ui::Node::Root("GhostsViewer", 51);
    // A slate panel along the top: the race clock, then one line a ghost.
    auto card = theme::Card(ui, "Panel");
    card.Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).FullWidth(320);
    auto panel = card.Column("Ghosts", {.gap = 6, .padding = ui::Padding::All(36)});
    panel.Fill();
    stage->caption = theme::Body(panel, "Status", "");
    stage->caption->SetAlign(HAlign::Left, VAlign::Middle);
    // One line for each start position that is queried.
    for (int i = 0; i < 4; ++i) {
      auto line = theme::Body(panel, fmt::format("Ghost{}", i + 1), "");
      line->SetAlign(HAlign::Left, VAlign::Middle);
      line->Owner().SetActive(false);  // until a ghost takes the line
      stage->lines.push_back(line);
    }
    // Comes last because Populate writes to the caption straight away, and the per-frame code uses
    // the eye and the lines.
    stage->StartTask(stage->Populate());
  });
}

}  // namespace dravik::devtools
