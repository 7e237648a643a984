// The settings overlay: switches for sound, music, notifications, inverted drift and landscape racing,
// lists for graphics quality, frame rate and language, and the way to the account, the how-to-play
// comic, the privacy settings and support. Every change takes effect and is stored at once.
#pragma once

#include <vector>

#include "engine/ui/dropdown.h"
#include "frontend/pages/page.h"
#include "frontend/ui/toggle_widget.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class SettingsPage : public Page {
 public:
  void OnShow(const std::string& extraParam) override;
  void OnBackButtonPressed() override { OnClick_Close(); }

  void SetToggles();
  void OnToggleChanged_Sound(bool isOn);
  void OnToggleChanged_Music(bool isOn);
  void OnToggleChanged_Notifications(bool isOn);
  void OnToggleChanged_Drift(bool isOn);
  void OnToggleChanged_Landscape(bool isOn);
  void OnToggle_ChangeQualityLevel(int value);
  void OnToggle_ChangePerformance(int performance);
  void OnToggle_ChangeLanguage(int language);

  void OnClick_Close();
  void OnClick_OpenIdrun();
  void OnClick_OpenHowToPlay();
  void OnClick_OpenPrivacySettings();
  void OnClick_ContactSupport();

  int CurrentLanguage() const { return currentLanguage; }
  Ref<ui::Dropdown> LanguageList() const { return dropdownLanguage; }
  Ref<ui::Dropdown> PerformanceList() const { return dropdownPerformance; }
  Ref<ToggleWidget> MusicSwitch() const { return music; }

 protected:
  void Build(ui::Node content) override;

 private:
  // The lists' options are keys; the shown texts follow the language.
  void FillOptions(Ref<ui::Dropdown> list, const std::vector<std::string>& keys);
  void LocalizeOptions();

  Ref<ToggleWidget> sounds, music, notifications, invertDrift, landscapeRacing;
  Ref<ui::Dropdown> dropdownGfx, dropdownPerformance, dropdownLanguage;
  static int ShownQuality();
  // Development builds: the device with its graphics preset, the advert service's state and the
  // player's test groups, one line each.
  static std::string DevelopmentInfo();
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  Ref<ui::Text> debug_DevInfo, buildInfoText;
  Ref<TextLocalized> loginButtonText;
  Ref<Object> supportButton;
  std::vector<std::string> gfxKeys, performanceKeys, languageKeys;
  int currentLanguage = -1;
  Event<>::Id tableListener = 0;
};

// The privacy overlay: the consent preference centre and the request to delete the player's data.
class PrivacySettingsPage : public Page {
 public:
  void OnClick_Close();
  void OnClick_AdvancedSettings();
  void OnClick_DeleteData();
  void SendDeleteRequest();

 protected:
  void Build(ui::Node content) override;
};

}  // namespace dravik
