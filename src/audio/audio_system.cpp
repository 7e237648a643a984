/*
 * Describes the game's mixer and then steers it: the player's switches, snapshot moves, reverb and
 * the sources that other sounds play through. Awake declares the groups and snapshots if the mixer
 * lacks them, and Start launches a task that waits for the settings, remembers the authored switch
 * levels and applies the switches. Only then is the initialized flag set, which the attenuation
 * and reverb tasks wait for. Snapshot moves go through one MixerSnapshots object that remembers
 * the last name reached, and the video ad calls save and restore that name. Most static entry
 * points do nothing or return an empty result while no instance exists.
 */
#include "audio/audio_system.h"

#include <cmath>

#include "audio/ambience.h"
#include "audio/music_player.h"
#include "engine/sound/sound_system.h"

namespace dravik {
namespace {

namespace g = mixer_group;
constexpr float OFF = SILENT_DB;
constexpr float MUSIC_LEVEL = -2;  // authored "on" levels of the two switches
constexpr float EFFECTS_LEVEL = 0;

std::string Name(std::string_view v) { return std::string(v); }

// Both handlers drop the bool and read the switch from Settings again, so Settings must already
// hold the new value when these are called.
class SettingsForwarder final : public SettingsAudio {
 public:
  void OnToggleMusic(bool) override { AudioSystem::OnToggleMusic(); }
  void OnToggleSfx(bool) override { AudioSystem::OnToggleSfx(); }
};

}  // namespace

void DescribeGameMixer(Mixer& mixer) {
  mixer.AddGroup(Name(g::MUSIC));
  mixer.AddGroup(Name(g::SONGS), g::MUSIC);
  mixer.AddGroup(Name(g::EFFECTS));
  mixer.AddGroup(Name(g::AMBIENT), g::EFFECTS, -4);
  mixer.AddGroup(Name(g::PLAYER_ENGINE), g::EFFECTS, -3);
  mixer.AddGroup(Name(g::OTHER_ENGINES), g::EFFECTS, -9);
  mixer.AddGroup(Name(g::ENVIRONMENT), g::EFFECTS, -4);
  mixer.AddGroup(Name(g::FRONT_END), g::EFFECTS);
  mixer.AddGroup(Name(g::SURFACE), g::EFFECTS, -3);
  mixer.AddGroup(Name(g::BOOST), g::EFFECTS, -3);
  mixer.AddGroup(Name(g::INTERFACE), g::EFFECTS);
  mixer.AddGroup(Name(g::ONE_SHOTS), g::EFFECTS, -2);
  mixer.ExposeParameter(Name(AudioSystem::MUSIC_VOLUME), g::MUSIC);
  mixer.ExposeParameter(Name(AudioSystem::EFFECTS_VOLUME), g::EFFECTS);
  mixer.SetParameter(AudioSystem::MUSIC_VOLUME, MUSIC_LEVEL);
  mixer.SetParameter(AudioSystem::EFFECTS_VOLUME, EFFECTS_LEVEL);

  using S = MixerSnapshots;
  // The four loops that run with a car. Snapshots that must silence them start from this map and
  // add their own levels.
  std::map<std::string, float> raceLoopsOff{
      {Name(g::PLAYER_ENGINE), OFF}, {Name(g::OTHER_ENGINES), OFF}, {Name(g::SURFACE), OFF}, {Name(g::BOOST), OFF}};
  // Takes base by value, so raceLoopsOff stays unchanged for the next snapshot. On a key found in
  // both maps, the level in more wins.
  auto with = [](std::map<std::string, float> base, const std::map<std::string, float>& more) {
    for (auto& [k, v] : more) base[k] = v;
    return base;
  };
  mixer.AddSnapshot(Name(S::MENU), with(raceLoopsOff, {{Name(g::ENVIRONMENT), OFF}, {Name(g::AMBIENT), -8}}));
  mixer.AddSnapshot(Name(S::RACE_INTRO), {{Name(g::SONGS), -4}, {Name(g::PLAYER_ENGINE), -6}, {Name(g::SURFACE), -6}});
  mixer.AddSnapshot(Name(S::RACE), {});
  // Leaves out SONGS and FRONT_END, so switching sounds off in a race does not touch the music
  // through this snapshot.
  mixer.AddSnapshot(Name(S::RACE_NO_SFX), with(raceLoopsOff, {{Name(g::ENVIRONMENT), OFF},
                                                              {Name(g::AMBIENT), OFF},
                                                              {Name(g::ONE_SHOTS), OFF},
                                                              {Name(g::INTERFACE), OFF}}));
  mixer.AddSnapshot(Name(S::RACE_END), {{Name(g::PLAYER_ENGINE), -8}, {Name(g::OTHER_ENGINES), -14},
                                        {Name(g::SURFACE), -10}, {Name(g::BOOST), OFF}});
  // Nothing stops the car loops while paused, so the pause mix silences them.
  mixer.AddSnapshot(Name(S::RACE_PAUSE), with(raceLoopsOff, {{Name(g::SONGS), -6}, {Name(g::AMBIENT), -10},
                                                             {Name(g::ENVIRONMENT), -12}}));
  mixer.AddSnapshot(Name(S::TUTORIAL_SLOWDOWN), {{Name(g::SONGS), -9}, {Name(g::PLAYER_ENGINE), -10},
                                                 {Name(g::OTHER_ENGINES), -14}, {Name(g::SURFACE), -12},
                                                 {Name(g::BOOST), -10}, {Name(g::ENVIRONMENT), -8}});
  // Names every group except MUSIC and EFFECTS, whose levels belong to the two switch parameters.
  mixer.AddSnapshot(Name(S::VIDEO_AD), with(raceLoopsOff, {{Name(g::SONGS), OFF}, {Name(g::AMBIENT), OFF},
                                                           {Name(g::ENVIRONMENT), OFF}, {Name(g::FRONT_END), OFF},
                                                           {Name(g::INTERFACE), OFF}, {Name(g::ONE_SHOTS), OFF}}));
  mixer.AddSnapshot(Name(S::JINGLE_REVEAL), with(raceLoopsOff, {{Name(g::SONGS), -14}, {Name(g::AMBIENT), -12}}));
  mixer.AddSnapshot(Name(S::JINGLE_LOOTBOX), with(raceLoopsOff, {{Name(g::SONGS), OFF}, {Name(g::AMBIENT), -12}}));
}

// The braces fill ReverbValues in declaration order, so reordering that struct would silently
// change every preset. Off returns the defaults, whose room and reverb of -10000 make
// ApplyReverbPreset disable the mixer's reverb.
ReverbValues ValuesOf(ReverbPreset preset) {
  switch (preset) {
    case ReverbPreset::Off: return {};
    case ReverbPreset::Generic: return {-1000, -100, 0, 1.5f, 0.83f, -2600, 0.007f, 200, 0.011f, 100, 100};
    case ReverbPreset::Outdoors: return {-1000, -2500, -200, 1.2f, 0.5f, -2800, 0.02f, -1800, 0.03f, 60, 70};
    case ReverbPreset::Forest: return {-1000, -3000, -400, 1.6f, 0.55f, -2500, 0.15f, -1500, 0.09f, 80, 80};
    case ReverbPreset::Canyon: return {-1000, -800, -100, 3.2f, 1.0f, -10000, 0.3f, -600, 0.1f, 30, 50};
    case ReverbPreset::Arena: return {-1000, -700, 0, 7.0f, 0.4f, -1100, 0.02f, 600, 0.03f, 100, 100};
    case ReverbPreset::Cave: return {-1000, 0, 0, 2.9f, 1.3f, -600, 0.015f, -300, 0.022f, 100, 100};
  }
  return {};
}

std::string_view MixerSnapshots::RaceSnapshot() {
  return Settings::IsReady() && !Settings::SoundsEnabled() ? RACE_NO_SFX : RACE;
}

void MixerSnapshots::TransitionTo(std::string_view name, float seconds) {
  if (name.empty() || !SoundSystem::Exists()) return;
  auto& mixer = SoundSystem::Get().GetMixer();
  if (!mixer.HasSnapshot(name)) return;
  // Recorded only after the checks above, so a refused name leaves CurrentSnapshot at the last one
  // really requested from the mixer. Negative times are raised to 0.
  current = std::string(name);
  mixer.TransitionTo(name, std::max(0.0f, seconds));
}

// Null while there is no sound system, so each caller tests the result before using it.
Mixer* AudioSystem::GameMixer() { return SoundSystem::Exists() ? &SoundSystem::Get().GetMixer() : nullptr; }

bool AudioSystem::Initialized() { return HasInstance() && Instance()->initialized; }

namespace {
// Tests only that an audio system exists, not that the mixer has the group. Callers can use
// value_or to supply a name of their own.
std::optional<std::string> GroupIfAny(std::string_view group) {
  if (!AudioSystem::HasInstance()) return std::nullopt;
  return std::string(group);
}
}  // namespace

std::optional<std::string> AudioSystem::AmbientSoundMixerGroup() { return GroupIfAny(g::AMBIENT); }
std::optional<std::string> AudioSystem::EngineSoundMixerGroup() { return GroupIfAny(g::PLAYER_ENGINE); }
std::optional<std::string> AudioSystem::NonPlayerEnginesSoundMixerGroup() { return GroupIfAny(g::OTHER_ENGINES); }
std::optional<std::string> AudioSystem::EnvironmentSoundMixerGroup() { return GroupIfAny(g::ENVIRONMENT); }
std::optional<std::string> AudioSystem::FrontEndSoundMixerGroup() { return GroupIfAny(g::FRONT_END); }
std::optional<std::string> AudioSystem::SurfaceSoundMixerGroup() { return GroupIfAny(g::SURFACE); }

std::string AudioSystem::CurrentMixerSnapshot() {
  return HasInstance() ? Instance()->snapshots.CurrentSnapshot() : std::string();
}

void AudioSystem::TransitionToMixerSnapshot(std::string_view name, float seconds) {
  if (HasInstance()) Instance()->snapshots.TransitionTo(name, seconds);
}

void AudioSystem::OnToggleMusic() {
  if (!HasInstance()) return;
  auto& self = Require();
  float target = Settings::MusicEnabled() ? self.attenuationMusic : SILENT_DB;
  self.StartTask(self.task_SetAttenuation({std::string(MUSIC_VOLUME)}, {target}));
}

void AudioSystem::OnToggleSfx() {
  if (!HasInstance()) return;
  auto& self = Require();
  auto current = self.snapshots.CurrentSnapshot();
  // Only a race mix is swapped for its other variant. In the menu, a pause or an ad the current
  // snapshot stays, and just the effects level below changes.
  if (current == MixerSnapshots::RACE || current == MixerSnapshots::RACE_NO_SFX)
    self.snapshots.TransitionTo(MixerSnapshots::RaceSnapshot(), 0.2f);
  float target = Settings::SoundsEnabled() ? self.attenuationSfx : SILENT_DB;
  self.StartTask(self.task_SetAttenuation({std::string(EFFECTS_VOLUME)}, {target}));
}

SettingsAudio* AudioSystem::SettingsLink() {
  static SettingsForwarder forwarder;
  return &forwarder;
}

void AudioSystem::BeginVideoAd() {
  if (!HasInstance()) return;
  if (MusicPlayer::IsPlaying()) MusicPlayer::Pause();
  auto& self = Require();
  // Must be saved before the transition, which overwrites the current name with VIDEO_AD. For the
  // same reason each call needs its EndVideoAd before the next one begins.
  self.activeSnapshot = self.snapshots.CurrentSnapshot();
  self.snapshots.TransitionTo(MixerSnapshots::VIDEO_AD, 0);
}

void AudioSystem::EndVideoAd() {
  if (!HasInstance()) return;
  MusicPlayer::Resume();
  auto& self = Require();
  // Without an earlier BeginVideoAd the saved name is empty, and TransitionTo ignores it.
  self.snapshots.TransitionTo(self.activeSnapshot, 0.3f);
}

Random& AudioSystem::Rng() {
  // The seed is fixed, so each run of the program draws the same sequence, shared by everything
  // that calls Rng.
  static Random random(0xA0D10u);
  return random;
}

// Never amplifies: -20 dB gives 0.1, -6 dB about 0.5, and +3 dB still gives 1.
float AudioSystem::GetAttenuation(float decibels) {
  return decibels >= 0 ? 1.0f : static_cast<float>(std::pow(10.0, decibels / 20.0));
}

int AudioSystem::GetSoundHash(std::string_view id) {
  uint32_t h = 2166136261u;
  // The multiplication wraps at 32 bits, as the hash requires. Reading bytes as unsigned char
  // keeps those above 127 from being sign-extended, which would change the result.
  for (unsigned char c : id) h = (h ^ c) * 16777619u;
  // Values above the int range come out negative; an empty id gives -2128831035.
  return static_cast<int>(h);
}

// Sets the preset on the listener's filter, then derives everything else from the values that
// filter reports. The filter and the mixer are updated even without an audio system; only the copy
// read by ReverbParameter needs the instance.
void AudioSystem::ApplyReverbPreset(ReverbPreset preset) {
  auto& filter = GlobalAudioListener::ReverbFilter();
  filter.SetPreset(preset);
  const ReverbValues& v = filter.Values();
  // The order must match REVERB_PARAMETERS, because ReverbParameter finds a name's index there and
  // reads the same index here.
  std::array<float, 11> values{v.room,        v.roomHF, v.roomLF,      v.decayTime, v.decayHFRatio, v.reflections,
                               v.reflectDelay, v.reverb, v.reverbDelay, v.diffusion, v.density};
  if (HasInstance())
    for (size_t i = 0; i < values.size(); ++i) Instance()->reverbValues[i] = values[i];
  if (auto* mixer = GameMixer()) {
    // The shared reverb takes its wet level from the room and late levels (millibels) and its decay and density.
    float wetDb = (v.room + std::max(v.reverb, -4000.0f)) / 100.0f;
    // With the Forest values the wet level is (-1000 - 1500) / 100 = -25 dB, a gain of about
    // 0.056, and the density is 0.8. A room or late level of exactly -10000 switches the reverb
    // off.
    mixer->SetReverb({.enabled = v.room > -10000 && v.reverb > -10000,
                      .decaySeconds = v.decayTime,
                      .wetGain = Clamp01(AudioSystem::GetAttenuation(wetDb)),
                      .density = Clamp01(v.density / 100.0f)});
  }
}

// Empty for an unknown name as well as before the first preset, since the stored values start out
// unset.
std::optional<float> AudioSystem::ReverbParameter(std::string_view name) {
  if (!HasInstance()) return std::nullopt;
  for (size_t i = 0; i < REVERB_PARAMETERS.size(); ++i)
    if (REVERB_PARAMETERS[i] == name) return Instance()->reverbValues[i];
  return std::nullopt;
}

// The source starts at volume 0 and does not play by itself, so the caller must set a level and
// call Play to hear it.
Ref<AudioSource> AudioSystem::CreateSource(Ref<Object> parent, std::string_view group, bool is2d) {
  auto object = Object::Create("AudioSource", parent);
  auto source = object->Add<AudioSource>();
  source->SetVolume(0);
  source->SetSpatialBlend(is2d ? 0.0f : 1.0f);
  source->SetGroup(std::string(group));
  source->SetPlayOnEnable(false);
  return source;
}

void AudioSystem::Awake() {
  // The MUSIC group serves as the sign that the mixer is already described, which keeps the groups
  // and snapshots from being declared twice.
  if (auto* mixer = GameMixer(); mixer && !mixer->HasGroup(g::MUSIC)) DescribeGameMixer(*mixer);
}

void AudioSystem::Start() { StartTask(task_Start()); }

// Polls once per frame until the settings are ready, because the switches read below decide the
// first levels.
Task AudioSystem::task_Start() {
  while (!Settings::IsReady()) co_await NextFrame{};
  if (auto* mixer = GameMixer()) {
    // The "on" levels are read before the switches are applied: the writes below may put SILENT_DB
    // into the same parameters, and the authored level would be lost. With DescribeGameMixer's
    // values this keeps -2 for music and 0 for effects. A parameter that is not exposed falls back
    // to its group's level.
    attenuationMusic = mixer->Parameter(MUSIC_VOLUME).value_or(mixer->Level(g::MUSIC));
    attenuationSfx = mixer->Parameter(EFFECTS_VOLUME).value_or(mixer->Level(g::EFFECTS));
    mixer->SetParameter(MUSIC_VOLUME, Settings::MusicEnabled() ? attenuationMusic : SILENT_DB);
    mixer->SetParameter(EFFECTS_VOLUME, Settings::SoundsEnabled() ? attenuationSfx : SILENT_DB);
  }
  // Set even when there is no mixer, so that tasks waiting on it can finish.
  initialized = true;
}

// Waits for task_Start, which writes the same parameters and would otherwise overwrite this
// change. Names and values pair up by index; lists of different lengths change nothing.
Task AudioSystem::task_SetAttenuation(std::vector<std::string> names, std::vector<float> values) {
  while (!initialized) co_await NextFrame{};
  if (names.empty() || names.size() != values.size()) co_return;
  if (auto* mixer = GameMixer())
    for (size_t i = 0; i < names.size(); ++i) mixer->SetParameter(names[i], values[i]);
}

void MasterReverb::Start() { StartTask(task_Apply()); }

// Waiting for the audio system means an instance exists to record the values for ReverbParameter.
// While there is none, the task keeps polling each frame.
Task MasterReverb::task_Apply() {
  while (!AudioSystem::Initialized()) co_await NextFrame{};
  AudioSystem::ApplyReverbPreset(reverb);
}

}  // namespace dravik
