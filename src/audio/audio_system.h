// The single owner of the game's mixer: the music and effects switches, the named snapshots the game
// moves between (menu, race, pause...), decibels to gains, reverb presets, and the sources every other
// sound component plays through. Build the mixer with DescribeGameMixer; the sound system holds it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/mixer.h"
#include "toolbox/core/singleton.h"
#include "toolbox/settings/settings.h"

namespace dravik {

// Mixer group names. Music and Effects carry the player's switches; the rest sit under Effects.
namespace mixer_group {
inline constexpr std::string_view MUSIC = "Music";
inline constexpr std::string_view SONGS = "Songs";  // under Music; snapshots duck it
inline constexpr std::string_view EFFECTS = "Effects";
inline constexpr std::string_view AMBIENT = "Ambient";
inline constexpr std::string_view PLAYER_ENGINE = "PlayerEngine";
inline constexpr std::string_view OTHER_ENGINES = "NonPlayerEngines";
inline constexpr std::string_view ENVIRONMENT = "Environment";
inline constexpr std::string_view FRONT_END = "FrontEnd";
inline constexpr std::string_view SURFACE = "Surface";
inline constexpr std::string_view BOOST = "Boost";
inline constexpr std::string_view INTERFACE = "Interface";
inline constexpr std::string_view ONE_SHOTS = "OneShots";
}  // namespace mixer_group

// Declares the game's groups, the two switch parameters, the eight snapshots and the jingle snapshots.
void DescribeGameMixer(Mixer& mixer);

// Environmental reverb presets and the eleven values each one gives the listener's filter.
enum class ReverbPreset { Off, Generic, Outdoors, Forest, Canyon, Arena, Cave };
struct ReverbValues {
  float room = -10000, roomHF = 0, roomLF = 0;  // millibels
  float decayTime = 1, decayHFRatio = 0.5f;     // seconds, ratio
  float reflections = -10000, reflectDelay = 0;  // millibels, seconds
  float reverb = -10000, reverbDelay = 0;         // millibels, seconds
  float diffusion = 100, density = 100;           // percent
};
ReverbValues ValuesOf(ReverbPreset preset);

// Snapshot names, and the one last moved to.
class MixerSnapshots {
 public:
  static constexpr std::string_view MENU = "Menu";
  static constexpr std::string_view VIDEO_AD = "VideoAd";
  static constexpr std::string_view TUTORIAL_SLOWDOWN = "TutorialSlowdown";
  static constexpr std::string_view RACE_INTRO = "GameplayIntro";
  static constexpr std::string_view RACE = "GameplayRace";
  static constexpr std::string_view RACE_NO_SFX = "GameplayRaceSFXMuted";
  static constexpr std::string_view RACE_END = "GameplayEnd";
  static constexpr std::string_view RACE_PAUSE = "GameplayPause";
  static constexpr std::string_view JINGLE_REVEAL = "JingleReveal";    // music ducked under a reveal
  static constexpr std::string_view JINGLE_LOOTBOX = "JingleLootbox";  // music muted while a box opens

  // The race snapshot for the sounds switch: muted when the settings are ready and sounds are off.
  static std::string_view RaceSnapshot();

  const std::string& CurrentSnapshot() const { return current; }
  // Unknown or empty names change nothing.
  void TransitionTo(std::string_view name, float seconds);

 private:
  std::string current{MENU};
};

class AudioSystem : public Singleton<AudioSystem> {
 public:
  static constexpr std::string_view MUSIC_VOLUME = "MusicVolume";
  static constexpr std::string_view EFFECTS_VOLUME = "EffectsVolume";
  static constexpr std::array<std::string_view, 11> REVERB_PARAMETERS{
      "ReverbRoom",   "ReverbRoomHF", "ReverbRoomLF",       "ReverbDecayTime", "ReverbDecayHFRatio", "ReverbReflections",
      "ReverbReflectDelay", "ReverbAmount", "ReverbDelay", "ReverbDiffusion", "ReverbDensity"};

  // The instance exists and has applied the settings.
  static bool Initialized();
  // Groups by role; none without an audio system.
  static std::optional<std::string> AmbientSoundMixerGroup();
  static std::optional<std::string> EngineSoundMixerGroup();
  static std::optional<std::string> NonPlayerEnginesSoundMixerGroup();
  static std::optional<std::string> EnvironmentSoundMixerGroup();
  static std::optional<std::string> FrontEndSoundMixerGroup();
  static std::optional<std::string> SurfaceSoundMixerGroup();

  static std::string CurrentMixerSnapshot();
  static void TransitionToMixerSnapshot(std::string_view name, float seconds);
  // The settings' switches changed: move the switch levels (and the race snapshot) to match.
  static void OnToggleMusic();
  static void OnToggleSfx();
  // The object to plug into Settings::Plug as its audio.
  static SettingsAudio* SettingsLink();
  // A rewarded video opens / closes: music pauses and the mixer goes quiet, then both come back.
  static void BeginVideoAd();
  static void EndVideoAd();

  // 1 at or above 0 dB, else 10^(dB/20).
  static float GetAttenuation(float decibels);
  // The sounds' own random source (variations, gaps, start points): what is heard never moves the
  // draws the race makes from the world's.
  static Random& Rng();
  // The 32-bit FNV-1a hash of a sound id.
  static int GetSoundHash(std::string_view id);
  static void ApplyReverbPreset(ReverbPreset preset);
  // The last value of a reverb parameter, if a preset was applied.
  static std::optional<float> ReverbParameter(std::string_view name);
  // A silent source on its own object under `parent`: flat when is2d, placed in the world otherwise.
  static Ref<AudioSource> CreateSource(Ref<Object> parent, std::string_view group, bool is2d);

  void Awake() override;
  void Start() override;

 private:
  Task task_Start();
  Task task_SetAttenuation(std::vector<std::string> names, std::vector<float> values);
  static Mixer* GameMixer();

  MixerSnapshots snapshots;
  bool initialized = false;
  float attenuationMusic = 0;
  float attenuationSfx = 0;
  std::string activeSnapshot;
  std::array<std::optional<float>, 11> reverbValues;
};

// Applies one reverb preset once the audio system is ready, when its scene starts.
class MasterReverb : public Component {
 public:
  explicit MasterReverb(ReverbPreset reverb = ReverbPreset::Outdoors) : reverb(reverb) {}
  void Start() override;

 private:
  Task task_Apply();
  ReverbPreset reverb;
};

}  // namespace dravik
