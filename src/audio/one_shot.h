// Short non-looping sounds (ignitions, landings, impacts, hits) as small sets of variations, played
// through one shared pool of flat sources used in turn: a play on a full pool cuts the oldest sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_assets.h"
#include "engine/sound/audio_source.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class OneShotSound {
 public:
  enum class PlayMode { Sequential = 0, Random = 1 };
  static constexpr int SOUND_INDEX_NOT_YET_PLAYED = -1;
  struct Sample {
    ClipRef clip;
    float attenuation = 0;       // dB
    float pitchAlternation = 0;  // pitch spread around 1; 0 for none
  };

  OneShotSound(std::string id, PlayMode mode, std::vector<Sample> samples);
  // The sample to play next (advancing the sequence or drawing at random), or null without samples.
  Sample* NextSample();
  void Reset() { sequenceIndex = 0; }
  // Starts loading every sample's clip.
  void Load();

  const std::string& Id() const { return id; }
  std::vector<Sample>& Samples() { return samples; }

 private:
  std::string id;
  PlayMode mode;
  std::vector<Sample> samples;
  int sequenceIndex = 0;
  int lastPlayedRandomSoundIndex = SOUND_INDEX_NOT_YET_PLAYED;
};

// Sounds are shared data: every user of one sound advances one sequence.
using OneShotSoundRef = std::shared_ptr<OneShotSound>;

class OneShotSoundPlayer : public Singleton<OneShotSoundPlayer> {
 public:
  explicit OneShotSoundPlayer(std::string group, int channels = 4) : group(std::move(group)), channels(channels) {}

  // Plays the next sample of a sound after `predelay` real seconds (0: now), `attenuation` dB below its level.
  static void Play(const OneShotSoundRef& sound, float predelay, float attenuation);
  static void Play(const OneShotSoundRef& sound, float attenuation = 0) { Play(sound, 0, attenuation); }

  const std::vector<Ref<AudioSource>>& Pool() const { return pool; }
  void Start() override;

 private:
  std::string group;
  int channels;
  std::vector<Ref<AudioSource>> pool;
  size_t indexer = 0;
};

// Lets an authored event (an animation or button event) play one sound.
class SingleSound : public Component {
 public:
  explicit SingleSound(OneShotSoundRef sound) : sound(std::move(sound)) {}
  void PlaySound() { OneShotSoundPlayer::Play(sound, 0, 0); }

 private:
  OneShotSoundRef sound;
};

}  // namespace dravik
