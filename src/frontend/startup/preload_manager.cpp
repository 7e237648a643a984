/*
 * Takes the game from launch to the main menu or the tutorial race. Start runs task_Open, which
 * waits for the asset packs and settles the connection mode; task_Preload then brings in static
 * data and the player's identity, and FinishPreload passes consent, age gate and tracking before
 * it picks the destination by the local first-time-flow state. The steps are coroutines that poll
 * for their conditions, while button handlers start tasks or set the flags they wait on. The order
 * matters, as later steps read what earlier ones stored.
 */
#include "frontend/startup/preload_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/music_player.h"
#include "data/player/ab_tests.h"
#include "data/player/player_identity.h"
#include "data/static/car_config.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/age_gate_helper.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/startup/startup_seams.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend/widgets/resources/resource_util.h"
#include "frontend/tabs/main_tabs.h"
#include "frontend/widgets/video_manager.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "platform/url_opener.h"
#include "simulation/camera/game_camera.h"
#include "toolbox/core/build_info.h"
#include "toolbox/core/global_data.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/performance/performance_tuner_controller.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

// Plugged in from outside and not owned here. While it is null, the two link buttons do nothing.
UrlOpener* urlOpener = nullptr;
PerformanceTuner* performanceTuner = nullptr;
std::unique_ptr<PerformanceTunerController> performanceTelemetry;

FtueState LocalFtueState() { return ParseEnum<FtueState>(Settings::FtueStateName()); }

// Asks for the instance first, because it is polled while the login manager may not exist.
bool StaticDataReady() { return LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized(); }

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

void PreloadManager::PlugUrlOpener(UrlOpener* opener) { urlOpener = opener; }

void PreloadManager::PlugPerformanceTuner(PerformanceTuner* tuner) {
  // The controller was built on a reference to the old tuner, so it is destroyed before the
  // pointer is replaced.
  performanceTelemetry.reset();
  performanceTuner = tuner;
}

const PerformanceTunerController* PreloadManager::PerformanceTelemetry() { return performanceTelemetry.get(); }

void PreloadManager::StartPerformanceTelemetry() {
  if (!performanceTuner) return;
  // The fidelity is the text of the current graphics quality, so the quality has to be settled
  // before this runs.
  PerformanceTunerSettings settings{.fidelity = std::string(json::EnumToString(Settings::GfxQuality())), .annotation = "Loading"};
  performanceTelemetry = std::make_unique<PerformanceTunerController>(*performanceTuner, std::move(settings));
  performanceTelemetry->Initialize();
}

// Compares part by part as numbers, not as text: "1.10" is above "1.9" because 10 > 9. Missing
// parts count as 0, so "1.2" equals "1.2.0". The result is -1, 0 or 1.
int PreloadManager::CompareVersions(std::string_view a, std::string_view b) {
  auto part = [](std::string_view text, size_t index) {
    size_t start = 0;
    // Each turn steps past one point, so index 2 in "1.4.7" lands on "7"; running out of points
    // means the part is missing.
    for (size_t i = 0; i < index; ++i) {
      start = text.find('.', start);
      if (start == std::string_view::npos) return 0;
      ++start;
    }
    auto end = text.find('.', start);
    auto piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    int value = 0;
    // Reading stops at the first character that is not a digit: "3b" gives 3. A piece with no
    // leading digits, or one too large for an int, leaves the 0 in place.
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return value;
  };
  // One more than the number of points, so even an empty text has one part, which reads as 0.
  auto parts = [](std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '.')) + 1; };
  size_t n = std::max(parts(a), parts(b));
  for (size_t i = 0; i < n; ++i) {
    int x = part(a, i), y = part(b, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Counts a megabyte as 1,000,000 bytes and keeps at most two decimals: 12,500,000 goes from
// "12.50" to "12.5", and 3,000,000 from "3.00" to "3". Zero gives "0" with the suffix, or a bare
// dash when dashWhenZero is set.
std::string PreloadManager::SizeText(float bytes, bool dashWhenZero) {
  if (dashWhenZero && bytes == 0) return "-";
  auto text = fmt::format("{:.2f}", bytes / 1000 / 1000);
  // "0.##": no trailing zeros, no lone point.
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Runs after the zeros are gone, as only then can the point be last. The point also stops the
  // loop above, so the zeros of "10.00" before it survive.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + SUFFIX_MEGABYTES;
}

// An empty tag hides the line and clears its text. A tag alone is handed to the label as a key,
// while a tag with parameters is formatted here and set as finished text.
void PreloadManager::SetLoadingText(const std::string& localizationTag, std::vector<std::string> parameters) {
  loadingTag = localizationTag;
  if (loadingInfoRoot) loadingInfoRoot->alpha = localizationTag.empty() ? 0 : 1;
  if (!textLoadingInfo) return;
  if (localizationTag.empty()) {
    textLoadingInfo->SetText({});
  } else if (parameters.empty()) {
    textLoadingInfo->SetKey(localizationTag);
  } else {
    std::vector<std::optional<std::string>> values(parameters.begin(), parameters.end());
    textLoadingInfo->SetText(LocalizationHelper::Format(localizationTag, values));
  }
}

bool PreloadManager::ModeButtonsShown() const { return buttonRoot && buttonRoot->ActiveInHierarchy(); }

bool PreloadManager::FtueRootShown() const { return rootFtue && rootFtue->ActiveSelf(); }
bool PreloadManager::LoadingRootShown() const { return rootLoading && rootLoading->ActiveSelf(); }

void PreloadManager::Awake() { Build(); }

void PreloadManager::Start() { StartTask(task_Open()); }

// Acts on the first run and after an upgrade. With "1.4" stored and "1.5" running, the comparison
// gives -1, so the new version is stored and the bundle cache cleared. An equal or older running
// version returns early and leaves the higher stored one in place.
void PreloadManager::CheckVersion() {
  const auto& stored = latestVersion.Value();
  if (!stored.empty() && CompareVersions(stored, appVersion) >= 0) return;
  latestVersion.SetValue(appVersion);
  if (clearBundleCache) clearBundleCache();
}

void PreloadManager::InitAssetPacks() {
  // The callbacks hold a Ref and test it each time, since a pack report can come after this object
  // is gone.
  auto self = Ref<PreloadManager>(this);
  AssetPackLoader::CheckPacks(
      [self](const AssetPackLoader::PackInfo& info) {
        if (self) self->OnPackUpdate(info);
      },
      [self](const AssetPackLoader::ErrorInfo& error) {
        if (self) self->OnPackError(error);
      });
}

void PreloadManager::OnPackUpdate(const AssetPackLoader::PackInfo& info) {
  // Once an error is on screen, later reports are ignored, so progress texts cannot overwrite it.
  // OnClick_RetryDownload lifts this.
  if (errorReported) return;
  if (textDebugInfo)
    textDebugInfo->SetText("Processing asset pack '" + info.packName + "' - " +
                           std::string(AssetPackLoader::StatusName(info.status)));
  SetLoadingText("NETWORK_PRELOAD_ASSET_PACKS_LOAD_PROGRESS", {Decimal(info.loadedPacks), Decimal(info.totalPacks)});
  rootProgress->SetActive(true);
  textSizeTarget->SetText(SizeText(info.totalBytes, true));
  textSizeCurrent->SetText(SizeText(info.downloadedBytes, false));
  imageProgressFill->SetFillAmount(info.Progress());
}

void PreloadManager::OnPackError(const AssetPackLoader::ErrorInfo& error) {
  if (errorReported) return;
  if (textDebugInfo) textDebugInfo->SetText(fmt::format("Asset pack error '{}' - {}", error.packName, error.errorCode));
  rootProgress->SetActive(false);
  buttonRetry->SetActive(true);
  SetLoadingText("NETWORK_PRELOAD_ASSET_PACK_FAIL", {"-", Decimal(error.errorCode)});
  // Set last, and it also blocks further errors, so the first one stays visible until the retry.
  errorReported = true;
}

void PreloadManager::OnClick_RetryDownload() {
  // Cleared before the new check: an error it reports at once must show.
  errorReported = false;
  buttonRetry->SetActive(false);
  SetLoadingText("NETWORK_PRELOAD_ASSET_PACKS_INIT");
  InitAssetPacks();
}

void PreloadManager::OnClick_TOS() {
  if (urlOpener) urlOpener->Open(LocalizationHelper::Find("LINK_EULA"));
}

void PreloadManager::OnClick_PrivacyPolicy() {
  if (urlOpener) urlOpener->Open(LocalizationHelper::Find("LINK_PRIVACY"));
}

void PreloadManager::OnClick_StartFtue() { StartTask(task_StartFTUE()); }

void PreloadManager::OnClick_LoginUser() {
  // The consent banner comes up first if it is due; the login page is pushed without waiting for
  // it.
  if (auto* consent = StartUpSeams::Consent(); consent && consent->ShouldShowBanner()) consent->ShowBanner();
  if (!PageManager::HasInstance()) return;
  auto page = PageManager::Instance()->Push(PageIds::Popup::Idrun_LOGIN);
  if (auto* signIn = dynamic_cast<ISignInPage*>(page.Get())) signIn->Initialize(LoginSource::ExistingUser);
}

void PreloadManager::OnClick_PlayOnline() { StartTask(task_Preload(true)); }
void PreloadManager::OnClick_PlayOffline() { StartTask(task_Preload(false)); }
void PreloadManager::OnClick_DebugContinue() { debug_CanContinue = true; }
void PreloadManager::OnClick_AdvancedSettings() {}

void PreloadManager::OnToggle_ToggleErrorCases(bool value) { ConnectionManager::SetDebug_ForceErrorCases(value); }

void PreloadManager::ShowModeButtons(bool show) {
  buttonRoot->SetActive(show);
  toggleErrorCases->Owner().SetActive(show);
  // Brings the toggle in line with the stored flag without raising its change event, as the player
  // has not changed anything.
  if (show) toggleErrorCases->SetIsOnWithoutNotify(ConnectionManager::Debug_ForceErrorCases());
}

void PreloadManager::DisplayLogText(const std::string& text) {
  if (!textLogging) return;
  textLogging->Owner().SetActive(true);
  textLogging->SetText(text);
}

// Sets every part of the screen to its opening state, gets the asset packs ready and then either
// hands over to task_Preload or leaves the choice to the mode buttons.
Task PreloadManager::task_Open() {
  rootLoading->SetActive(true);
  rootFtue->SetActive(false);
  rootProgress->SetActive(false);
  buttonRetry->SetActive(false);
  debug_ButtonContinue->SetActive(false);
  textBuildInfo->SetText(BuildInfo::AsShortString());
  textBuildInfo->Owner().SetActive(PlatformHelper::EnableDev());
  SetLoadingText({});
  textDebugInfo->SetText({});
  textDebugInfo->Owner().SetActive(PlatformHelper::EnableDev());
  textLogging->Owner().SetActive(false);
  debug_SkipButton->SetActive(PlatformHelper::EnableDev());
  debug_FtueStepRoot->SetActive(false);

  SetLoadingText("NETWORK_PRELOAD_ASSET_PACKS_INIT");
  ShowModeButtons(false);
  CheckVersion();
  if (PlatformHelper::IsEditor()) {
    SetLoadingText("NETWORK_PRELOAD_ASSET_PACKS_LOAD_FINALIZE");
    rootProgress->SetActive(true);
    // In the editor the bar is only animated, in steps of 0.02 per frame, so it fills over about
    // 50 frames before the pack check starts.
    for (float p = 0; p < 1; p += 0.02f) {
      imageProgressFill->SetFillAmount(p);
      co_await NextFrame{};
    }
  }
  InitAssetPacks();
  // This wait carries on through a pack error: the retry button starts a new check, and the same
  // loop notices when the packs become ready.
  co_await Until{[] { return AssetPackLoader::AssetPacksReady(); }};
  // The definition tables load from the packs, once for the run.
  if (!DataManager::HasInstance()) GlobalData::CreatePersistentObject("Definitions")->Add<DataManager>();

  buttonRetry->SetActive(false);
  rootProgress->SetActive(false);
  if (PlatformHelper::EnableDev()) {
    debug_ButtonContinue->SetActive(true);
    std::string names;
    for (auto& name : AssetPackLoader::AssetPackNames()) names += (names.empty() ? "" : ", ") + name;
    textDebugInfo->SetText("Dev info:\nAsset packs are ready:\n" + names);
    // Development builds stop here until OnClick_DebugContinue sets the flag.
    co_await Until{[this] { return debug_CanContinue; }};
    debug_ButtonContinue->SetActive(false);
  }
  SetLoadingText({});
  textDebugInfo->SetText({});

  // Stays true unless a development build with a connection manager has already chosen offline.
  bool online = true;
  if (PlatformHelper::EnableDev() && ConnectionManager::HasInstance()) {
    auto& connection = *ConnectionManager::Instance();
    if (!connection.IsModeSelected()) {
      ShowModeButtons(true);
      // The task ends here on purpose; the online and offline buttons each start task_Preload
      // themselves.
      co_return;
    }
    ShowModeButtons(false);
    online = !connection.ForceOffline();
  }
  StartTask(task_Preload(online));
}

// Chooses graphics settings only while the quality is NotSet, so an existing choice is kept. It
// reads the device presets from the static data, which must be loaded before the call.
void PreloadManager::PickFirstRunGraphics() {
  if (Settings::GfxQuality() != Settings::Quality::NotSet) return;
  if (PlatformHelper::IsEditor()) {
    Settings::SetQuality(Settings::Quality::High, false);
    Settings::SetPerformancePreset(Settings::Performance::HighFrameRate);
    return;
  }
  std::optional<DataBaseGameplayValues::GraphicsPreset> preset;
  const auto& presets = LoginManager::Require().StaticData().Blob().baseGameplayValues.devicePresets;
  preset = PlatformHelper::IsiOS() ? presets.GetiOSPreset(gpuName) : presets.GetAndroidPreset(gpuName);
  auto quality = preset ? json::EnumFromString<Settings::Quality>(preset->quality) : std::nullopt;
  auto fps = preset ? json::EnumFromString<Settings::Performance>(preset->fps) : std::nullopt;
  // Both names must be known. A preset with a valid quality but an unknown frame rate is passed
  // over as a whole, and the fallback of Medium and BatterySaver applies.
  if (quality && fps) {
    Settings::SetQuality(*quality, false);
    Settings::SetPerformancePreset(*fps);
  } else {
    Settings::SetQuality(Settings::Quality::Medium, false);
    Settings::SetPerformancePreset(Settings::Performance::BatterySaver);
  }
}

// Loads what the player's session needs, in order: static data, graphics, identity, then the merge
// of tutorials and first-time-flow state with the server. It is entered from task_Open or from a
// mode button, so it sets the loading view up again itself.
Task PreloadManager::task_Preload(bool online) {
  rootLoading->SetActive(true);
  ShowModeButtons(false);
  // Set before the login and the requests below, so that they run in the chosen mode.
  if (ConnectionManager::HasInstance()) ConnectionManager::Instance()->SetForceOffline(!online);
  Settings::SetConnectionModeChosen(true);
  spinner->SetActive(true);
  SetLoadingText("NETWORK_PRELOAD_STATIC");
  // The static data comes with the login; start one unless it runs.
  if (LoginManager::HasInstance() && !LoginManager::Instance()->IsLoggedIn() && !LoginManager::Instance()->IsLoggingIn())
    LoginManager::Instance()->LogIn(Priority::Critical);
  co_await Until{[] { return StaticDataReady(); }};

  // Comes before the telemetry, which copies the chosen quality into its settings.
  PickFirstRunGraphics();
  if (PlatformHelper::IsAndroid() || PlatformHelper::IsEditor()) StartPerformanceTelemetry();

  SetLoadingText("NETWORK_PRELOAD_USER");
  // Shared between the reply and the wait. The reply is tied to this object by the weak handle and
  // writes the identity; the wait below polls for it.
  auto identity = std::make_shared<std::optional<PlayerIdentity>>();
  ServerAPI::API_GetIdentity(Priority::Critical,
                             Success<PlayerIdentity>(WeakHandle::Of(this),
                                                     [identity](const PlayerIdentity& p) { *identity = p; }),
                             {});
  co_await Until{[identity] { return identity->has_value(); }};
  co_await Until{[] { return LocalizationHelper::Initialized(); }};

  const auto& fetched = *identity;
  if (!fetched) co_return;
  // Shown tutorials: the server's, then the local ones it lacks.
  const auto& player = *fetched;
  // With A and B on the server and B and C stored locally, the result is A, B, C. It starts from
  // the server's list and only grows, so a different size (3 against 2) means the server lacks
  // something and is sent the merged list.
  auto shown = player.shownTutorials;
  for (auto& local : Settings::ShownTutorialNames())
    if (std::find(shown.begin(), shown.end(), local) == shown.end()) shown.push_back(local);
  Settings::SetShownTutorialNames(shown);
  if (shown.size() != player.shownTutorials.size())
    ServerAPI::API_MarkFeatureTutorialShown(ParseEnumArray<FeatureTutorial>(shown));

  // The first-time-flow state: a local state ahead of the server's was not yet sent (or its answer was lost).
  FtueState server = player.GetFtueState(), local = LocalFtueState();
  // The comparison relies on the enum values rising in the order of the flow. When local is ahead,
  // the server is moved up to it and the start waits for the answer.
  if (server < local) {
    if (auto* flow = StartUpSeams::FirstTimeFlow()) flow->Clear();
    auto answered = std::make_shared<bool>(false);
    ServerAPI::API_MoveToFtueState(
        request::FtueUpdateState{local, 0},
        Success<answer::FtueUpdateState>(WeakHandle::Of(this), [answered](const answer::FtueUpdateState&) {
          *answered = true;
        }));
    co_await Until{[answered] { return *answered; }};
  } else if (server > local) {
    // The server is ahead, so its state replaces the local one. FinishPreload branches on the
    // local state, so this must happen before it.
    Settings::SetFtueStateName(EnumText(server));
  }
  co_await FinishPreload();
}

// Passes the gates one after another and then opens the right screen. Consent comes before the age
// check, and the tracking question after both; each must finish before the next starts.
Task PreloadManager::FinishPreload() {
  spinner->SetActive(false);
  SetLoadingText("NETWORK_PRELOAD_DONE");
  if (DataManager::HasInstance()) co_await DataManager::Instance()->Yield();
  DataManager::ValidateDatabases();

  if (auto* consent = StartUpSeams::Consent()) {
    co_await Until{[] { return StartUpSeams::Consent() && StartUpSeams::Consent()->ControllerReady(); }};
    consent->Initialize();
    // From here on the waits also end if the consent service is unplugged, so its absence cannot
    // hold up the start. It is looked up anew at each poll.
    co_await Until{[] { return !StartUpSeams::Consent() || StartUpSeams::Consent()->Ready(); }};
    // Looked up again, because the service may have changed during the wait.
    if (auto* c = StartUpSeams::Consent()) c->OnGameStart();
    co_await Until{[] { return !StartUpSeams::Consent() || StartUpSeams::Consent()->ConsentReady(); }};
  }
  // After a denial this never returns, so neither the tracking question nor a game screen is
  // reached.
  co_await AgeGateHelper::CheckAgeGate();
  co_await NextFrame{};
  if (auto* tracking = StartUpSeams::TrackingPermission()) {
    auto finished = std::make_shared<bool>(false);
    tracking->VerifyATTState([finished] { *finished = true; });
    co_await Until{[finished] { return *finished; }};
  }

  // The local state was matched with the server's in task_Preload, so it can decide alone. The
  // first tutorial state shows the start buttons, the second moves the flow on, and every other
  // state leads to the main menu.
  switch (LocalFtueState()) {
    case FtueState::A_TutorialTrack_1:
      rootLoading->SetActive(false);
      rootFtue->SetActive(true);
      break;
    case FtueState::A_TutorialTrack_2:
      rootFtue->SetActive(false);
      // Stays up while the server moves the state to C_1_SelectCar; the answer reloads the game,
      // which runs the start again.
      FullscreenBusyIndicator::SetEnabled(true);
      ServerAPI::API_MoveToFtueState(
          request::FtueUpdateState{FtueState::C_1_SelectCar, 0},
          Success<answer::FtueUpdateState>(WeakHandle::Of(this),
                                           [](const answer::FtueUpdateState&) { SessionHelpers::ReloadGame(); }));
      break;
    default: {
      FadeArgs args(0.25f);
      args.DebugDescription = "PreloadToMain";
      args.Visual = FadeVisual::Logo;
      // The logo stays until the menu's camera and diorama stand.
      args.CustomFadeOutDelay = &MainTabs::ReadyToShow;
      FullScreenFader::TransitionToScene(SessionHelpers::MAIN_MENU_SCENE, args);
      break;
    }
  }
}

// Follows the start button of the first-time flow: shows a full bar for a frame, waits for consent
// and then lets the tracking answer start the race. Without a tracking service the race starts
// directly.
Task PreloadManager::task_StartFTUE() {
  rootFtue->SetActive(false);
  rootLoading->SetActive(true);
  rootProgress->SetActive(true);
  SetLoadingText("FTUE_PRELOAD_SHADERS");
  // The bar is shown without a download here, so sizes left from the asset packs are cleared.
  textSizeTarget->SetText({});
  textSizeCurrent->SetText({});
  // The renderer builds its programs up front; there is nothing further to warm up.
  imageProgressFill->SetFillAmount(1);
  co_await NextFrame{};
  if (auto* consent = StartUpSeams::Consent()) {
    consent->OnGameStart();
    co_await Until{[] { return !StartUpSeams::Consent() || StartUpSeams::Consent()->ConsentReady(); }};
  }
  if (auto* tracking = StartUpSeams::TrackingPermission())
    tracking->VerifyATTState([self = Ref<PreloadManager>(this)] {
      // The answer can come after this object is gone, hence the Ref and its test.
      if (self) self->StartTutorialRace();
    });
  else
    StartTutorialRace();
}

// Hands the race session two functions: delay, which says when the wait is over, and
// onFadeFromBlack, which is left empty when the intro video is skipped.
void PreloadManager::StartTutorialRace() {
  // Checked again here because consent and tracking may have taken a while, and only this state
  // leads to the race.
  if (LocalFtueState() != FtueState::A_TutorialTrack_1) return;
  auto* race = StartUpSeams::RaceSession();
  if (!race) {
    // No race to start yet: the player stays at the start buttons.
    Log::Warning(Logs::UI, "the tutorial race cannot start: no race session");
    rootProgress->SetActive(false);
    rootLoading->SetActive(false);
    rootFtue->SetActive(true);
    return;
  }
  using F = IRaceSession::Feature;
  std::vector<F> features{F::MinigameOff, F::BoostOff, F::NitroOff, F::AirControlOff, F::SteeringOff, F::CrashDialog};
  const auto* cached = TryGetCache<PlayerIdentity>();
  // Skipping needs a cached identity whose groups contain the "Skip" variant; with no cache the
  // video is played.
  bool skipVideo = cached && ABTests::IsTypeActive(cached->Groups(), "VideoEnabled", "Skip");
  std::function<bool()> delay;
  std::function<void()> onFadeFromBlack;
  if (skipVideo) {
    // Kept in shared storage because a std::function may be copied, and all copies must agree that
    // the countdown has been started.
    auto countdownStarted = std::make_shared<bool>(false);
    // Without the video, this function starts the countdown itself. It answers false below state
    // 3, starts the countdown once at 3, and keeps answering false at 4. In later states it waits
    // until the race time reaches 2: at 1.9 it is still false, at 2 it resumes the music and
    // answers true.
    delay = [countdownStarted] {
      auto* session = StartUpSeams::RaceSession();
      auto state = session ? session->GameState() : std::nullopt;
      if (!state || *state < 3) return false;
      if (*state == 3) {
        if (!*countdownStarted) session->StartCountdown(Time::Now());
        *countdownStarted = true;
        return false;
      }
      if (*state == 4 || session->CurrentRaceTime() < 2) return false;
      MusicPlayer::Resume();
      return true;
    };
  } else {
    // With the video, state 3 is enough: the countdown is started by the video's timed callback
    // and not from here.
    delay = [] {
      auto* session = StartUpSeams::RaceSession();
      auto state = session ? session->GameState() : std::nullopt;
      return state && *state == 3;
    };
    onFadeFromBlack = [] {
      if (!VideoManager::HasInstance()) return;
      // The world draws close in behind the video and opens out to its full depth as the race begins.
      float farClip = GameCamera::HasInstance() ? GameCamera::Instance()->FarClip() : 0.0f;
      if (GameCamera::HasInstance()) GameCamera::Instance()->SetFarClip(INTRO_FAR_CLIP, 0);
      // The callback is paired with INTRO_COUNTDOWN_OFFSET, and it looks up the race session and
      // the camera anew, as either may be gone by then.
      VideoManager::Instance()->PlayVideo(INTRO_VIDEO_ADDRESS, {{[farClip] {
                                                                   if (auto* s = StartUpSeams::RaceSession())
                                                                     s->StartCountdown(Time::Now());
                                                                   if (GameCamera::HasInstance())
                                                                     GameCamera::Instance()->SetFarClip(
                                                                         farClip, INTRO_FAR_CLIP_OPENING);
                                                                 },
                                                                 INTRO_COUNTDOWN_OFFSET}});
    };
  }
  race->InitializeFTUESession(delay, onFadeFromBlack, features, TUTORIAL_TRACK, [](bool ok) {
    if (!ok) {
      Log::Error(Logs::RACE, "Failed to start FTUE race");
      // A race that fails to start sends the player through the whole start again.
      SessionHelpers::ReloadGame();
    }
  });
}

// Reports a run of first-time-flow states to the server in one request, then reloads. Does nothing
// when development features are off.
void PreloadManager::Debug_SkipFtue(std::optional<FtueState> lastState) {
  if (PlatformHelper::DisableDev()) return;
  std::vector<FtueState> states;
  FtueState last = lastState.value_or(FtueState::X_Complete);
  // The states are listed by number from 1 up to and including the last: a last value of 3 sends
  // 1, 2 and 3. This relies on the enum having no gaps.
  for (int s = 1; s <= static_cast<int>(last); ++s) states.push_back(static_cast<FtueState>(s));
  if (auto* consent = StartUpSeams::Consent()) consent->OnGameStart();
  FullscreenBusyIndicator::SetEnabled(true);
  auto skip = request::FtueSkip::Create(states);
  ServerAPI::DevAPI_SkipFtue(
      skip,
      Success<answer::FtueUpdateState>(WeakHandle::Of(this),
                                       [last](const answer::FtueUpdateState& answer) {
                                         bool offline = ConnectionManager::HasInstance() &&
                                                        ConnectionManager::Instance()->ForceOffline();
                                         // Only an online skip that goes past C_2_UnlockCar also
                                         // unlocks a car, using the rewards that came with the
                                         // answer.
                                         if (!offline && last > FtueState::C_2_UnlockCar)
                                           if (auto car = UnlockableBlueprintCar(answer.rewards)) {
                                             // Used for success and failure alike, so a refused
                                             // unlock still removes the busy indicator and
                                             // reloads. It captures nothing, so it does not need
                                             // this object to be alive.
                                             auto done = [] {
                                               FullscreenBusyIndicator::SetEnabled(false);
                                               SessionHelpers::ReloadGame();
                                             };
                                             ServerAPI::API_UnlockCar(
                                                 *car, Success<answer::UnlockCar>([done](const answer::UnlockCar&) { done(); }),
                                                 ErrorCallback([done](int, const std::string&) { done(); }));
                                             // The reload is left to done, after the unlock has
                                             // been answered.
                                             return;
                                           }
                                         FullscreenBusyIndicator::SetEnabled(false);
                                         SessionHelpers::ReloadGame();
                                       }),
      ErrorCallback(WeakHandle::Of(this), [](int, const std::string&) { FullscreenBusyIndicator::SetEnabled(false); }));
}

// Finds the first car that a single blueprint reward is enough to unlock. Amounts are judged one
// by one and not added up: if a car needs 20, rewards of 15 and 10 do not qualify, while one of 25
// returns its id.
std::optional<std::string> PreloadManager::UnlockableBlueprintCar(const RewardWrapper& rewards) {
  if (!LoginManager::HasInstance()) return std::nullopt;
  const auto& data = LoginManager::Instance()->StaticData().Blob();
  // The blueprints won, those inside opened boxes too, in the order they came.
  std::vector<ResourceValue> blueprints;
  for (const auto& reward : rewards.Rewards()) {
    if (reward.ID() == ResourceType::Blueprint) blueprints.push_back(reward);
    ResourceUtil::LootboxParse box;
    // Only opened boxes whose contents could be read are searched, one level deep.
    if (reward.ID() == ResourceType::LootboxOpen && ResourceUtil::TryParseLootbox(reward, box) && box.contents)
      for (const auto& inner : *box.contents)
        if (inner.ID() == ResourceType::Blueprint) blueprints.push_back(inner);
  }
  for (const auto& blueprint : blueprints) {
    IdValue<int32_t> pair;
    if (!ResourceUtil::TryParseIdValue(blueprint, pair)) continue;
    const auto* car = data.GetDataWithID<DataCarConfig>(pair.id);
    // A car id that is not in the static data also gives -1, and the test below rejects it.
    int32_t needed = car ? car->GetBlueprintsForNextRank(0) : -1;  // -1: the car has no ranks
    if (needed >= 0 && pair.value >= needed) return pair.id;
  }
  return std::nullopt;
}

}  // namespace dravik

namespace dravik {

// Opens the configured development scene, or does nothing when development features are off or no
// scene is set. A connection mode that was already chosen is left as it is.
void PreloadManager::OnClick_DevelopmentScene() {
  if (PlatformHelper::DisableDev() || developmentScene.empty()) return;
  // The development scenes play against the server, as a choice of "online" would.
  if (ConnectionManager::HasInstance() && !ConnectionManager::Instance()->IsModeSelected())
    ConnectionManager::Instance()->SetForceOffline(false);
  FullScreenFader::TransitionToScene(developmentScene);
}

}  // namespace dravik
