#include "frontend/menuscene/main_menu_manager.h"

#include "audio/audio_system.h"
#include "audio/music_player.h"
#include "visuals/world/weather.h"

namespace dravik {

// A race leaves its far shadow fades behind; the diorama is seen from close by: its shadow fades and, at
// High, the close-up shadow set.
void MainMenuManager::Awake() { Weather::SetShadowDistance(true); }

void MainMenuManager::Start() { StartTask(task_PlayMenuMusic()); }

Task MainMenuManager::task_PlayMenuMusic() {
  co_await Until{[] { return MusicPlayer::Initialized(); }};
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::MENU, 0.3f);
  if (MusicPlayer::HasInstance()) MusicPlayer::Instance()->Stop();
  co_await Seconds{1};
  if (MusicPlayer::HasInstance()) MusicPlayer::Instance()->SetStateAndPlayNext(MusicPlayer::Playlist::Menu);
}

}  // namespace dravik
