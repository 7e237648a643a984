#include "race/session/gameplay_scene.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/ui/in_game_fader.h"
#include "online/login_manager.h"
#include "race/ftue/ftue_manager.h"
#include "race/session/drift_invert_helper.h"
#include "race/session/game_session.h"
#include "race/session/player_session.h"
#include "race/session/race_links.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/camera/auxiliary_cameras.h"
#include "simulation/camera/game_camera.h"
#include "simulation/camera/radial_blur.h"
#include "simulation/car/headless_race.h"
#include "simulation/input/race_controls.h"
#include "simulation/track/track_feature.h"
#include "toolbox/core/layers.h"
#include "toolbox/core/logs.h"
#include "toolbox/settings/settings.h"
#include "toolbox/text/font_asset_3d_authoring.h"
#include "toolbox/ui/android_back_listener.h"
#include "visuals/world/weather.h"
#include "visuals/world/world_dressing.h"

namespace dravik::GameplayScene {

namespace {

std::vector<Part>& Parts() {
  static std::vector<Part> parts;
  return parts;
}

std::vector<std::string>& Ids() {
  static std::vector<std::string> ids;
  return ids;
}

constexpr float DRIFT_SIGN_HEIGHT = 4.5f;  // metres over the road
// The sign's box in its own units (metres before its scale): one line across the road.
constexpr float DRIFT_SIGN_WIDTH = 8, DRIFT_SIGN_LINE = 1.2f, DRIFT_SIGN_SCALE = 1.6f;
constexpr std::string_view INTERFACE_LAYER = "3D UI";
constexpr float FAR_CLIP = 900, NEAR_CLIP = 0.3f;  // metres, the race camera's
constexpr float INTERFACE_DISTANCE = 160;          // metres at most to a sign over the road

// The signs' letter models take their face and rim colours from the models themselves.
std::shared_ptr<Material> SignLetterMaterial(const char* name) {
  auto material = std::make_shared<Material>(Shader::Find("lit"), name);
  material->SetColor("color", Color::White());
  return material;
}

// The nitro blur lives as long as its race scene: three stages, at a quarter and an eighth of the
// screen, under a mask that keeps the middle sharp.
class RaceBlur final : public Component {
 public:
  RaceBlur() {
    feature.GetSettings().numberOfPasses = 3;
    feature.GetSettings().blurMask = RadialBlurFeature::RadialMask();
  }
  RadialBlurFeature feature;
};

DataBaseGameplayValues::VisualValues CameraValues() {
  if (LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized())
    return LoginManager::Instance()->StaticData().Blob().baseGameplayValues.visualValues;
  return StandardDrivingValues().visualValues;
}

void BuildGameplay(Ref<TrackRoot> trackRoot) {
  bool landscape = Settings::LandscapeRacing();
  auto root = Object::Create(std::string(NAME));

  // The race camera and its blur.
  auto cameraObject = Object::Create("RaceCamera", root);
  auto camera = cameraObject->Add<Camera>();
  camera->farClip = FAR_CLIP;  // from the first frame, for whoever reads it before the controller runs
  auto layers = Weather::LayerCullDistances();
  for (size_t i = 0; i < camera->layerCullDistances.size() && i < layers.size(); ++i)
    camera->layerCullDistances[i] = layers[i];
  // The world-space interface is drawn over the world, unblurred, by its own camera.
  uint32_t interfaceLayer = Layers::GetMask({INTERFACE_LAYER});
  camera->cullingMask &= ~interfaceLayer;
  auto drawDistance = cameraObject->Add<CameraDrawDistanceController>();
  drawDistance->target = camera;
  drawDistance->farDistance = FAR_CLIP;
  drawDistance->nearDistance = NEAR_CLIP;
  cameraObject->Add<RaceBlur>();
  auto gameCamera = cameraObject->Add<GameCamera>();
  gameCamera->Setup(camera, CameraValues(), landscape);
  if (interfaceLayer != 0) {
    auto interfaceObject = Object::Create("UICamera", root);
    auto interfaceCamera = interfaceObject->Add<UICamera>();
    auto overlay = Object::Create("Camera", interfaceObject)->Add<Camera>();
    overlay->cullingMask = interfaceLayer;
    overlay->clear = CameraClear::Depth;
    overlay->SetEnabled(false);  // until it keeps to the race camera's view
    overlay->depth = camera->depth + 1;
    overlay->farClip = FAR_CLIP;
    // Signs further than this would show through the hills in front of them.
    overlay->layerCullDistances[static_cast<size_t>(std::countr_zero(interfaceLayer))] = INTERFACE_DISTANCE;
    interfaceCamera->SetOverlayOf(camera);
  }

  // Touches, the race's side of the simulation and visuals, the session and the player's part.
  Object::Create("Controls", root)->Add<RaceControls>();
  Object::Create("RaceLinks", root)->Add<RaceLinks>();
  auto sessionObject = Object::CreateInactive("GameSession", root);
  auto session = sessionObject->Add<GameSession>();
  session->SetTrackRoot(trackRoot);
  session->SetVisuals(true);
  session->SetFirstTutorialRace([] {
    return FtueManager::HasInstance() && FtueManager::Instance()->CurrentState() == FtueState::A_TutorialTrack_1;
  });
  sessionObject->Add<PlayerSession>();

  // The fader of respawns and the result switch, and the race's popups.
  InGameFader::Create();
  Object::Create("BackKey", root)->Add<AndroidBackListener>();
  Object::Create("PageManager", root)->Add<PageManager>();
  PageSetup confirmation{.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup,
                         .blurBackground = false, .backButtonEnabled = true};
  Page::Create<ConfirmationPage>(std::move(confirmation));

  Context context{root, session, landscape};
  for (const auto& part : Parts()) part(context);
  sessionObject->SetActive(true);
}

// The tutorial's two drift signs, over the road where its first left and first right corner begin,
// and the helper that words them after the inversion setting and counts the wrong swipes.
void AddDriftHelp(Ref<TrackRoot> trackRoot) {
  if (!trackRoot || !trackRoot->Spline()) return;
  auto helperObject = Object::Create("DriftInvertHelper", trackRoot->OwnerRef());
  auto helper = helperObject->Add<DriftInvertHelper>();
  Ref<TextLocalized3D> signs[2];  // left, right
  const auto& shape = trackRoot->Shape();
  for (const auto& feature : trackRoot->SortedFeatures()) {
    auto* corner = dynamic_cast<TrackCorner*>(feature.Get());
    if (!corner || corner->direction == TrackCorner::Direction::Undefined) continue;
    int side = corner->direction == TrackCorner::Direction::Left ? 0 : 1;
    if (signs[side]) continue;
    auto sign = Object::CreateInactive(side == 0 ? "DriftHintLeft" : "DriftHintRight", helperObject);
    if (int layer = Layers::NameToLayer(INTERFACE_LAYER); layer >= 0) sign->SetLayer(layer);
    float at = corner->SplineStart();
    sign->SetPosition(shape.GetPoint(at) + Vec3(0, DRIFT_SIGN_HEIGHT, 0));
    // Across the road, read by the car that comes up it: the text's face (the flat label's, turned
    // within the text object as the letters' row lies) looks back down the road.
    Vec3 along = shape.GetDirection(at);
    along.y = 0;
    if (glm::dot(along, along) < 1e-6f) along = axis::FORWARD;
    sign->SetRotation(LookRotation(glm::normalize(along)) * glm::inverse(Euler(RichTextFallback::LOCAL_TURN)));
    sign->SetLocalScale(Vec3(DRIFT_SIGN_SCALE));
    auto text = sign->Add<TextObject3D>();
    // Letter models where the language has them, the flat label elsewhere.
    text->fontAssetManager = letter_sets::Shared();
    text->SetPrimaryMaterial(SignLetterMaterial("drift sign letters"));
    text->SetSecondaryMaterial(SignLetterMaterial("drift sign rim"));
    text->boxWidth = DRIFT_SIGN_WIDTH;
    text->boxHeight = DRIFT_SIGN_LINE;
    signs[side] = sign->Add<TextLocalized3D>();
    sign->SetActive(true);
  }
  helper->SetTexts(signs[0], signs[1]);
}

std::optional<std::string> ReadTrack(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void AddPart(Part part) { Parts().push_back(std::move(part)); }

const std::vector<std::string>& TrackIds() { return Ids(); }

void RegisterTrackScenes(SceneManager& scenes, const std::filesystem::path& tracksFolder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(tracksFolder, ec)) {
    if (entry.path().extension() != ".track") continue;
    std::string id = entry.path().stem().string();
    if (std::find(Ids().begin(), Ids().end(), id) == Ids().end()) Ids().push_back(id);
    scenes.Register(id, [id, file = entry.path()](Scene&) {
      auto text = ReadTrack(file);
      TrackPlan plan;
      try {
        if (!text) throw std::runtime_error("cannot read " + file.string());
        plan = GenerateTrack(*text);
      } catch (const std::exception& e) {
        // The session finds no track and restarts the game with its message.
        Log::Error(Logs::RACE, "cannot build {}: {}", id, e.what());
        BuildGameplay({});
        return;
      }
      ConfigureCarLayerCollisions();
      auto track = BuildTrackScene(plan);
      auto dressing = DressTrackScene(plan, track);
      // A track loads from its file the same way every time: its reflections are captured once.
      if (auto weather = dressing.weather ? dressing.weather->Get<Weather>() : Ref<Weather>()) weather->reflectionKey = id;
      Weather::SetShadowDistance(false);
      BuildGameplay(track->Get<TrackRoot>());
      if (plan.driftHints) AddDriftHelp(track->Get<TrackRoot>());
    });
  }
  std::sort(Ids().begin(), Ids().end());
}

}  // namespace dravik::GameplayScene
