// The start-up sequence of the loading scene ("scene_Preload"), where every run and every restart of
// the game begins: it checks the stored app version, waits for the asset packs, has the static data
// and the player's state loaded (logging in), picks a graphics preset on the first run, brings the
// shown tutorials and the first-time-flow state in line with the server, runs the consent step, the
// age gate and the tracking-permission step, and then offers a new player the tutorial race and sign-in, moves the
// first-time flow on with a restart, or fades to the main menu.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/common/reward_wrapper.h"
#include "data/enums/ftue_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "toolbox/assets/asset_pack_loader.h"
#include "toolbox/core/singleton.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {

class PerformanceTuner;
class PerformanceTunerController;
class UrlOpener;

class PreloadManager : public Singleton<PreloadManager> {
 public:
  static constexpr const char* LATEST_VERSION = "LatestVersion";
  static constexpr const char* INTRO_VIDEO_ADDRESS = "Videos/IntroVideo";
  static constexpr const char* SUFFIX_MEGABYTES = "MB";
  static constexpr const char* TUTORIAL_TRACK = "track_TutorialB";
  static constexpr float INTRO_COUNTDOWN_OFFSET = 3.5f;  // seconds before the film's end
  // m of world drawn behind the film, and s over which the rest opens out as the countdown starts
  static constexpr float INTRO_FAR_CLIP = 10, INTRO_FAR_CLIP_OPENING = 1.5f;
  static constexpr float TUTORIAL_FAR_CLIP = 10;

  // The app's version, and the graphics device's name for the device presets; app/ sets them.
  static inline std::string appVersion;
  static inline std::string gpuName;
  // Opens the terms and privacy pages; none: the links do nothing.
  static void PlugUrlOpener(UrlOpener* opener);
  // The phone's frame-time telemetry, started on Android and in the editor flavour once the data is in;
  // none: no telemetry. The controller of the last start (none before) lives until the next one.
  static void PlugPerformanceTuner(PerformanceTuner* tuner);
  static const PerformanceTunerController* PerformanceTelemetry();
  // Clears the engine's cache of downloaded asset bundles (a newer app version came in).
  static inline std::function<void()> clearBundleCache;
  // Development builds: a button to this scene (the engine's development scenes); empty hides it.
  static inline std::string developmentScene;

  // -1, 0 or 1 as the dotted version a is below, equal to or above b; unreadable parts count as 0.
  static int CompareVersions(std::string_view a, std::string_view b);
  // The size text of a pack report: "-" for nothing, else megabytes as "0.##" with "MB".
  static std::string SizeText(float bytes, bool dashWhenZero);

  void SetLoadingText(const std::string& localizationTag, std::vector<std::string> parameters = {});
  void OnClick_RetryDownload();
  void OnClick_TOS();
  void OnClick_PrivacyPolicy();
  void OnClick_StartFtue();
  void OnClick_LoginUser();
  void OnClick_PlayOnline();
  void OnClick_PlayOffline();
  void OnClick_DebugContinue();
  // Development: reserved for an advanced-settings screen; the start screen places no button for it
  // yet, so pressing it (from a script) changes nothing.
  void OnClick_AdvancedSettings();
  void OnToggle_ToggleErrorCases(bool value);
  void DisplayLogText(const std::string& text);
  void Debug_SkipFtue(std::optional<FtueState> lastState);
  void OnClick_DevelopmentScene();
  // The first blueprint reward (opened boxes included) of a car the static data knows that is enough
  // to unlock that car: a skipped first-time flow unlocks it.
  static std::optional<std::string> UnlockableBlueprintCar(const RewardWrapper& rewards);

  // What the screen shows, for scripts and tests.
  bool ErrorReported() const { return errorReported; }
  bool FtueRootShown() const;
  bool ModeButtonsShown() const;
  bool LoadingRootShown() const;
  const std::string& LoadingTag() const { return loadingTag; }

  void Awake() override;
  void Start() override;

 private:
  friend class PreloadLayout;
  void Build();
  void InitAssetPacks();
  void OnPackUpdate(const AssetPackLoader::PackInfo& info);
  void OnPackError(const AssetPackLoader::ErrorInfo& error);
  void CheckVersion();
  void PickFirstRunGraphics();
  void StartPerformanceTelemetry();
  // Development: the online and offline buttons with the error-case switch.
  void ShowModeButtons(bool show);
  Task task_Open();
  Task task_Preload(bool online);
  Task FinishPreload();
  Task task_StartFTUE();
  void StartTutorialRace();

  Ref<Object> spinner;
  Ref<ui::Text> textLogging;
  Ref<ui::Text> textBuildInfo;
  Ref<Object> rootLoading;
  Ref<ui::CanvasGroup> loadingInfoRoot;
  Ref<ui::Text> textLoadingInfo;
  Ref<ui::Text> textDebugInfo;
  Ref<Object> buttonRoot;
  Ref<ui::Toggle> toggleErrorCases;
  Ref<Object> rootProgress;
  Ref<ui::Text> textSizeTarget;
  Ref<ui::Text> textSizeCurrent;
  Ref<ui::Image> imageProgressFill;
  Ref<Object> buttonRetry;
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  Ref<Object> debug_ButtonContinue;
  Ref<Object> rootFtue;
  Ref<Object> debug_SkipButton;
  Ref<Object> debug_SkipAllButton;
  Ref<Object> debug_FtueStepRoot;
  bool debug_CanContinue = false;
  // NOLINTEND(readability-identifier-naming)
  bool errorReported = false;
  PrefsString latestVersion{LATEST_VERSION};
  std::string loadingTag;
};

}  // namespace dravik
