#include "devtools/cars/car_scene.h"

#include <memory>

#include "devtools/cars/display_racer.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "simulation/car/headless_race.h"
#include "toolbox/assets/asset_pack_loader.h"
#include "visuals/car/player_visualization.h"

namespace dravik::devtools {
namespace {

const char* const CARS[] = {"dravik_basic", "kestrel_dune", "vesper_scout", "marrow_crawler"};

// Runs the race, tells the engines its state, and keeps the chase camera behind the first car.
class CarStage : public Component, public VisualRaceContext {
 public:
  std::shared_ptr<HeadlessRace> race;
  std::vector<Ref<PlayerVisualization>> racers;
  Ref<Object> camera;

  State RaceState() const override { return race && race->Launched() ? State::Race : State::Countdown; }
  bool ThrottleEngaged() const override { return true; }
  void ReportNormalizedRpm(float) override {}
  std::optional<Vec3> LocalCarPosition() const override { return std::nullopt; }

  void Awake() override { VisualRaceContext::SetCurrent(this); }
  // The cars once the asset packs can be read.
  Task Populate() {
    co_await Until([] { return AssetPackLoader::AssetPacksReady(); });
  for (int slot = 0; slot < 4; ++slot) {
    auto logic = race->AddCar(PlayerDetails::Type::LocalBot, slot, StandardDrivingValues());
    auto racer = CreateDisplayRacer(CARS[slot], slot, slot == 0);
    if (logic) logic->SharedLogic()->SetView(racer->Visualization());
    racers.push_back(racer);
  }
  race->StartCountdown();
    co_await Until([this] {
      for (auto& r : racers)
        if (r && !r->Initialized()) return false;
      return true;
    });
    for (auto& r : racers)
      if (auto error = r->StreamingError()) Log::Warning("Cars", "{}: {}", r->Owner().Name(), *error);
  }
  void OnDestroy() override {
    if (VisualRaceContext::Current() == this) VisualRaceContext::SetCurrent(nullptr);
  }
  void FixedUpdate() override {
    if (race) race->Tick();
  }
  void LateUpdate() override {
    if (racers.empty() || !racers[0] || !racers[0]->Visualization() || !camera) return;
    auto car = racers[0]->Visualization();
    Vec3 at = car->Owner().Position();
    Vec3 forward = car->RotationTransform() ? car->RotationTransform()->Forward() : axis::FORWARD;
    forward.y = 0;
    forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : axis::FORWARD;
    Vec3 wanted = at - forward * 7.5f + axis::UP * 3.2f;
    camera->SetPosition(camera->Position() + (wanted - camera->Position()) * 0.15f);
    camera->LookAt(at + axis::UP * 0.8f + forward * 2.0f);
  }
};

}  // namespace

void RegisterCarScene(SceneManager& scenes) {
  scenes.Register(CARS_SCENE, [](Scene&) {
    ConfigureCarLayerCollisions();
    auto track = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{
        {200, 0}, {120, 90}, {300, 0}, {100, -90}, {350, 0}, {90, 60}, {150, 0}, {110, -70}, {400, 0}});
    track->BuildGround();
    auto stage = Object::Create("Stage")->Add<CarStage>();
    stage->race = std::make_shared<HeadlessRace>(track);
    stage->StartTask(stage->Populate());

    auto sun = Object::Create("Sun");
    sun->SetLocalEulerAngles({50, 30, 0});
    auto light = sun->Add<Light>();
    light->shadows = ShadowMode::Soft;
    light->intensity = 1.15f;
    light->color = Color::Rgb(0xfff0d8);
    auto& s = RenderSettings::Current();
    s.ambient = Color::Rgb(0x6a7280);
    s.skyTop = Color::Rgb(0x4f86c6);
    s.skyHorizon = Color::Rgb(0xe7d8c0);
    auto camera = Object::Create("Camera");
    camera->SetPosition({0, 4, -8});
    auto cam = camera->Add<Camera>();
    cam->fieldOfView = 55;
    cam->farClip = 400;
    stage->camera = camera;
  });
}

}  // namespace dravik::devtools
