/*
 * Runs a small race of four cars behind the real race HUD, so that the HUD can be seen in each
 * game mode. HudStage is the centre: it answers the HUD's and the cars' questions through two
 * interfaces and holds the race's state. The scene loader builds the track, HUD, camera and intro
 * round it; Populate then loads the cars, a tap calls StartCountdown, and FixedUpdate moves the
 * state on to the race and its finish. The mode buttons work only between loading and that tap.
 */
#include "devtools/race/hud_scene.h"

#include <memory>

#include "devtools/cars/display_racer.h"
#include "devtools/showcase/showcase_scene.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/theme.h"
#include "frontend/ui/in_game_fader.h"
#include "race/hud/gameplay_ui_root.h"
#include "race/hud/race_intro.h"
#include "simulation/camera/game_camera.h"
#include "race/hud/start_minigame.h"
#include "race/hud/track_intro.h"
#include "simulation/car/headless_race.h"
#include "simulation/input/race_controls.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/assets/asset_pack_loader.h"
#include "toolbox/settings/settings.h"
#include "visuals/car/player_visualization.h"

namespace dravik::devtools {
namespace {

// CARS and RIVAL_NAMES are both indexed by grid slot and need an entry for each of the four slots
// that Populate fills. Slot 0 is the local player, whose name is left empty.
const char* const CARS[] = {"dravik_basic", "kestrel_dune", "vesper_scout", "marrow_crawler"};
const char* const RIVAL_NAMES[] = {"", "<color=red>Rex</color>", "GENERAL_OK", "Ivo"};
// The tutorial's gestures, shown in turn while the race runs.
constexpr FtueFingerUI::FingerMode GESTURES[] = {
    FtueFingerUI::FingerMode::Tap,   FtueFingerUI::FingerMode::DoubleTap,  FtueFingerUI::FingerMode::Swipe,
    FtueFingerUI::FingerMode::SwipeRight, FtueFingerUI::FingerMode::Drag, FtueFingerUI::FingerMode::Down,
    FtueFingerUI::FingerMode::Up,    FtueFingerUI::FingerMode::DoubleTapSlow};

// The race behind the HUD: loads the cars, waits for the tap, counts down with the start game, runs
// the race and keeps the chase camera behind the local player.
class HudStage : public Component, public HudRace, public VisualRaceContext {
 public:
  // The loader sets the race before it starts Populate, which adds the cars to it. The getters
  // below allow for it being null.
  std::shared_ptr<HeadlessRace> race;
  std::vector<Ref<PlayerVisualization>> racers;
  Ref<Object> modeRow;
  Ref<GameCamera> camera;
  Ref<RaceIntroRoot> intro;
  Ref<GameplayUIRoot> hud;
  Ref<StartMinigameController> startGame;
  // The mode buttons change this until StartCountdown hides them. ActiveMode and HasFeature read
  // it on each call, so a new choice takes effect at once.
  GameMode mode = GameMode::Career;
  // Moves one way: WaitLoading, WaitToStart at the end of Populate, Countdown at the tap, then
  // Race and RaceFinished in FixedUpdate.
  HudRace::State state = HudRace::State::WaitLoading;
  int checkpoints = 0;
  size_t gesture = 0;
  // Real time of the last gesture shown; see Update.
  double gestureTime = 0;

  // HudRace
  HudRace::State SessionState() const override { return state; }
  float RaceTime() const override { return race ? race->RaceTime() : 0; }
  std::optional<GameMode> ActiveMode() const override { return mode; }
  bool HasFeature(RaceFeature feature) const override {
    return feature == RaceFeature::MinigameTutorial && mode == GameMode::FTUE;
  }
  std::vector<Ref<CarLogic>> Racers() const override { return race ? race->Cars() : std::vector<Ref<CarLogic>>{}; }
  // The local car is the first one because Populate adds slot 0 first. Until then the result is an
  // empty reference, which callers have to expect.
  Ref<CarLogic> LocalCar() const override { return race && !race->Cars().empty() ? race->Cars()[0] : Ref<CarLogic>(); }
  // Fixed, so the HUD gets the full number even before the cars are added; it has to match the
  // loop in Populate.
  int32_t PlayerCount() const override { return 4; }
  int32_t CheckpointCount() const override { return checkpoints; }
  std::string TrackId() const override { return "dev_circuit"; }
  void AbortSession() override {
    // The time scale is global and would carry over into the next scene, so it goes back to normal
    // before the load.
    Time::SetScale(1);
    World::Get().Scenes().Load(SHOWCASE_SCENE);
  }

  // VisualRaceContext
  VisualRaceContext::State RaceState() const override {
    // Both waiting states, WaitLoading and WaitToStart, come out as Other, since the visuals have
    // no state of their own for them.
    return state == HudRace::State::Race ? VisualRaceContext::State::Race
           : state == HudRace::State::Countdown ? VisualRaceContext::State::Countdown
           : state == HudRace::State::RaceFinished ? VisualRaceContext::State::RaceFinished
                                          : VisualRaceContext::State::Other;
  }
  bool ThrottleEngaged() const override { return StartMinigameController::ThrottleEngaged(); }
  void ReportNormalizedRpm(float value) override { StartMinigameController::SetNormalizedRpm(value); }
  std::optional<Vec3> LocalCarPosition() const override {
    auto car = LocalCar();
    return car ? std::optional<Vec3>(car->Position()) : std::nullopt;
  }

  void Awake() override {
    // From here on the HUD and the car visuals can find this stage through the two Current()
    // pointers, without a reference to it.
    HudRace::SetCurrent(this);
    VisualRaceContext::SetCurrent(this);
  }
  void OnDestroy() override {
    // Cleared only while it still points here: if another stage has registered itself in the
    // meantime, its entry must stay.
    if (HudRace::Current() == this) HudRace::SetCurrent(nullptr);
    if (VisualRaceContext::Current() == this) VisualRaceContext::SetCurrent(nullptr);
  }

  // Brings the race from loading to the point where a tap can start it. The loader starts this
  // task before it has set the camera and the intro, so the part before the first wait may use
  // only the HUD and the mode.
  Task Populate() {
    hud->Loading()->SetLoadingStart(4, false);
    hud->PlayMusic(mode == GameMode::FTUE);
    // Lets the scene loader finish first; the intro is assigned near its end, and the line below
    // would otherwise find none.
    co_await NextFrame{};
    if (intro) intro->ShowPath(RaceIntroPath::Type::Environment, RaceIntroPath::Transition::Instant, RaceIntroRoot::PathEndMode::FadeNext, true);
    // The desktop holds every pack; a development scene opened before the start-up checks them looks now.
    if (!AssetPackLoader::AssetPacksReady()) AssetPackLoader::CheckPacks({}, {});
    for (int slot = 0; slot < 4; ++slot) {
      auto type = slot == 0 ? PlayerDetails::Type::LocalPlayer : PlayerDetails::Type::LocalBot;
      auto logic = race->AddCar(type, slot, StandardDrivingValues());
      CarVisualization::Racer who;
      who.localPlayer = slot == 0;
      // Players name themselves: names that look like markup or a text key are shown as typed.
      who.name = RIVAL_NAMES[slot];
      auto racer = CreateDisplayRacer(CARS[slot], slot, who, nullptr);
      // Ties the simulated car to the model that shows it. The test covers a slot for which the
      // race returned no car; its model is still created.
      if (logic) logic->SharedLogic()->SetView(racer->Visualization());
      racers.push_back(racer);
    }
    co_await Until([this] {
      // A slot without a racer is passed over, so it can't hold up the loading for ever.
      for (auto& r : racers)
        if (r && !r->Initialized()) return false;
      return true;
    });
    // Comes after the wait, when the local car exists and its visuals are ready.
    GameplayUIRoot::Initialize(LocalCar());
    if (intro) intro->ShowPath(RaceIntroPath::Type::Cars, RaceIntroPath::Transition::Instant, RaceIntroRoot::PathEndMode::FadeNext, true);
    // Taps count from this state on, because StartCountdown ignores them in any other.
    state = HudRace::State::WaitToStart;
    hud->Loading()->SetWaiting(true);
    hud->Loading()->onTapToStart = [this] { StartCountdown(); };
    if (modeRow) modeRow->SetActive(true);
  }

  void StartCountdown() {
    // Makes a repeated tap harmless: the second one finds Countdown here and returns, so the race
    // and the start game are not started twice.
    if (state != HudRace::State::WaitToStart) return;
    if (modeRow) modeRow->SetActive(false);
    hud->Loading()->SetHidden();
    state = HudRace::State::Countdown;
    race->StartCountdown();
    // The race camera takes the car once it steps: a car still on the grid gives it no pose to frame.
    if (camera) camera->AssignCarToFollow(LocalCar());
    if (intro) intro->StopIntro();
    // The start game gets the same length as the race's own countdown, so that both run out
    // together.
    float countdown = HeadlessRace::COUNTDOWN;
    startGame->BeginMinigame(countdown, countdown, mode == GameMode::FTUE);
  }

  void FixedUpdate() override {
    // The race clock is below zero during the countdown and reaches zero at the start: at -0.01
    // nothing happens, at 0 or above the start game ends and the race begins.
    if (state == HudRace::State::Countdown && race->RaceTime() >= 0) {
      startGame->EndMinigame(false);
      state = HudRace::State::Race;
    }
    auto car = LocalCar();
    // Only the local car decides the finish; the bots may still be driving.
    if (state == HudRace::State::Race && car && car->CurrentState() == CarLogic::State::Finished) state = HudRace::State::RaceFinished;
  }

  void Update() override {
    // The gestures are shown only in the tutorial mode and only while the race runs.
    if (mode != GameMode::FTUE || state != HudRace::State::Race) return;
    double now = Time::Realtime();
    // At most one gesture every 2.6 seconds, measured in real time and so independent of the time
    // scale. As gestureTime starts at 0, the first one normally comes as soon as the race runs.
    if (now - gestureTime < 2.6) return;
    gestureTime = now;
    // The counter only grows and the remainder wraps it: with eight gestures, count 7 gives
    // DoubleTapSlow and count 8 gives Tap again.
    hud->SetFingerMode(GESTURES[gesture % std::size(GESTURES)]);
    ++gesture;
  }

};

// Game-mode buttons for the dev race, over the HUD until the start.
Ref<Object> ModeRow(Ref<HudStage> stage) {
  // One above the HUD's sorting order, so that the buttons are drawn over it.
  auto canvas = ui::Node::Root("DevHudModes", GameplayUIRoot::SORTING_ORDER + 1);
  auto row = canvas.Row("Modes", {.gap = theme::GAP, .align = ui::Align::Center, .stretch = false});
  row.Free().Anchor(ui::Align::Top).Pivot(0.5f, 1).Size(1000, theme::BUTTON_HEIGHT).At(0, -380);
  struct Choice {
    const char* name;
    const char* label;
    GameMode mode;
  };
  for (auto choice : {Choice{"ModeCareer", "Career", GameMode::Career}, Choice{"ModeEvent", "League", GameMode::Event},
                      Choice{"ModeTutorial", "Tutorial", GameMode::FTUE}}) {
    // A tap only stores the mode; StartCountdown passes it on when the race starts. The value is
    // captured by copy because the loop variable is gone by then.
    auto button = theme::QuietButton(row, choice.name, "", stage->Bind([s = stage.Get(), m = choice.mode] {
                    s->mode = m;
                  })).Size(280, theme::BUTTON_HEIGHT);
    // The button is made with an empty key and its text is set directly, since these labels are
    // plain words and not text keys.
    button->Owner().Find("Label")->Get<ui::Text>()->SetText(choice.label);
  }
  // Hidden until Populate has loaded the cars and switches it on.
  row.Obj()->SetActive(false);
  return row.Obj();
}

// Camera paths round the start: two over the track, two along the grid.
Ref<RaceIntroRoot> BuildIntro(bool landscape) {
  auto root = Object::Create("RaceIntroRoot");
  using Type = RaceIntroPath::Type;
  // Widens the first path on a wide screen: its ends at -40 and 40 move out to -52 and 52. The
  // other paths are the same in both layouts.
  float side = landscape ? 1.3f : 1.0f;
  AddIntroPath(root, Type::Environment, 4,
               {{{-40 * side, 26, -30}, {0, 0, 60}}, {{0, 18, 10}, {0, 0, 90}}, {{40 * side, 24, 60}, {0, 0, 150}}});
  AddIntroPath(root, Type::Environment, 4,
               {{{7, 3, 50}, {0, 1, 120}}, {{-5, 4, 110}, {0, 1, 180}}, {{0, 7, 170}, {0, 1, 240}}});
  AddIntroPath(root, Type::Cars, 4, {{{-7, 1.8f, 32}, {0, 1, 12}}, {{0, 2.6f, 29}, {0, 1, 12}}, {{7, 1.8f, 32}, {0, 1, 12}}});
  AddIntroPath(root, Type::Cars, 4, {{{9, 1.4f, -2}, {0, 1, 10}}, {{10, 2, 12}, {0, 1, 12}}, {{7, 3.5f, 26}, {0, 1, 14}}});
  // The root component is added last, when all four paths are already on the object.
  return root->Add<RaceIntroRoot>();
}

}  // namespace

// The loader keeps a reference to the assets, so they have to outlive the registered scene.
void RegisterHudScene(SceneManager& scenes, Assets& assets) {
  scenes.Register(HUD_SCENE, [&assets](Scene&) {
    if (!AddressablesManager::HasInstance()) Object::Create("Assets")->Add<AddressablesManager>(assets);
    ConfigureCarLayerCollisions();
    auto track = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{
        {200, 0}, {120, 90}, {260, 0}, {100, -90}, {300, 0}, {90, 60}, {150, 0}, {110, -70}, {300, 0}});
    // Places a checkpoint at each fifth of the track, each covering a hundredth of it, such as 0.2
    // to 0.21. The stage's checkpoint count below has to match the length of this list.
    for (float at : {0.2f, 0.4f, 0.6f, 0.8f}) {
      CarTrack::Feature checkpoint;
      checkpoint.kind = CarTrack::Feature::Kind::Checkpoint;
      checkpoint.splineStart = at;
      checkpoint.splineEnd = at + 0.01f;
      track->AddFeature(checkpoint);
    }
    track->BuildGround();
    Object::Create("Controls")->Add<RaceControls>();
    auto stage = Object::Create("Stage")->Add<HudStage>();
    stage->checkpoints = 4;
    stage->race = std::make_shared<HeadlessRace>(track);
    Vec2 screen = ui::ScreenSize();
    // Either the setting or the shape of the screen is enough: 1920 x 1080 gives the landscape
    // layout even with the setting off. The HUD, the camera, the intro and the banner all use this
    // one result.
    bool landscape = Settings::LandscapeRacing() || screen.x > screen.y;
    stage->hud = GameplayUIRoot::Create(landscape);
    stage->startGame = Object::Create("StartGame")->Add<StartMinigameController>();
    // The gauge belongs to the HUD, so the HUD has to be created first.
    stage->startGame->rpmGauge = stage->hud->Gauge();
    // The race stores this callback itself. A shared pointer in it would make the race own itself
    // and never be freed, so it holds a weak one and does nothing once the race is gone.
    stage->race->onCheckpoint = [race = std::weak_ptr<HeadlessRace>(stage->race)](const PlayerDetails& who, int index) {
      if (auto r = race.lock()) GameplayUIRoot::RecordSplitTime(index, who, r->RaceTime());
    };
    stage->modeRow = ModeRow(stage);
    // Started only when the race, the HUD and the mode row are set; Populate reads them without
    // waiting for them.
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
    auto rig = Object::Create("RaceCamera");
    rig->SetPosition({0, 4, -8});
    auto gameCamera = rig->Add<GameCamera>();
    // The camera is a child of the rig that carries GameCamera, so it moves along with the rig.
    auto cam = Object::Create("SceneCamera", rig)->Add<Camera>();
    cam->farClip = 400;
    // The framing the sample game data serves.
    DataBaseGameplayValues::VisualValues framing{1.0f, 0.6f, 0.5f, 0.3f, 0.25f, 30.0f};
    gameCamera->Setup(cam, framing, landscape);
    // The camera is in its race state from the beginning but has no car to follow until
    // StartCountdown assigns one.
    gameCamera->SetState(GameCamera::State::Race);
    stage->camera = gameCamera;
    InGameFader::Create();
    stage->intro = BuildIntro(landscape);
    BuildLevelBanner("Dev Circuit", landscape);
  });
}

}  // namespace dravik::devtools
