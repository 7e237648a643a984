// The player's local settings: one record, kept as JSON in the encrypted store ("user_data" /
// "UserSettings") and saved on every change. Subsystems that react to a change plug in through the
// small interfaces below; until they do, a change is only stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"
#include "toolbox/json_fields.h"

namespace dravik {

// Plays music and effects at the player's choice.
class SettingsAudio {
 public:
  virtual ~SettingsAudio() = default;
  virtual void OnToggleMusic(bool enabled) = 0;
  virtual void OnToggleSfx(bool enabled) = 0;
};
// Reports a changed setting to analytics ("MusicEnabled", "GraphicsChanged", ...).
class SettingsAnalytics {
 public:
  virtual ~SettingsAnalytics() = default;
  virtual void ReportSetting(std::string_view name, std::string_view value) = 0;
};
// The race's readers of the driving choices.
class SettingsRace {
 public:
  virtual ~SettingsRace() = default;
  virtual void OnDriftInvertChanged(bool inverted) = 0;
  virtual void OnHoodCamChanged(bool enabled) = 0;
};
// Applies graphics quality and the frame-rate preset.
class SettingsGraphics {
 public:
  virtual ~SettingsGraphics() = default;
  virtual void OnQualityChanged(int quality) = 0;
  virtual void OnPerformancePresetChanged(int preset) = 0;
};

class Settings {
 public:
  enum class Quality { NotSet = -1, Low = 0, Medium = 1, High = 2, PcUltra = 3, MenuLow = 4, MenuHigh = 5 };
  enum class Performance { Default = 0, BatterySaver = 1, HighFrameRate = 2 };

  static constexpr const char* STORAGE_KEY = "UserSettings";

  // The stored record. Enumerations of the game's data (first-time-flow state, tutorials) are kept by name.
  struct Values {
    bool soundEnabled = true;
    bool musicEnabled = true;
    bool notificationsEnabled = true;
    bool hoodCam = false;
    Quality gfxQuality = Quality::NotSet;
    Performance performancePreset = Performance::Default;
    bool landscapeRacing = false;
    bool invertDrift = false;
    bool termsAccepted = false;
    bool attConsentRequested = false;
    bool attConsentForceOff = false;
    std::string ftueState;
    std::vector<std::string> shownTutorials;
    std::string latestCareerDialog;

    void Describe(json::Fields& f);
  };

  // Loads the record from the encrypted store (defaults when absent or damaged, logged); call once the
  // store is ready. In the editor an unset quality becomes High with the high frame rate.
  static void Load();
  // The connection mode (online or offline) has been chosen.
  static void SetConnectionModeChosen(bool chosen);
  // The store is ready and the connection mode chosen: guards every read of the values.
  static bool IsReady();
  static void Plug(SettingsAudio* audio, SettingsAnalytics* analytics, SettingsRace* race, SettingsGraphics* graphics);

  static const Values& Current();
  // "SoundEnabled", "MusicEnabled", "NotificationsEnabled", "HoodCam", "GFXQuality", "PerformancePresets",
  // "LandscapeRacing", in that order.
  static Json CurrentValues();

  static bool SoundsEnabled();
  static void SetSoundsEnabled(bool v);
  static bool MusicEnabled();
  static void SetMusicEnabled(bool v);
  static bool NotificationsEnabled();
  static void SetNotificationsEnabled(bool v);
  static bool HoodCamEnabled();
  static void SetHoodCamEnabled(bool v);
  static bool InvertDrift();
  static void SetInvertDrift(bool v);
  static bool LandscapeRacing();
  static void SetLandscapeRacing(bool v);
  static bool TermsAccepted();
  static void SetTermsAccepted(bool v);
  // Pending only where the tracking question is required (never on Android) and not yet answered.
  static bool ATTConsentPending(bool questionRequired);
  static bool ATTConsentRequested();
  static void SetATTConsentRequested(bool v);
  static bool ATTConsentForceOff();
  static void SetATTConsentForceOff(bool v);

  static Quality GfxQuality();
  static void SetQuality(Quality quality, bool sendAnalytics);
  static Performance PerformancePreset();
  static void SetPerformancePreset(Performance preset);

  // By enumeration name; the data layer maps them to its types. Each setter saves at once.
  static const std::string& FtueStateName();
  static void SetFtueStateName(std::string name);
  static const std::vector<std::string>& ShownTutorialNames();
  static void SetShownTutorialNames(std::vector<std::string> names);
  static const std::string& LatestCareerDialog();
  static void SetLatestCareerDialog(std::string id);

  // Deletes the stored record and returns to the defaults.
  static void ClearAll();

  static std::string_view QualityName(Quality q);
};

}  // namespace dravik

template <>
struct dravik::json::EnumStrings<dravik::Settings::Quality> {
  using Q = dravik::Settings::Quality;
  static constexpr std::pair<Q, std::string_view> TABLE[] = {
      {Q::NotSet, "NotSet"},     {Q::Low, "Low"},         {Q::Medium, "Medium"},    {Q::High, "High"},
      {Q::PcUltra, "PC_Ultra"}, {Q::MenuLow, "MenuLow"}, {Q::MenuHigh, "MenuHigh"}};
};
template <>
struct dravik::json::EnumStrings<dravik::Settings::Performance> {
  using P = dravik::Settings::Performance;
  static constexpr std::pair<P, std::string_view> TABLE[] = {
      {P::Default, "Default"}, {P::BatterySaver, "BatterySaver"}, {P::HighFrameRate, "HighFrameRate"}};
};
