/*
 * Changes settings through their static interface, then checks what was stored and who was told. A
 * setter writes the record to secure storage and calls the plugged listeners, and Load reads that
 * record back as a new start would. Storage must therefore be initialised before Load, and the
 * listeners are plugged in after it. Settings live for the whole process, so the fixture returns
 * them to their defaults.
 */
#include "toolbox/settings/settings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "toolbox/storage/secure_storage.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// Stands in for all four listeners at once and writes their calls into one list, so the order
// between different listeners can be checked as well.
struct Recorder : SettingsAudio, SettingsAnalytics, SettingsRace, SettingsGraphics {
  std::vector<std::string> calls;
  void OnToggleMusic(bool v) override { calls.push_back(fmt::format("music {}", v)); }
  void OnToggleSfx(bool v) override { calls.push_back(fmt::format("sfx {}", v)); }
  void ReportSetting(std::string_view n, std::string_view v) override { calls.push_back(fmt::format("{}={}", n, v)); }
  void OnDriftInvertChanged(bool v) override { calls.push_back(fmt::format("drift {}", v)); }
  void OnHoodCamChanged(bool v) override { calls.push_back(fmt::format("hood {}", v)); }
  void OnQualityChanged(int q) override { calls.push_back(fmt::format("quality {}", q)); }
  void OnPerformancePresetChanged(int p) override { calls.push_back(fmt::format("preset {}", p)); }
};

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    fs::remove_all(root);
    SecureStorage::Initialize(root);
    // The storage folder is new and empty, so this load replaces values left by an earlier test
    // with the defaults.
    Settings::Load();
    Settings::Plug(&recorder, &recorder, &recorder, &recorder);
  }
  ~SettingsTest() override {
    // The recorder is a member of the fixture, so Settings must drop its pointers before it is
    // destroyed.
    Settings::Plug(nullptr, nullptr, nullptr, nullptr);
    Settings::SetConnectionModeChosen(false);
    // Storage closes before the last Load, which then finds no record and falls back to the
    // defaults.
    SecureStorage::Shutdown();
    Settings::Load();  // back to the defaults for other tests
    fs::remove_all(root);
  }
  fs::path root = fs::temp_directory_path() / ("dravik_settings_" + std::to_string(::getpid()));
  Recorder recorder;
};

TEST_F(SettingsTest, EveryChangeIsStoredAndTold) {
  EXPECT_FALSE(Settings::IsReady());
  // IsReady depends on this choice: it is false before the call and true after it.
  Settings::SetConnectionModeChosen(true);
  EXPECT_TRUE(Settings::IsReady());
  EXPECT_TRUE(Settings::MusicEnabled());
  EXPECT_EQ(Settings::GfxQuality(), Settings::Quality::NotSet);

  Settings::SetMusicEnabled(false);
  Settings::SetInvertDrift(true);
  Settings::SetHoodCamEnabled(true);
  Settings::SetQuality(Settings::Quality::Medium, true);
  Settings::SetPerformancePreset(Settings::Performance::BatterySaver);
  Settings::SetFtueStateName("X_Complete");
  Settings::SetShownTutorialNames({"GARAGE", "SHOP"});
  // Five setters lead to nine calls, as the preset is not reported to analytics. The order differs
  // by setting: music tells its listener first, drift reports first. The connection mode, the FTUE
  // state and the tutorial names notify nobody.
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"music false", "MusicEnabled=false", "InvertDrift=true", "drift true",
                                      "hood true", "HeadCam=true", "quality 1", "GraphicsChanged=Medium", "preset 1"}));
  // The dump is compared as text, so the names, the order of the fields and the numeric form of
  // the enums all count; Medium and BatterySaver are both 1.
  EXPECT_EQ(Settings::CurrentValues().Dump(),
            R"({"SoundEnabled":true,"MusicEnabled":false,"NotificationsEnabled":true,"HoodCam":true,)"
            R"("GFXQuality":1,"PerformancePresets":1,"LandscapeRacing":false})");

  Settings::Load();  // as at the next start
  EXPECT_FALSE(Settings::MusicEnabled());
  EXPECT_TRUE(Settings::InvertDrift());
  EXPECT_EQ(Settings::GfxQuality(), Settings::Quality::Medium);
  EXPECT_EQ(Settings::FtueStateName(), "X_Complete");
  EXPECT_EQ(Settings::ShownTutorialNames().size(), 2u);
  // The argument can rule the consent out altogether; with true it is pending until it has been
  // requested.
  EXPECT_FALSE(Settings::ATTConsentPending(false));
  EXPECT_TRUE(Settings::ATTConsentPending(true));
  Settings::SetATTConsentRequested(true);
  EXPECT_FALSE(Settings::ATTConsentPending(true));

  Settings::ClearAll();
  EXPECT_TRUE(Settings::MusicEnabled());
  // ClearAll resets the values in memory and also removes the stored record, so the next Load
  // cannot bring them back.
  EXPECT_FALSE(SecureStorage::ReadValue("user_data", "UserSettings"));
}

TEST_F(SettingsTest, UnreadableRecordGivesDefaults) {
  // The record lacks its closing brace and holds a text where a bool belongs; loading must survive
  // it and keep music on.
  SecureStorage::StoreValue("user_data", "UserSettings", R"({"musicEnabled":"loud")");
  Settings::Load();
  EXPECT_TRUE(Settings::MusicEnabled());
  // Only the field that is present is taken over; sound, which is absent here, keeps its default
  // of true.
  SecureStorage::StoreValue("user_data", "UserSettings", R"({"musicEnabled":false})");  // older records lack fields
  Settings::Load();
  EXPECT_FALSE(Settings::MusicEnabled());
  EXPECT_TRUE(Settings::SoundsEnabled());
}

}  // namespace
}  // namespace dravik
