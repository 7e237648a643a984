#include "app/menus/menu_scenes.h"

#include <algorithm>

#include "app/menus/dioramas.h"
#include "app/menus/interface_bank.h"
#include "app/menus/menu_pages.h"
#include "career/map/career_page.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/theme.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend/ftue/button_registry.h"
#include "frontend/menuscene/main_menu_manager.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "frontend/menuscene/standalone_player_visual_loader.h"
#include "frontend/pages/menu_services.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/rewards_popup.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/header/menu_header.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "frontend/widgets/hoover/hoover_helper.h"
#include "frontend/widgets/overlay_messages.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "garage/upgrade/upgrade_car_camera.h"
#include "online/login_manager.h"
#include "online/connection_manager.h"
#include "race/ftue/ftue_manager.h"
#include "toolbox/core/searchable_scene_object.h"
#include "toolbox/ui/android_back_listener.h"
#include "visuals/world/scene_scripts.h"

namespace dravik::menus {
namespace {

// The first-time flow reaches the menu's controls through the scene's registry.
class RegistryLink final : public IFtueButtons {
 public:
  void RefreshLocks(const std::vector<FeatureFlag>& flags) override {
    if (auto registry = ButtonRegistry::Instance()) registry->SetFeatureFlags(flags);
  }
  // The feature tutorials are not built yet; they plug in here.
  void RefreshFeatureTutorials(const PlayerIdentity&) override {}
  void UnlockAllAndClearHighlight() override {
    if (auto registry = ButtonRegistry::Instance()) {
      registry->UnlockButtons();
      registry->ClearHighlight();
    }
  }
};
RegistryLink registryLink;

constexpr const char* CAMERA_START = "MenuCameraStart";
constexpr const char* ORBIT_TARGET = "MenuOrbitTarget";
// Canvas orders beneath the stacked pages (51 and up): the blurred backdrop, the tab pages, their bar.
constexpr int BLUR_ORDER = 20;
constexpr int TAB_BAR_ORDER = 45;
// The way the car on the podium faces.
constexpr float PLAYER_DISPLAY_YAW = -150;
// Where the start screen's camera stands and what it looks at: the podium from the front-left, low
// enough that the car stands against the sky between the title and the buttons.
constexpr Vec3 START_CAMERA_AT{-9.4f, 2.8f, -8.3f}, START_CAMERA_LOOK{0, 1.25f, 0};
// In landscape the buttons stand in a column at the right: the picture slides the car to the left.
constexpr float START_LANDSCAPE_LENS_SHIFT = -0.2f;
// Where the car upgrade page puts the camera: the car from the front-left, nearer than the main tab
// does (degrees, metres from the point looked at).
constexpr float UPGRADE_CAMERA_YAW = 50, UPGRADE_CAMERA_PITCH = 12, UPGRADE_CAMERA_DISTANCE = 10;
constexpr Vec3 UPGRADE_CAMERA_LOOK{0, 1.0f, 0};

// The podium car's arrival, played from the start whenever it is rebuilt or a page resets it: it drops
// onto the podium from a little above and settles on its springs (metres, seconds).
std::shared_ptr<const AnimatorController> PodiumCarArrival() {
  static const auto made = [] {
    auto settle = std::make_shared<AnimationClip>("Settle", 0.7f);
    settle->Track("PlayerDataRoot", Channel::PositionY,
                  Curve({{0, 0.45f}, {0.22f, 0}, {0.36f, 0.07f}, {0.5f, 0}, {0.6f, 0.015f}, {0.7f, 0}}));
    auto c = std::make_shared<AnimatorController>();
    c->State("Settle", settle);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return made;
}

Ref<Object> Marker(const std::string& name, Vec3 at, Ref<Object> parent = {}) {
  auto o = Object::Create(name, parent);
  o->SetPosition(at);
  return o;
}

void BuildSun() {
  auto sun = Object::Create("Sun");
  sun->SetLocalEulerAngles({42, -48, 0});
  auto light = sun->Add<Light>();
  light->shadows = ShadowMode::Soft;
  light->intensity = 1.15f;
  light->color = Color::Rgb(0xfff1da);
  light->shadowDistance = 40;
}

// Where each tab looks: the car on its podium from the front-left, the garage from closer, the
// others across the diorama. Distances are the camera's from what it looks at.
struct TabView {
  std::string_view id;
  theme::Icon icon;
  float yaw, pitch, distance;
  Vec3 target;
};
// The orbit turns a rig about what the camera looks at; the camera rides on the rig, this many metres
// further back along its line of sight, so the orbit's distances (the close view the menu scene
// shows again at among them) are the rig's.
constexpr float CAMERA_SET_BACK = 8;
// The nearest a viewpoint lets the rig come (metres).
constexpr float RIG_NEAREST = 0.5f;
constexpr TabView TAB_VIEWS[] = {
    {PageIds::Main::MAIN, theme::Icon::Play, 55, 14, 15, {0, 0.4f, 0}},
    {PageIds::Main::GARAGE, theme::Icon::Car, 20, 11, 11, {0, 0.6f, 0}},
    {PageIds::Main::EVENTS, theme::Icon::Trophy, 110, 16, 20, {-2, 1.5f, 4}},
    {PageIds::Main::SHOP, theme::Icon::Gem, -30, 14, 16, {3, 1.2f, 3}},
    {PageIds::Main::TEAMS, theme::Icon::Star, 160, 18, 22, {0, 2.0f, 6}},
};

// The red dot of a tab: news of the features it needs (cleared when the tab opens) and of its content.
void TabMarker(const Ref<MainTabButton>& button, std::string_view pageId) {
  using enum AttentionCategory;
  auto flagKey = [](FeatureFlag flag) { return AttentionDetails{Feature, std::string(json::EnumToString(flag))}; };
  std::vector<AttentionDetails> keys;
  std::optional<FeatureFlag> flag;
  if (pageId == PageIds::Main::GARAGE) keys = {{RankUp, {}}, {CarRanking, {}}, {Customization, {}}, {Customization_Unique, {}}, {Mentor, {}}};
  if (pageId == PageIds::Main::EVENTS) {
    flag = FeatureFlag::Events;
    keys = {{NewEvent, {}}, {EventClaim, {}}};
  }
  if (pageId == PageIds::Main::SHOP) {
    flag = FeatureFlag::Shop;
    keys = {{ShopItem, {}}};
  }
  if (pageId == PageIds::Main::TEAMS) {
    flag = FeatureFlag::Teams;
    keys = {{TeamMissionClaim, {}}, {ChatMessage, {}}};
  }
  if (flag) {
    keys.insert(keys.begin(), flagKey(*flag));
    button->ButtonData()->requiredFlags = {*flag};
  }
  if (keys.empty()) return;
  auto icon = button->Owner().Find("IconHolder");
  AttentionMarkerItem::Create(ui::Node(icon ? icon : button->OwnerRef()), std::move(keys));
}

void BuildMainMenu() {
  auto& look = RenderSettings::Current();
  look = {};
  look.fog = FogMode::Exponential;
  BuildSun();

  Object::Create("BackKey")->Add<AndroidBackListener>();
  BuildInterfaceBank();
  auto pages = Object::Create("PageManager")->Add<PageManager>();
  pages->SetAnalytics(pages->Owner().Add<PageAnalytics>());
  // The control registry first, so every button of the scene finds it when it wakes.
  ButtonRegistry::Create();
  FtueManager::PlugButtons(&registryLink);
  Object::Create("MainMenuManager")->Add<MainMenuManager>();

  // The menu camera on its orbit around the podium.
  auto start = Marker(CAMERA_START, {-7, 3.4f, -6});
  start->SetRotation(LookRotation(glm::normalize(Vec3(0, 1.2f, 0) - start->Position())));
  start->Add<SearchableSceneObject>(CAMERA_START);
  Quat upgradeTurn = Euler(UPGRADE_CAMERA_PITCH, UPGRADE_CAMERA_YAW, 0);
  auto upgradeCamera =
      Marker(UpgradeCarCamera::POSE_ID, UPGRADE_CAMERA_LOOK - upgradeTurn * axis::FORWARD * UPGRADE_CAMERA_DISTANCE);
  upgradeCamera->SetRotation(upgradeTurn);
  upgradeCamera->Add<SearchableSceneObject>(UpgradeCarCamera::POSE_ID);
  auto orbitTarget = Marker(ORBIT_TARGET, {0, 1.2f, 0});
  orbitTarget->Add<SearchableSceneObject>(ORBIT_TARGET);
  auto rig = Object::Create("MenuCameraRig");
  auto cameraObject = Object::Create("MenuCamera", rig);
  cameraObject->SetLocalPosition({0, 0, -CAMERA_SET_BACK});
  auto camera = cameraObject->Add<Camera>();
  camera->farClip = 300;
  camera->fieldOfView = 50;
  cameraObject->Add<BillboardRendererBatcher>()->updatesPerBatch = 3;  // the diorama's clouds
  auto orbit = rig->Add<TouchOrbit>();
  orbit->target = rig;
  orbit->distance = 15 - CAMERA_SET_BACK;
  orbit->minDistance = RIG_NEAREST;
  orbit->maxDistance = 30 - CAMERA_SET_BACK;
  orbit->sensitivity = 0.3f;
  orbit->pitchLimits = {4, -2, 30, 45};
  orbit->yawLimits = {-360, -360, 360, 360};

  auto blur = ui::Node::Root("MenuBlur", BLUR_ORDER);
  Object::Destroy(blur.Obj()->Get<ui::Raycaster>());
  auto blurred = blur.Child("Blur");
  blurred.Fill();
  auto blurImage = blurred.With<ui::BlurredImage>();
  blurImage->SetColor(Color::Rgb(0xb8c2d0));
  auto blurGroup = blurred.With<ui::CanvasGroup>();
  blurGroup->alpha = 0;
  blurGroup->blocksRaycasts = false;
  blurred.Obj()->SetActive(false);

  auto controller = Object::Create("MenuCameraController")->Add<MenuCameraController>();
  controller->sceneCamera = camera;
  controller->touchOrbit = orbit;
  controller->startPositionObjectId = CAMERA_START;
  controller->orbitTargetObjectId = ORBIT_TARGET;
  controller->rawBlurredImage = blurGroup;
  // The player's car on the podium, three-quarters to the camera.
  auto display = Object::Create("PlayerDisplay");
  display->SetPosition({0, PODIUM_TOP, 0});
  display->SetLocalEulerAngles({0, PLAYER_DISPLAY_YAW, 0});
  auto loader = display->Add<StandalonePlayerVisualLoader>();
  loader->animator = display->Add<Animator>(PodiumCarArrival());
  display->Add<SearchableSceneObject>("PlayerDisplay");  // the upgrade page shows a previewed car here
  auto diorama = controller->Owner().Add<MainMenuDiorama>();
  diorama->dioramas = DioramaList();
  controller->diorama = diorama;

  // The pages: tabs first, then the popups of this scene.
  AttentionMarkerManager::Create();  // before the badges, which register when they first show
  auto made = CreatePages(PageScene::MainMenu);
  FullscreenBusyIndicator::Create();
  auto bar = ui::Node::Root("MainTabs", TAB_BAR_ORDER);
  bar.With<ui::CanvasGroup>();
  auto row = tabs_layout::TabBar(bar);
  auto tabs = bar.With<MainTabs>();
  // A switch refuses the back key and the other tabs until it ends: a second-long slide held a player
  // back after every tap, so this menu slides in 0.3 s.
  tabs->transitionDuration = 0.3f;
  for (auto& view : TAB_VIEWS) {
    MainTabs::Tab tab;
    for (auto& page : made)
      if (page && page->PageId() == view.id) tab.uiPage = page.As<MainViewPage>();
    tab.button = tabs_layout::TabButton(row, std::string(view.id), view.icon);
    TabMarker(tab.button, view.id);
    auto place = Object::Create(std::string("World_") + std::string(view.id));
    auto world = place->Add<WorldSpacePage>();
    world->cameraSettings.yaw = view.yaw;
    world->cameraSettings.pitch = view.pitch;
    world->cameraSettings.distance = view.distance - CAMERA_SET_BACK;
    world->cameraSettings.minDistance =
        std::max(RIG_NEAREST, std::min(view.distance * 0.7f - CAMERA_SET_BACK, MenuCameraController::SHOW_DISTANCE));
    world->cameraSettings.maxDistance = view.distance * 1.6f - CAMERA_SET_BACK;
    world->cameraSettings.cameraPitchLimits = {4, -2, 35, 50};
    world->cameraSettings.orbitTarget = Marker("Target", view.target, place);
    world->cameraSettings.cameraPosition = Marker("Camera", view.target + Vec3(-6, 3, -6), place);
    world->cameraSettings.fov = 50;
    tab.worldspacePage = world;
    if (tab.uiPage) tabs->tabs.push_back(tab);
  }
  pages->SetMainTabs(tabs);
  pages->SetCamera(controller);

  // Over the pages: the header with its counters, the flights of gained resources into them, the
  // watchers that notice gains, the tooltip, the perk toasts and the first-time flow's dimmer.
  MenuHeader::Create();
  ResourceHoover::Persistent();
  CreateHooverWatchers();
  auto tooltips = TooltipManager::Create();
  UIButtonData::SetTooltips(Ref<ILockTooltips>(tooltips.Get()));
  OverlayMessages::Create();
  // A claimed career reward is revealed card by card, its crates opened.
  CareerPage::PlugRewardsPresenter(
      [](const RewardWrapper& rewards, ItemSource source) { RewardsPopup::Show(rewards, source, {}); });
}

// The start screen's picture: the diorama the menu would show, with a car on its podium, seen from
// the front-left as the main tab frames it. The player's own car once the identity has one; a new
// player, who has none yet, sees the first car of the game data.
class StartScreenBackdrop final : public Component {
 public:
  Ref<MainMenuDiorama> diorama;
  Ref<StandalonePlayerVisualLoader> car;
  Ref<Camera> camera;

  void Start() override { StartTask(task_Show()); }
  void LateUpdate() override {
    Vec2 screen(Input::Get().ScreenSize());
    if (camera) camera->lensShift.x = screen.x > screen.y ? START_LANDSCAPE_LENS_SHIFT : 0.0f;
  }

 private:
  Task task_Show() {
    co_await diorama->LoadDiorama();
    co_await Until([] { return LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized(); });
    co_await Until([] { return TryGetCache<PlayerIdentity>() != nullptr; });
    const auto& cars = LoginManager::Instance()->StaticData().Blob().configData;
    if (car && TryGetCache<PlayerIdentity>()->selectedCarID.empty() && !cars.empty()) car->OverrideVisual(cars.front().id);
  }
};

void BuildPreload(const std::function<void()>& ensureRunServices) {
  if (ensureRunServices) ensureRunServices();
  auto& look = RenderSettings::Current();
  look = {};
  look.fog = FogMode::Exponential;
  BuildSun();
  auto cameraObject = Object::Create("StartCamera");
  cameraObject->SetPosition(START_CAMERA_AT);
  cameraObject->SetRotation(LookRotation(glm::normalize(START_CAMERA_LOOK - START_CAMERA_AT)));
  auto camera = cameraObject->Add<Camera>();
  camera->farClip = 300;
  camera->fieldOfView = 50;
  cameraObject->Add<BillboardRendererBatcher>()->updatesPerBatch = 3;  // the diorama's clouds
  auto display = Object::Create("PlayerDisplay");
  display->SetPosition({0, PODIUM_TOP, 0});
  display->SetLocalEulerAngles({0, PLAYER_DISPLAY_YAW, 0});
  auto backdrop = Object::Create("StartBackdrop")->Add<StartScreenBackdrop>();
  backdrop->camera = camera;
  backdrop->car = display->Add<StandalonePlayerVisualLoader>();
  backdrop->diorama = backdrop->Owner().Add<MainMenuDiorama>();
  backdrop->diorama->dioramas = DioramaList();

  Object::Create("BackKey")->Add<AndroidBackListener>();
  auto pages = Object::Create("PageManager")->Add<PageManager>();
  pages->SetAnalytics(pages->Owner().Add<PageAnalytics>());
  CreatePages(PageScene::Preload);
  FullscreenBusyIndicator::Create();
  auto root = ui::Node::Root("Preload", 40);
  root.With<PreloadManager>();
}

}  // namespace

void RegisterMenuScenes(SceneManager& scenes, const std::function<void()>& ensureRunServices) {
  RegisterDioramaScenes(scenes);
  scenes.Register(SessionHelpers::PRELOAD_SCENE,
                  [ensureRunServices](Scene&) { BuildPreload(ensureRunServices); });
  scenes.Register(SessionHelpers::MAIN_MENU_SCENE, [](Scene&) { BuildMainMenu(); });
}

}  // namespace dravik::menus
