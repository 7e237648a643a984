/*
 * Plays songs one after another through a single audio source. SetStateAndPlayNext picks the
 * playlist, PlayNextSong draws an address from it, PlayClip requests the clip and OnClipLoaded
 * starts it; LateUpdate notices when a song has ended and goes round again. While activeState is
 * Loading, requests go to deferredState, which OnClipLoaded applies. Until task_Start has made the
 * source and set initialized, no song can be requested.
 */
#include "audio/music_player.h"

#include "audio/audio_assets.h"
#include "audio/audio_system.h"
#include "engine/core/time.h"
#include "toolbox/ext/array_util.h"

namespace dravik {

MusicPlayer::MusicPlayer(Songs songs) : songs(std::move(songs)) {}

bool MusicPlayer::Initialized() { return HasInstance() && Instance()->initialized; }
bool MusicPlayer::IsPlaying() { return HasInstance() && Instance()->activeState == State::Playing; }
void MusicPlayer::Pause() {
  if (HasInstance()) Instance()->SetPaused(true);
}
void MusicPlayer::Resume() {
  if (HasInstance()) Instance()->SetPaused(false);
}

void MusicPlayer::Start() { StartTask(task_Start()); }

Task MusicPlayer::task_Start() {
  while (!AudioSystem::Initialized() || !AudioAssets::Ready()) co_await NextFrame{};
  source = AudioSystem::CreateSource(OwnerRef(), mixer_group::SONGS, true);
  source->SetReverbBypass(true);
  waitTimer = 0;
  initialized = true;
}

void MusicPlayer::LateUpdate() {
  // Playing with a silent source means that the song has ended, so only silence counts towards the
  // delay. With a delay of 2 and frames of 0.5 seconds, the fourth silent frame starts the next
  // song. PlayClip then sets Loading, which holds this method off until the clip arrives.
  if (!initialized || activeState != State::Playing || !source || source->IsPlaying()) return;
  waitTimer += Time::Delta();
  if (waitTimer >= songs.delayBetweenSongs) {
    PlayNextSong();
    waitTimer = 0;
  }
}

void MusicPlayer::SetStateAndPlayNext(Playlist next) {
  if (!initialized) return;
  // A stop asked for while an earlier song loaded must not silence the new playlist; a pause is kept.
  if (deferredState == State::Stopped) deferredState = State::Invalid;
  playlist = next;
  PlayNextSong();
}

void MusicPlayer::PlayNextSong() {
  if (playlist == Playlist::FTUE) return PlayClip(songs.ftue);
  auto& list = playlist == Playlist::Menu ? songs.menu : songs.race;
  auto& order = playlist == Playlist::Menu ? shuffledMenu : shuffledRace;
  if (list.empty()) return;
  // Indices are shuffled and used up before a refill, so each song plays once per round, and each
  // playlist keeps its place while the other plays.
  if (order.empty()) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i) order.push_back(i);
    ArrayUtil::Ext_Shuffle(order, World::Get().Rng());
  }
  int index = order.front();
  order.erase(order.begin());
  PlayClip(list[static_cast<size_t>(index)]);
}

void MusicPlayer::PlayClip(const std::string& address) {
  // The old handle travels with the request and is released only when the answer comes, so the
  // song now playing keeps its clip until then.
  AssetHandle<AudioClip> old = activeClip;
  activeState = State::Loading;
  activeClip = AudioAssets::Get()->Load<AudioClip>(
      address, AssetLifetime::Global,
      Bind([this, old](const AssetHandle<AudioClip>& loaded) mutable { OnClipLoaded(loaded, old); }));
}

void MusicPlayer::OnClipLoaded(const AssetHandle<AudioClip>& loaded, AssetHandle<AudioClip>& old) {
  AudioAssets::Get()->Release(old);
  auto clip = loaded.Shared();
  if (!clip || !source) return;                           // failed: stays loading until the next request
  if (loaded.Address() != activeClip.Address()) return;  // a newer request is loading or has replaced it
  source->SetClip(clip);
  source->SetVolume(1);
  source->SetLoop(false);
  if (deferredState == State::Invalid) {
    activeState = State::Playing;
    source->Play();
    return;
  }
  activeState = std::exchange(deferredState, State::Invalid);
  // A paused song is started first and then paused, so that a later UnPause has something to
  // resume.
  if (activeState == State::Paused || activeState == State::Playing) source->Play();
  if (activeState == State::Paused) source->Pause();
}

void MusicPlayer::SetPaused(bool paused) {
  if (activeState == State::Invalid || activeState == State::Stopped) {
    if (paused) deferredState = State::Paused;
    return;
  }
  // During Loading the source still holds the earlier song, so that one is paused at once and the
  // new one on arrival.
  if (source) paused ? source->Pause() : source->UnPause();
  State next = paused ? State::Paused : State::Playing;
  (activeState == State::Loading ? deferredState : activeState) = next;
}

void MusicPlayer::Stop() {
  if (!initialized) return;
  if (source) source->Stop();
  (activeState == State::Loading ? deferredState : activeState) = State::Stopped;
}

void MusicPlayer::SetState(State state) { (activeState == State::Loading ? deferredState : activeState) = state; }

void MusicPlayer::OnDestroy() {
  Singleton::OnDestroy();
  if (!AudioAssets::Ready()) return;
  AudioAssets::Get()->Release(activeClip);
}

}  // namespace dravik
