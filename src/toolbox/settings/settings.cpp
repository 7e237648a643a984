/*
 * The getters read one in-memory record; a setter changes a field, writes the whole record back as
 * JSON and, for some settings, tells the plugged subsystems. Load must run before the first
 * setter, because a setter saves every field and would otherwise replace the stored record with
 * defaults. Readiness depends on the secure store and on a flag that lives only in memory.
 */
#include "toolbox/settings/settings.h"

#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik {

namespace {
Settings::Values values;
bool connectionModeChosen = false;
// Borrowed, and null until Plug; each use tests for null first, so every subsystem is optional.
SettingsAudio* audio = nullptr;
SettingsAnalytics* analytics = nullptr;
SettingsRace* race = nullptr;
SettingsGraphics* graphics = nullptr;

// A failed write is only logged: the new value stays in memory for this run, and the next setter
// writes the whole record again.
void Save() {
  if (!SecureStorage::StoreValue(SecureStorage::GROUP_USER_DATA, Settings::STORAGE_KEY, json::ToJson(values)))
    Log::Error(Logs::SETTINGS, "settings could not be saved");
}
void Report(std::string_view name, bool v) {
  if (analytics) analytics->ReportSetting(name, v ? "true" : "false");
}
}  // namespace

void Settings::Values::Describe(json::Fields& f) {
  // The quoted names are the keys in the stored JSON, so renaming one cuts it off from values
  // saved earlier.
  f("soundEnabled", soundEnabled)("musicEnabled", musicEnabled)("notificationsEnabled", notificationsEnabled)(
      "hoodCam", hoodCam)("gfxQuality", gfxQuality)("performancePreset", performancePreset)(
      "landscapeRacing", landscapeRacing)("invertDrift", invertDrift)("termsAccepted", termsAccepted)(
      "attConsentRequested", attConsentRequested)("attConsentForceOff", attConsentForceOff)("ftueState", ftueState)(
      "shownTutorials", shownTutorials)("latestCareerDialog", latestCareerDialog);
}

void Settings::Load() {
  // Starting from the defaults keeps nothing of an earlier Load when the record is absent or
  // unreadable.
  values = {};
  auto text = SecureStorage::ReadValue(SecureStorage::GROUP_USER_DATA, STORAGE_KEY);
  if (text) {
    std::string error;
    // The parse fills a separate record that replaces the live one only on success, so a failure
    // cannot leave it half filled.
    if (auto read = json::Parse<Values>(*text, false, &error))
      values = std::move(*read);
    else
      Log::Warning(Logs::SETTINGS, "stored settings are unreadable ({}); using the defaults", error);
  }
  // Only an unset quality triggers this. Once saved, the next Load finds High and leaves the
  // preset alone.
  if (PlatformHelper::IsEditor() && values.gfxQuality == Quality::NotSet) {
    values.gfxQuality = Quality::High;
    values.performancePreset = Performance::HighFrameRate;
    Save();
  }
}

void Settings::SetConnectionModeChosen(bool chosen) { connectionModeChosen = chosen; }
bool Settings::IsReady() { return SecureStorage::IsReady() && connectionModeChosen; }

// All four pointers are replaced together, and null unplugs a subsystem. Plugging in sends no
// current values, only later changes.
void Settings::Plug(SettingsAudio* a, SettingsAnalytics* an, SettingsRace* r, SettingsGraphics* g) {
  audio = a;
  analytics = an;
  race = r;
  graphics = g;
}

const Settings::Values& Settings::Current() { return values; }

Json Settings::CurrentValues() {
  Json out = Json::MakeObject();
  out.Set("SoundEnabled", values.soundEnabled);
  out.Set("MusicEnabled", values.musicEnabled);
  out.Set("NotificationsEnabled", values.notificationsEnabled);
  out.Set("HoodCam", values.hoodCam);
  // Enumerations go out as numbers here: High is 2 and an unset quality is -1.
  out.Set("GFXQuality", static_cast<int>(values.gfxQuality));
  out.Set("PerformancePresets", static_cast<int>(values.performancePreset));
  out.Set("LandscapeRacing", values.landscapeRacing);
  return out;
}

bool Settings::SoundsEnabled() { return values.soundEnabled; }
void Settings::SetSoundsEnabled(bool v) {
  values.soundEnabled = v;
  Save();
  if (audio) audio->OnToggleSfx(v);
  Report("SoundEnabled", v);
}
bool Settings::MusicEnabled() { return values.musicEnabled; }
void Settings::SetMusicEnabled(bool v) {
  values.musicEnabled = v;
  Save();
  if (audio) audio->OnToggleMusic(v);
  Report("MusicEnabled", v);
}
bool Settings::NotificationsEnabled() { return values.notificationsEnabled; }
void Settings::SetNotificationsEnabled(bool v) {
  values.notificationsEnabled = v;
  Save();
}
bool Settings::HoodCamEnabled() { return values.hoodCam; }
void Settings::SetHoodCamEnabled(bool v) {
  values.hoodCam = v;
  Save();
  if (race) race->OnHoodCamChanged(v);
  Report("HeadCam", v);
}
bool Settings::InvertDrift() { return values.invertDrift; }
void Settings::SetInvertDrift(bool v) {
  values.invertDrift = v;
  Save();
  Report("InvertDrift", v);
  if (race) race->OnDriftInvertChanged(v);
}
bool Settings::LandscapeRacing() { return values.landscapeRacing; }
void Settings::SetLandscapeRacing(bool v) {
  values.landscapeRacing = v;
  Save();
}
bool Settings::TermsAccepted() { return values.termsAccepted; }
void Settings::SetTermsAccepted(bool v) {
  values.termsAccepted = v;
  Save();
}
bool Settings::ATTConsentPending(bool questionRequired) { return questionRequired && !values.attConsentRequested; }
bool Settings::ATTConsentRequested() { return values.attConsentRequested; }
void Settings::SetATTConsentRequested(bool v) {
  values.attConsentRequested = v;
  Save();
}
bool Settings::ATTConsentForceOff() { return values.attConsentForceOff; }
void Settings::SetATTConsentForceOff(bool v) {
  values.attConsentForceOff = v;
  Save();
}

Settings::Quality Settings::GfxQuality() { return values.gfxQuality; }
// Graphics gets the quality as a number and analytics gets its name: PcUltra arrives as 3 and as
// PC_Ultra. Without sendAnalytics the change is still saved and applied.
void Settings::SetQuality(Quality quality, bool sendAnalytics) {
  values.gfxQuality = quality;
  Save();
  if (graphics) graphics->OnQualityChanged(static_cast<int>(quality));
  if (sendAnalytics && analytics) analytics->ReportSetting("GraphicsChanged", QualityName(quality));
}
Settings::Performance Settings::PerformancePreset() { return values.performancePreset; }
void Settings::SetPerformancePreset(Performance preset) {
  values.performancePreset = preset;
  if (graphics) graphics->OnPerformancePresetChanged(static_cast<int>(preset));
  Save();
}

const std::string& Settings::FtueStateName() { return values.ftueState; }
void Settings::SetFtueStateName(std::string name) {
  values.ftueState = std::move(name);
  Save();
}
const std::vector<std::string>& Settings::ShownTutorialNames() { return values.shownTutorials; }
// Replaces the whole list, so names that should stay must be passed in again.
void Settings::SetShownTutorialNames(std::vector<std::string> names) {
  values.shownTutorials = std::move(names);
  Save();
}
const std::string& Settings::LatestCareerDialog() { return values.latestCareerDialog; }
void Settings::SetLatestCareerDialog(std::string id) {
  values.latestCareerDialog = std::move(id);
  Save();
}

// With the record deleted, Load keeps the defaults; in the editor it then stores a new record with
// quality High.
void Settings::ClearAll() {
  SecureStorage::ClearStorageValues(SecureStorage::GROUP_USER_DATA, {STORAGE_KEY});
  Load();
}

std::string_view Settings::QualityName(Quality q) { return json::EnumToString(q); }

}  // namespace dravik
