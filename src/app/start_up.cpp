#include "app/start_up.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "analytics/cache/analytics_cache.h"
#include "analytics/catalogue/analytics_hit.h"
#include "audio/audio_assets.h"
#include "audio/audio_content.h"
#include "audio/audio_system.h"
#include "career/events/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/host/asset_loaders.h"
#include "engine/render/light.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "frontend/pages/messages/messages_manager.h"
#include "frontend/widgets/video_manager.h"
#include "online/login_manager.h"
#include "platform/launch_options.h"
#include "race/ghosts/ghost_recorder.h"
#include "race/ghosts/ghosts_manager.h"
#include "race/rooms/room_manager.h"
#include "race/session/drift_invert_helper.h"
#include "shop/purchases/purchases_manager.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/core/build_info.h"
#include "toolbox/core/global_data.h"
#include "toolbox/core/layers.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/core/screen.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"
#include "toolbox/storage/secure_storage.h"
#include "toolbox/text/font_asset_3d_authoring.h"
#include "toolbox/text/random_name.h"
#include "toolbox/ui/android_back_listener.h"
#include "visuals/driver/driver_visualization.h"
#include "visuals/world/weather.h"

namespace dravik {
namespace {

// The desktop has no refresh-rate query through the host; 60 Hz is what its windows present at.
constexpr float DISPLAY_REFRESH_RATE = 60;

// What the graphics detail asks of the renderer: no post pass, no sun shadows and nearer levels of
// detail at Low; at High, in close views (menus, garage), the close-up shadow set: the sun's map
// filtered soft and spread over no more than the close views' shadow reach, so a car's shadow is
// sharp and smooth. Leaving the close-up set gives the sun back the set its scene gave it. Told again
// after every scene load, so the lights of a new scene follow too.
class RenderDetailApplier final : public IDetailChangeListener {
 public:
  void Apply(const RenderDetail& detail) {
    RenderComponent::SetLodBias(detail.lodBias);
    if (!Renderer::Exists()) return;
    Renderer::Get().post.enabled = detail.level != DetailLevel::Low;
    if (!detail.shadows) {
      closeup.clear();
      for (auto& light : Light::All())
        if (light->type == LightType::Directional) light->shadows = ShadowMode::None;
      return;
    }
    if (!detail.closeupShadows) {
      for (auto& kept : closeup)
        if (kept.light) kept.light->shadows = kept.shadows, kept.light->shadowDistance = kept.distance;
      closeup.clear();
      return;
    }
    std::erase_if(closeup, [](const Kept& k) { return !k.light; });
    for (auto& light : Light::All()) {
      if (light->type != LightType::Directional || light->shadows == ShadowMode::None) continue;
      bool known = std::any_of(closeup.begin(), closeup.end(), [&](const Kept& k) { return k.light == light; });
      if (!known) closeup.push_back({light, light->shadows, light->shadowDistance});
      light->shadows = ShadowMode::Soft;
      light->shadowDistance = std::min(light->shadowDistance, CLOSEUP_SHADOW_REACH);
    }
  }
  void OnGraphicsDetailChanged(DetailLevel) override {
    if (GraphicsDetailManager::HasInstance()) Apply(GraphicsDetailManager::Instance()->Detail());
  }

 private:
  // Metres: past this close views fade their shadows out (Weather's diorama fade), so the map need
  // cover no more.
  static constexpr float CLOSEUP_SHADOW_REACH = Weather::SHADOW_FADE_START_DIORAMA + Weather::SHADOW_FADE_DISTANCE_DIORAMA;
  // A sun switched to the close-up set, with the set its scene gave it.
  struct Kept {
    Ref<Light> light;
    ShadowMode shadows;
    float distance;
  };
  std::vector<Kept> closeup;
};

// The settings' graphics choices, applied by the detail and frame-rate managers.
class SettingsGraphicsPlug final : public SettingsGraphics {
 public:
  void OnQualityChanged(int quality) override {
    if (GraphicsDetailManager::HasInstance())
      GraphicsDetailManager::Instance()->SetQuality(static_cast<Settings::Quality>(quality));
  }
  void OnPerformancePresetChanged(int preset) override {
    FramerateManager::SetPreset(static_cast<Settings::Performance>(preset));
  }
};

RenderDetailApplier renderDetail;
SettingsGraphicsPlug settingsGraphics;

// A text asset's content read at once (start-up needs it before the first frame); empty when absent.
std::string ReadTextAsset(const Assets& assets, std::string_view address) {
  auto* entry = assets.Catalogue().Find(address);
  if (!entry) {
    Log::Warning(Logs::ASSETS, "no \"{}\" in the content", address);
    return {};
  }
  auto bytes = files::Read(assets.Catalogue().FileOf(*entry));
  return bytes ? *bytes : std::string();
}

}  // namespace

std::filesystem::path ContentDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  auto folder = ec ? std::filesystem::current_path() : exe.parent_path();
  return folder.parent_path() / "content";
}

StartUpState WireToolbox(const LaunchOptions& options, Application& app, Assets& assets, HttpSystem& http) {
  StartUpState state;
  const auto& data = options.dataDir;

  // Build flavour and platform, which every later step may read.
  PlatformHelper::Initialize(options);
  Logs::Initialize(data);

  // The data folder: plain preferences (PrefsValue) and the encrypted store (login, settings).
  state.preferences = std::make_unique<Preferences>(data / "preferences.json");
  UsePreferences(state.preferences.get());
  if (!SecureStorage::Initialize(data / "secure"))
    throw StartUpError("cannot open the encrypted store in " + (data / "secure").string());
  Settings::Load();
  Settings::Plug(AudioSystem::SettingsLink(), AnalyticsHit::SettingsLink(), DriftInvertHelper::SettingsLink(),
                 &settingsGraphics);
  // The small analytics lists kept across runs, read once analytics may start.
  AnalyticsCache::SetDataFolder(data);
  // Development builds keep the player's runs as local ghosts under the data folder.
  GhostsManager::SetDataFolder(data);
  // Drivers look clothing up in the logged-in session's static data.
  DriverVisualization::PlugStaticData(
      [] { return LoginManager::HasInstance() ? &LoginManager::Instance()->StaticData() : nullptr; });

  // The game's names for the engine's layers, before any scene makes objects on them.
  Layers::DefineGameLayers();

  // Loading by address from the generated content: pictures, models, sounds, fonts and videos.
  RegisterEngineAssetLoaders(assets);


  // Screen turns resize the window: portrait and landscape swap its sides.
  Screen::PlugOrientation([&app](Orientation orientation) {
    auto size = app.WindowSize();
    if ((orientation == Orientation::Landscape) != (size.x > size.y)) app.SetWindowSize({size.y, size.x});
  });

  // Text tables from the content ("texts/<code>") and, after login, from the server; keys on canvas
  // widgets show through the loaded table.
  LocalizationHelper::SetSources(&assets, &http);
  LocalizationHelper::InstallTextResolver();
  LocalizationHelper::SelectLanguage(LocalizationHelper::SelectedLanguage());

  CreateRunObjects(app, assets);

  // The back key is never blocked until the first-time flow plugs in its own question.
  AndroidBackListener::SetBlocker([] { return false; });

  // Version texts and the made-up player names.
  // Desktop builds have no build-server number: the commit count serves as both.
  BuildInfo::Load(fmt::format("{}\n{}\n{}\n{}", DRAVIK_VERSION, DRAVIK_COMMITS, DRAVIK_COMMITS, DRAVIK_HASH));
  RandomName::Load(ReadTextAsset(assets, "data/names"));
  return state;
}

void CreateRunObjects(Application& app, Assets& assets) {
  // Managers that live for the whole run.
  auto managers = GlobalData::CreatePersistentObject("Managers");
  managers->Add<FramerateManager>();
  managers->Add<GraphicsDetailManager>();
  managers->Add<AndroidBackListener>();
  managers->Add<AddressablesManager>(assets);
  // Opponent ghosts for races, and the player's run as a ghost file at the finish.
  managers->Add<GhostsManager>();
  managers->Add<GhostRecorder>();
  // The room layer of live races; it reaches a room service only once one is plugged.
  managers->Add<RoomManager>();
  // Timed events, known across the menu and the race scenes.
  managers->Add<EventManager>();
  // The player's messages, polled from the main page.
  managers->Add<MessagesManager>();
  // The shop's offers and the one road of buying them.
  managers->Add<PurchasesManager>();
  // The mixer, music, interface sounds, one-shots and the listener, with their clips loaded by address.
  AudioAssets::Plug(&assets);
  AddGameAudio(managers);
  // The letter models of the 3D titles, for every language the content gives them.
  assets.Load<Model>(letter_sets::HEADLINE_ADDRESS, AssetLifetime::Global, [](const AssetHandle<Model>& letters) {
    if (letters.Ok())
      letter_sets::Install(letters.Value());
    else
      Log::Warning(Logs::GENERAL, "3D letters: {}", letters.Error());
  });

  // Scene changes behind black, and films over everything.
  FullScreenFader::Create();
  VideoManager::Create();

  // The frame-rate manager sets the host's target rate; the player's preset and quality apply now.
  FramerateManager::PlugHost(DISPLAY_REFRESH_RATE, [&app](float rate) { app.SetTargetFrameRate(rate); });
  FramerateManager::SetPreset(Settings::PerformancePreset());
  GraphicsDetailManager::PlugRenderer([](const RenderDetail& detail) { renderDetail.Apply(detail); });
  GraphicsDetailManager::RemoveChangeListener(&renderDetail);
  GraphicsDetailManager::AddChangeListener(&renderDetail);
  GraphicsDetailManager::Instance()->SetQuality(Settings::GfxQuality());
}

void UnwireToolbox(StartUpState& state) {
  letter_sets::Clear();
  AudioAssets::Plug(nullptr);
  GraphicsDetailManager::RemoveChangeListener(&renderDetail);
  GraphicsDetailManager::PlugRenderer({});
  FramerateManager::PlugHost(DISPLAY_REFRESH_RATE, {});
  Screen::PlugOrientation({});
  AndroidBackListener::SetBlocker({});
  LocalizationHelper::SetSources(nullptr, nullptr);
  Settings::Plug(nullptr, nullptr, nullptr, nullptr);
  AnalyticsCache::Reset();
  AnalyticsCache::SetDataFolder({});
  DriverVisualization::PlugStaticData(nullptr);
  SecureStorage::Shutdown();
  Logs::CloseLog();
  UsePreferences(nullptr);
  state.preferences.reset();
}

}  // namespace dravik
