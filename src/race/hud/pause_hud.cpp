/*
 * Runs the pause menu and the shared list of pause sources. Menu clicks go through PauseGame under
 * the menu's own name, so closing the menu cannot end a pause that another source still holds.
 * Start waits for the settings, then shows the layout for the racing orientation and connects the
 * switches, which write straight back to the settings.
 */
#include "race/hud/pause_hud.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "engine/core/time.h"
#include "race/hud/hud_race.h"
#include "simulation/camera/game_camera.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

constexpr float MIX_SECONDS = 0.2f;

bool InTutorial() {
  auto* race = HudRace::Current();
  return race && race->ActiveMode() == GameMode::FTUE;
}

}  // namespace

void PauseHUD::PauseGame(bool value, std::string_view source) {
  auto* race = HudRace::Current();
  // This comes before both branches, so without a race, or past its Race state, a call changes
  // nothing.
  if (!race || race->SessionState() > HudRace::State::Race) return;
  auto found = std::find(pauseSources.begin(), pauseSources.end(), source);
  if (value) {
    // Only the first source saves the time values. A second save would store the scale of 0 set
    // here, and the last release would then bring back a stopped clock.
    if (pauseSources.empty()) {
      latestTimeScale = Time::Scale();
      latestFixedDeltaTime = Time::FixedDelta();
      Time::SetScale(0);
      AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RACE_PAUSE, MIX_SECONDS);
    }
    // A source is listed once however often it pauses, so a single release is enough to remove it.
    if (found == pauseSources.end()) pauseSources.emplace_back(source);
    return;
  }
  // Releasing a name that is not listed leaves time and sound alone.
  if (found == pauseSources.end()) return;
  pauseSources.erase(found);
  if (!pauseSources.empty()) return;
  Time::SetScale(latestTimeScale);
  Time::SetFixedDelta(latestFixedDeltaTime);
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RaceSnapshot(), MIX_SECONDS);
}

void PauseHUD::Start() { StartTask(task_Start()); }

Task PauseHUD::task_Start() {
  // The switches take their positions from the settings, so nothing is initialised before these
  // are ready.
  co_await Until([] { return Settings::IsReady(); });
  bool landscape = landscapeRacing;
  if (layoutPortrait) layoutPortrait->Owner().SetActive(!landscape);
  if (layoutLandscape) layoutLandscape->Owner().SetActive(landscape);
  for (auto& layout : {layoutPortrait, layoutLandscape})
    if (layout) layout->InitButtons();
}

void PauseHUD::OnClick_ToggleMenu() {
  // The switches are refreshed on each toggle, so the menu opens with the current settings.
  for (auto& layout : {layoutPortrait, layoutLandscape})
    if (layout) layout->UpdateStates();
  if (!menuRoot) return;
  bool open = !menuRoot->ActiveSelf();
  menuRoot->SetActive(open);
  auto* race = HudRace::Current();
  // Without a race the mode is empty and matches neither case below, so the menu opens without
  // pausing.
  auto mode = race ? race->ActiveMode() : std::nullopt;
  // In events and PvP races the menu opens while the race runs on.
  if (mode == GameMode::Career || mode == GameMode::FTUE) PauseGame(open, ID_PAUSEHUD);
}

void PauseHUD::OnClick_Quit() {
  // The release comes first because it may start the race mix, which the menu mix on the next line
  // must replace. It also needs the race that AbortSession is about to end.
  PauseGame(false, ID_PAUSEHUD);
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::MENU, MIX_SECONDS);
  if (menuRoot) menuRoot->SetActive(false);
  if (auto* race = HudRace::Current()) race->AbortSession();
}

void PauseHUDLayout::InitButtons() {
  if (sounds) sounds->SetOnValueChanged(&PauseHUDLayout::OnToggleChanged_Sound);
  if (music) music->SetOnValueChanged(&PauseHUDLayout::OnToggleChanged_Music);
  if (driftInvert) driftInvert->SetOnValueChanged(&PauseHUDLayout::OnToggleChanged_InvertDrift);
  if (hoodCam) hoodCam->SetOnValueChanged(&PauseHUDLayout::OnToggleChanged_HoodCam);
  UpdateStates();
  // Hides the whole row, label included, in production or where development features are disabled.
  if (hoodCamGroup && (PlatformHelper::DisableDev() || PlatformHelper::IsProduction())) hoodCamGroup->SetActive(false);
}

void PauseHUDLayout::UpdateStates() {
  if (music) music->SetOn(Settings::MusicEnabled());
  if (sounds) sounds->SetOn(Settings::SoundsEnabled());
  if (driftInvert) driftInvert->SetOn(Settings::InvertDrift());
  if (hoodCam) hoodCam->SetOn(Settings::HoodCamEnabled());
  if (buttonQuit) buttonQuit->Owner().SetActive(!InTutorial());
}

void PauseHUDLayout::OnToggleChanged_Sound(bool on) { Settings::SetSoundsEnabled(on); }
void PauseHUDLayout::OnToggleChanged_Music(bool on) { Settings::SetMusicEnabled(on); }
void PauseHUDLayout::OnToggleChanged_InvertDrift(bool on) { Settings::SetInvertDrift(on); }
void PauseHUDLayout::OnToggleChanged_HoodCam(bool on) {
  // Kept for later races, which start in the chosen view.
  Settings::SetHoodCamEnabled(on);
  // Without a camera only the setting is stored; with one the view changes at once.
  if (!GameCamera::HasInstance()) return;
  if (on)
    GameCamera::Instance()->ToggleHoodCam();
  else
    GameCamera::Instance()->ToggleNormalCam();
}

}  // namespace dravik
