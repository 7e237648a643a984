// The background music: a shuffled playlist of menu songs in menus, of race songs in races, and one
// song for the first tutorial race, with a pause between songs. Songs load by address when they are
// about to play; play, pause and stop requests made while one loads are applied when it arrives.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/sound/audio_source.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class MusicPlayer : public Singleton<MusicPlayer> {
 public:
  enum class Playlist { Menu = 0, Race = 1, FTUE = 2 };
  enum class State { Invalid = 0, Loading = 1, Stopped = 2, Paused = 3, Playing = 4 };

  struct Songs {
    std::vector<std::string> menu;  // catalogue addresses
    std::vector<std::string> race;
    std::string ftue;
    float delayBetweenSongs = 2;  // seconds of silence between two songs
  };

  explicit MusicPlayer(Songs songs);

  static bool Initialized();
  static bool IsPlaying();
  static void Pause();
  static void Resume();

  // Selects a playlist and starts its next song at once.
  void SetStateAndPlayNext(Playlist playlist);
  void Stop();
  void SetState(State state);
  void SetPaused(bool paused);

  State ActiveState() const { return activeState; }
  State DeferredState() const { return deferredState; }
  // The address of the song playing or loading; empty before the first.
  const std::string& CurrentSong() const { return activeClip.Address(); }
  Ref<AudioSource> Source() const { return source; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Task task_Start();
  void PlayNextSong();
  void PlayClip(const std::string& address);
  void OnClipLoaded(const AssetHandle<AudioClip>& loaded, AssetHandle<AudioClip>& old);

  Songs songs;
  Playlist playlist = Playlist::Menu;
  State activeState = State::Invalid;
  State deferredState = State::Invalid;
  AssetHandle<AudioClip> activeClip;
  Ref<AudioSource> source;
  std::vector<int> shuffledMenu, shuffledRace;
  float waitTimer = 0;
  bool initialized = false;
};

}  // namespace dravik
