/*
 * Checks preference values that cache what they read, the developer switches built on them, and
 * the platform flags derived from the launch options. A preference value finds its storage through
 * the object passed to UsePreferences, so one must be installed before any value is read.
 * Switches, debug values and platform flags are reached through static calls and keep their state
 * between tests, which is why the tests reload, clear or initialise them again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "toolbox/core/exceptions.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/debug/debug_values.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // An earlier run may have left a folder under the same process id, so it is removed before the
  // preferences open their file.
  PrefsTest() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    prefs = std::make_unique<Preferences>(dir / "prefs.json");
    UsePreferences(prefs.get());
  }
  ~PrefsTest() override {
    // UsePreferences holds a plain pointer, so it is reset before the members, and with them the
    // object it points to, are destroyed.
    UsePreferences(nullptr);
    std::filesystem::remove_all(dir);
  }
  // One folder per process: ctest runs this fixture's tests side by side.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dravik_prefs_test_" + std::to_string(::getpid()));
  std::unique_ptr<Preferences> prefs;
};

TEST_F(PrefsTest, ValuesCacheAndPersist) {
  PrefsBool flag("Flag", true);
  PrefsString name("Name");
  PrefsStringArray list("List", {"a"});
  EXPECT_TRUE(flag.Value());
  EXPECT_EQ(name.Value(), "");
  EXPECT_EQ(list.Value(), (std::vector<std::string>{"a"}));
  flag.SetValue(false);
  // The comma inside the second entry checks that the list comes back as two entries and not
  // three.
  list.SetValue({"x", "y,z"});
  EXPECT_EQ(prefs->GetInt("Flag", 7), 0);  // a bool is an integer

  Preferences reread(dir / "prefs.json");  // saved at once
  UsePreferences(&reread);
  EXPECT_FALSE(PrefsBool("Flag", true).Value());
  EXPECT_EQ(PrefsStringArray("List").Value(), (std::vector<std::string>{"x", "y,z"}));
  // Writing straight to the preferences bypasses the value object: flag keeps its cached false
  // until Reload reads the 5.
  reread.SetInt("Flag", 5);
  EXPECT_FALSE(flag.Value());  // cached until reloaded
  flag.Reload();
  EXPECT_TRUE(flag.Value());  // nonzero reads true
  // With no preferences installed, a read throws instead of falling back to the default.
  UsePreferences(nullptr);
  EXPECT_THROW(PrefsInt("X").Value(), NullInstanceException);
}

TEST_F(PrefsTest, DeveloperSwitchesDefaultToProductionBehaviour) {
  auto& s = DebugValues::Get();
  // The switches may have cached values from an earlier test; Reload makes them read this
  // fixture's empty preferences and so yield their defaults.
  for (auto* p : {&s.useBots, &s.showDriveline, &s.disableParticles, &s.disableParticlesDrift}) p->Reload();
  s.joystickSensitivity.Reload();
  s.dragSensitivity.Reload();
  EXPECT_FALSE(s.showDriveline.Value());
  EXPECT_EQ(s.joystickSensitivity.Value(), 0);
  EXPECT_EQ(s.dragSensitivity.Value(), 1.5f);
  EXPECT_FALSE(s.disableParticlesDrift.Value());
  EXPECT_EQ(s.dragSensitivity.Key(), "DragSensitivity");
  EXPECT_EQ(s.disableFeedback.Key(), "DisableControlFeedback");

  DebugValues::Debug_ClearValues();
  // A name that was never set gives no value, which differs from a stored 0.
  EXPECT_FALSE(DebugValues::Debug_GetValue("nitroDuration"));
  // Spaces around the number are accepted; the call stores the parsed number and also returns it.
  EXPECT_EQ(DebugValues::Debug_SetValueFromText("nitroDuration", " 2.5 ", 1), 2.5f);
  EXPECT_EQ(DebugValues::Debug_GetValue("nitroDuration"), 2.5f);
  EXPECT_EQ(DebugValues::Debug_SetValueFromText("nitroDuration", "abc", 1), 1);  // bad text stores the default
  // Exponents are read too: "1e2" is 100. Setting one name leaves the others alone, as the next
  // check shows.
  EXPECT_EQ(DebugValues::Debug_SetValueFromText("boost", "1e2", 0), 100);
  EXPECT_EQ(DebugValues::Debug_GetValue("nitroDuration"), 1);
  DebugValues::Debug_ClearValues();
}

TEST(PlatformHelper, FlagsFollowTheLaunchOptions) {
  // One row holds the launch options and the flags they must lead to.
  struct Case {
    Flavor flavor;
    MobilePlatform platform;
    bool production, dev, editor, android;
    PlatformHelper::PlatformType type;
  };
  using PT = PlatformHelper::PlatformType;
  // In the last row the editor runs with Android chosen: IsAndroid follows the platform option,
  // but CurrentPlatform reports Editor because the flavour takes precedence.
  for (auto c : {Case{Flavor::Production, MobilePlatform::Android, true, false, false, true, PT::Android},
                 Case{Flavor::Development, MobilePlatform::Ios, false, true, false, false, PT::iOS},
                 Case{Flavor::Editor, MobilePlatform::Android, false, true, true, true, PT::Editor}}) {
    LaunchOptions options;
    options.flavor = c.flavor;
    options.platform = c.platform;
    PlatformHelper::Initialize(options);
    EXPECT_EQ(PlatformHelper::IsProduction(), c.production);
    EXPECT_EQ(PlatformHelper::EnableDev(), c.dev);
    EXPECT_EQ(PlatformHelper::DisableDev(), !c.dev);
    EXPECT_EQ(PlatformHelper::IsEditor(), c.editor);
    EXPECT_EQ(PlatformHelper::IsAndroid(), c.android);
    EXPECT_EQ(PlatformHelper::CurrentPlatform(), c.type);
  }
  // The flags are static, so the default options are put back for tests that run later; by default
  // the platform is Android.
  PlatformHelper::Initialize(LaunchOptions{});
  EXPECT_EQ(PlatformHelper::PlatformName(PlatformHelper::CurrentPlatform()), "Android");
}

}  // namespace
}  // namespace dravik
