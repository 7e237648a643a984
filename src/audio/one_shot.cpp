/*
 * Picks a variation of a sound and plays it on the next source of a shared ring. Play is static
 * and quietly drops the request when the player, sound, source, sample or clip is missing.
 */
#include "audio/one_shot.h"

#include <cmath>

#include "audio/audio_system.h"

namespace dravik {

OneShotSound::OneShotSound(std::string id, PlayMode mode, std::vector<Sample> samples)
    : id(std::move(id)), mode(mode), samples(std::move(samples)) {}

OneShotSound::Sample* OneShotSound::NextSample() {
  int n = static_cast<int>(samples.size());
  if (n == 0) return nullptr;
  if (n == 1) return &samples[0];
  if (mode == PlayMode::Sequential) {
    if (sequenceIndex < 0 || sequenceIndex >= n) sequenceIndex = 0;
    int index = sequenceIndex;
    sequenceIndex = (sequenceIndex + 1) % n;
    return &samples[static_cast<size_t>(index)];
  }
  auto& rng = AudioSystem::Rng();
  int index = rng.Range(0, n);
  // With four samples, drawing once more cuts an immediate repeat from one in four to one in
  // sixteen.
  if (index == lastPlayedRandomSoundIndex) index = rng.Range(0, n);  // the second draw stands
  lastPlayedRandomSoundIndex = index;
  return &samples[static_cast<size_t>(index)];
}

void OneShotSound::Load() {
  for (auto& s : samples) s.clip.Load();
}

void OneShotSoundPlayer::Start() {
  for (int i = 0; i < channels; ++i) pool.push_back(AudioSystem::CreateSource(OwnerRef(), group, true));
  indexer = 0;
}

void OneShotSoundPlayer::Play(const OneShotSoundRef& sound, float predelay, float attenuation) {
  if (!HasInstance() || !sound) return;
  auto& self = Require();
  if (self.pool.empty()) return;
  auto source = self.pool[self.indexer];
  // The turn is taken before the sample and clip are checked, so a dropped play still moves the
  // ring on: with four sources, 3 is followed by 0.
  self.indexer = (self.indexer + 1) % self.pool.size();
  if (!source) return;
  auto* sample = sound->NextSample();
  if (!sample) return;
  auto clip = sample->clip.Get();
  if (!clip) return;
  source->Stop();
  source->SetClip(std::move(clip));
  source->SetLoop(false);
  source->SetVolume(AudioSystem::GetAttenuation(attenuation) * AudioSystem::GetAttenuation(sample->attenuation));
  // The sign does not matter: 0.1 and -0.1 both draw a pitch between 0.9 and 1.1.
  float a = std::abs(sample->pitchAlternation);
  source->SetPitch(a == 0 ? 1.0f : AudioSystem::Rng().Range(1 - a, 1 + a));
  if (predelay > 0)
    source->PlayDelayed(predelay);
  else
    source->Play();
}

}  // namespace dravik
