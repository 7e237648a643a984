/*
 * Drives one shared Voice per source, which the sound system adopts when there is one. Settings
 * and playing state live in that voice, and LateUpdate keeps its position on the object. One-shots
 * get voices of their own, tracked weakly so Stop can reach them. Listeners register themselves in
 * a shared list while enabled.
 */
#include "engine/sound/audio_source.h"

#include <algorithm>

#include "engine/sound/sound_system.h"

namespace dravik {
namespace {
std::vector<Ref<AudioListener>>& Listeners() {
  static std::vector<Ref<AudioListener>> listeners;
  return listeners;
}
}  // namespace

AudioSource::AudioSource() : voice(std::make_shared<Voice>()) {}

AudioSource::AudioSource(std::shared_ptr<const AudioClip> clip, std::string group) : AudioSource() {
  voice->clip = std::move(clip);
  voice->group = std::move(group);
}

// The sound system may still share the voice, so it is flagged rather than destroyed here.
AudioSource::~AudioSource() { voice->released = true; }

void AudioSource::Attach() {
  if (SoundSystem::Exists()) SoundSystem::Get().Adopt(voice);
  voice->position = Owner().Position();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  voice->Stop();
  voice->clip = std::move(clip);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  // Keeps the fade range from being empty or reversed: distances 10 and 5 become 10 and 10 +
  // EPSILON.
  voice->minDistance = std::max(0.0f, minDistance);
  voice->maxDistance = std::max(voice->minDistance + EPSILON, maxDistance);
}

void AudioSource::Play() {
  Attach();
  voice->Play();
}

void AudioSource::PlayDelayed(float seconds) {
  Attach();
  voice->Play(std::max(0.0f, seconds));
}

void AudioSource::Stop() {
  voice->Stop();
  for (auto& w : oneShots)
    if (auto v = w.lock()) v->Stop();
  oneShots.clear();
}

void AudioSource::Pause() { voice->Pause(); }
void AudioSource::UnPause() { voice->UnPause(); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !SoundSystem::Exists()) return;
  // Works on a copy, so scaling leaves the source's own volume alone: 0.8 scaled by 0.5 plays at
  // 0.4.
  Voice settings = *voice;
  settings.volume *= std::max(0.0f, volumeScale);
  settings.position = Owner().Position();
  // Finished voices are dropped here, or the list would grow with each one-shot.
  std::erase_if(oneShots, [](auto& w) { return w.expired(); });
  oneShots.push_back(SoundSystem::Get().PlayOneShot(std::move(clip), settings));
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  voice->released = true;
}

void AudioSource::LateUpdate() {
  voice->position = Owner().Position();
  // Attaching again lets a sound system created after Play still take up the voice.
  if (voice->IsPlaying() || voice->state == Voice::State::Paused) Attach();
}

void AudioListener::OnEnable() { Listeners().push_back(Ref<AudioListener>(this)); }

void AudioListener::OnDisable() {
  std::erase_if(Listeners(), [this](const Ref<AudioListener>& r) { return !r || r.Get() == this; });
}

Ref<AudioListener> AudioListener::Current() {
  auto& all = Listeners();
  std::erase_if(all, [](const Ref<AudioListener>& r) { return !r; });
  // The last entry is the newest: with A then B enabled, B is current, and disabling B brings back
  // A.
  return all.empty() ? Ref<AudioListener>() : all.back();
}

}  // namespace dravik
