#include "devtools/cars/car_scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "devtools/cars/display_racer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "online/login_manager.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/camera/game_camera.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/track_root_view.h"
#include "simulation/track/track_feature.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/assets/asset_pack_loader.h"
#include "visuals/car/car_material_config.h"
#include "visuals/car/player_visualization.h"
#include "visuals/world/sky.h"
#include "visuals/world/weather.h"
#include "visuals/world/world_dressing.h"

namespace dravik::devtools {
namespace {

const char* const CARS[] = {"dravik_basic", "kestrel_dune", "vesper_scout", "marrow_crawler"};
const Color SKINS[] = {Color::Rgb(0xe0ac69), Color::Rgb(0x8d5524), Color::Rgb(0xf1c27d), Color::Rgb(0xc68642)};
const char* const RACER_NAMES[] = {"You", "Mara", "Tobin", "Ghost"};
// A different look for each: shared decals and paints, and one car's own second colour.
const CarCustomizer::Choices LOOKS[] = {
    {{CustomizationType::Decal, "DECAL_FLAMES"}, {CustomizationType::Paint, "PAINT_METALLIC"}},
    {{CustomizationType::Decal, "DECAL_STRIPES"}},
    {{CustomizationType::Decal, "DECAL_CHECKER"}, {CustomizationType::Paint, "PAINT_MATTE"}},
    {}};
// Where the scene's camera is: a slow turn round each car on the grid in turn, then the race camera
// behind the first car.
constexpr float CLOSE_UP_SECONDS = 2.5f;
constexpr const char* TRACK = "tracks/track_Jungle";

// Runs the race on a generated track, tells the engines its state, and moves the camera.
class CarStage : public Component, public VisualRaceContext {
 public:
  std::shared_ptr<HeadlessRace> race;
  std::vector<Ref<PlayerVisualization>> racers;
  Ref<Object> camera;
  Ref<GameCamera> raceCamera;
  double closeUpsFrom = -1;

  State RaceState() const override { return race && race->Launched() ? State::Race : State::Countdown; }
  // The start game's finger: revs held and let go, so the gauge sways and the exhaust pops.
  bool ThrottleEngaged() const override { return std::fmod(Time::Now(), 1.2) < 0.7; }
  void ReportNormalizedRpm(float) override {}
  std::optional<Vec3> LocalCarPosition() const override {
    if (racers.empty() || !racers[0] || !racers[0]->Visualization()) return std::nullopt;
    return racers[0]->Visualization()->Owner().Position();
  }

  void Awake() override { VisualRaceContext::SetCurrent(this); }
  // The track, then the cars once the asset packs can be read, a look at each, and the race.
  Task Populate() {
    // Opened straight from the showcase, before any start-up has checked the packs.
    if (!AssetPackLoader::AssetPacksReady()) AssetPackLoader::CheckPacks({}, {});
    auto text = AddressablesManager::LoadAsset<std::string>(TRACK, AssetLoadMode::Scene);
    co_await text.Yield();
    if (!text.GetAsset()) {
      Log::Error("Cars", "Asset error: {}", TRACK);
      co_return;
    }
    // The static data of the login, when it comes in time: the real assemblies and customisations.
    double asked = Time::Now();
    co_await Until([asked] {
      return (LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized()) || Time::Now() - asked > 5;
    });
    const StaticDataBlob* data = LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized()
                                     ? &LoginManager::Instance()->StaticData().Blob()
                                     : nullptr;
    if (!data) Log::Warning("Cars", "no static data: cars unpainted, with their built-in assemblies");
    TrackPlan plan = GenerateTrack(*text.GetAsset());
    auto root = BuildTrackScene(plan);
    // Road dirt builds up on the paint.
    auto look = Object::Create("CarLook", root)->Add<CarMaterialConfig>();
    look->dirtMaximum = 1;
    look->dirtColor = Color::Rgb(0x5a4230);
    // Dressed as a race dresses it, with the markings of its features (boost pads, mud pits).
    DressTrackScene(plan, root);
    Weather::SetShadowDistance(false);  // the race's shadow fades
    auto trackRoot = root->Get<TrackRoot>();
    race = std::make_shared<HeadlessRace>(PrepareFullRace(trackRoot));
    for (int slot = 0; slot < 4; ++slot) {
      auto logic = race->AddCar(PlayerDetails::Type::LocalBot, slot, StandardDrivingValues());
      CarVisualization::Racer who;
      who.localPlayer = slot == 0;
      who.ghost = slot == 3;  // the last one shows the ghost look
      who.name = RACER_NAMES[slot];
      who.carId = CARS[slot];
      std::transform(who.carId.begin(), who.carId.end(), who.carId.begin(), [](unsigned char c) { return std::toupper(c); });
      if (data) who.customizations = LOOKS[slot];
      auto racer = CreateDisplayRacer(CARS[slot], slot, who, data, SKINS[slot]);
      if (logic) {
        logic->SharedLogic()->SetView(racer->Visualization());
        std::vector<Ref<CarSensor>> sensors;
        for (int w = 0; w < 4; ++w)
          if (auto sensor = logic->SharedLogic()->WheelSensor(w)) sensors.push_back(sensor->Get<CarSensor>());
        auto sphere = logic->PhysicsSphere() ? logic->PhysicsSphere()->Owner().Get<CarSensor>() : Ref<CarSensor>();
        racer->Visualization()->SetWheelSensors(sensors, sphere);
      }
      racers.push_back(racer);
      if (slot == 0 && raceCamera) raceCamera->AssignCarToFollow(logic);
    }
    co_await Until([this] {
      for (auto& r : racers)
        if (r && !r->Initialized()) return false;
      return true;
    });
    for (auto& r : racers)
      if (auto error = r->StreamingError()) Log::Warning("Cars", "{}: {}", r->Owner().Name(), *error);
    // Each car close up on the grid, then the countdown behind the first.
    closeUpsFrom = Time::Now();
    co_await Seconds(CLOSE_UP_SECONDS * static_cast<float>(racers.size()));
    closeUpsFrom = -1;
    race->StartCountdown();
    if (raceCamera) raceCamera->SetState(GameCamera::State::Race);
  }
  void OnDestroy() override {
    if (VisualRaceContext::Current() == this) VisualRaceContext::SetCurrent(nullptr);
  }
  void LateUpdate() override {
    if (closeUpsFrom < 0 || !camera) return;
    float t = static_cast<float>(Time::Now() - closeUpsFrom);
    auto index = static_cast<size_t>(t / CLOSE_UP_SECONDS);
    if (index >= racers.size() || !racers[index] || !racers[index]->Visualization()) return;
    auto car = racers[index]->Visualization();
    Vec3 at = car->Owner().Position();
    Vec3 forward = car->RotationTransform() ? car->RotationTransform()->Forward() : axis::FORWARD;
    // From the front quarter, turning a little towards the side.
    float turn = (35 + 12 * (t - CLOSE_UP_SECONDS * static_cast<float>(index))) * DEG2RAD;
    Vec3 side = glm::cross(axis::UP, forward);
    Vec3 eye = at + (forward * std::cos(turn) + side * std::sin(turn)) * 4.6f + axis::UP * 1.6f;
    camera->SetPosition(eye);
    camera->LookAt(at + axis::UP * 0.6f);
  }
};

}  // namespace

void RegisterCarScene(SceneManager& scenes) {
  scenes.Register(CARS_SCENE, [](Scene&) {
    ConfigureCarLayerCollisions();
    auto stage = Object::Create("Stage")->Add<CarStage>();

    auto rig = Object::Create("RaceCamera");
    auto camera = Object::Create("Camera", rig);
    camera->SetPosition({0, 4, -8});
    auto cam = camera->Add<Camera>();
    cam->fieldOfView = 55;
    cam->farClip = 900;
    auto layers = Weather::LayerCullDistances();
    for (size_t i = 0; i < cam->layerCullDistances.size() && i < layers.size(); ++i) cam->layerCullDistances[i] = layers[i];
    Sky::FollowTarget(camera);
    stage->camera = camera;
    stage->raceCamera = rig->Add<GameCamera>();
    stage->raceCamera->Setup(cam, StandardDrivingValues().visualValues, false);
    stage->StartTask(stage->Populate());
  });
}

}  // namespace dravik::devtools
