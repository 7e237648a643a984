/*
 * Tests the mixer snapshots and volume parameters, the reverb and the music player, mostly through
 * static AudioSystem and MusicPlayer calls. Apart from the plain attenuation checks, the tests
 * call AddAudio first, because it creates the game's audio managers. Switching sounds takes a pair
 * of calls, a change in Settings followed by OnToggleSfx, and the music tests advance frames so
 * that song loads land and gaps pass. The last fixture opens a loopback device and compares the
 * loudness of rendered output, where the others read mixer and player state.
 */
#include <map>
#include <set>

#include "audio/music_player.h"
#include "audio_fixture.h"

namespace dravik {
namespace {

using testing::AudioTest;
using State = MusicPlayer::State;

// Samples are interleaved stereo, so i % 2 picks the ear: 0 is left, 1 is right, and a channel of
// -1 takes both. An empty buffer gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& s, int channel = -1) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (channel < 0 || static_cast<int>(i % 2) == channel) sum += static_cast<double>(s[i]) * s[i], ++n;
  return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

TEST(AudioAttenuation, DecibelsBecomeGainsNeverAboveOne) {
  EXPECT_EQ(AudioSystem::GetAttenuation(0), 1.0f);
  EXPECT_EQ(AudioSystem::GetAttenuation(6), 1.0f);
  // A level of d decibels becomes 10^(d / 20): -6 gives 0.501 and -80 gives 0.0001.
  EXPECT_NEAR(AudioSystem::GetAttenuation(-6), 0.501f, 0.001f);
  EXPECT_NEAR(AudioSystem::GetAttenuation(-80), 1e-4f, 1e-7f);
  EXPECT_NE(AudioSystem::GetSoundHash("MenuClick"), AudioSystem::GetSoundHash("MenuClick2"));
}

class Mixing : public AudioTest {};

TEST_F(Mixing, SoundsOffInARaceMutesEffectsAndTheSnapshotOnlyThere) {
  AddAudio();
  ASSERT_TRUE(AudioSystem::Initialized());
  EXPECT_EQ(*GetMixer().Parameter(AudioSystem::EFFECTS_VOLUME), 0);
  // An unknown name must leave the current snapshot as it was.
  AudioSystem::TransitionToMixerSnapshot("NoSuchSnapshot", 0.2f);
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "Menu");

  Settings::SetSoundsEnabled(false);  // in the menu: only the switch level moves
  AudioSystem::OnToggleSfx();
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "Menu");
  EXPECT_EQ(*GetMixer().Parameter(AudioSystem::EFFECTS_VOLUME), SILENT_DB);
  Settings::SetSoundsEnabled(true);
  AudioSystem::OnToggleSfx();

  // RaceSnapshot answers by the sounds setting, so this enters GameplayRace while sounds are on,
  // and the same call gives the muted name further down.
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RaceSnapshot(), 0.2f);
  Settings::SetSoundsEnabled(false);
  AudioSystem::OnToggleSfx();
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "GameplayRaceSFXMuted");
  EXPECT_EQ(*GetMixer().Parameter(AudioSystem::EFFECTS_VOLUME), SILENT_DB);
  EXPECT_EQ(MixerSnapshots::RaceSnapshot(), "GameplayRaceSFXMuted");
  Settings::SetSoundsEnabled(true);
  AudioSystem::OnToggleSfx();
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "GameplayRace");
  EXPECT_EQ(*GetMixer().Parameter(AudioSystem::EFFECTS_VOLUME), 0);
}

TEST_F(Mixing, ThePauseMixSilencesTheCarLoopsAndAVideoAdReturnsToTheMixBeforeIt) {
  AddAudio();
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RACE_PAUSE, 0);
  Step();
  for (auto g : {mixer_group::PLAYER_ENGINE, mixer_group::OTHER_ENGINES, mixer_group::SURFACE, mixer_group::BOOST})
    EXPECT_EQ(GetMixer().Gain(g), 0) << g;
  EXPECT_GT(GetMixer().Gain(mixer_group::SONGS), 0.3f);

  // The race mix is set first so that the return after the ad can be told from the pause and menu
  // mixes.
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RACE, 0);
  AudioSystem::BeginVideoAd();  // music is stopped: nothing to pause
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "VideoAd");
  EXPECT_EQ(GetMixer().Gain(mixer_group::SONGS), 0);
  AudioSystem::EndVideoAd();
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "GameplayRace");
}

TEST_F(Mixing, AReverbPresetReachesTheListenerFilterTheParametersAndTheMixer) {
  AddAudio();
  Object::Create("Scene")->Add<MasterReverb>(ReverbPreset::Canyon);
  Step(2);
  EXPECT_EQ(GlobalAudioListener::ReverbFilter().Preset(), ReverbPreset::Canyon);
  EXPECT_EQ(*AudioSystem::ReverbParameter("ReverbDecayTime"), ValuesOf(ReverbPreset::Canyon).decayTime);
  EXPECT_TRUE(GetMixer().Reverb().enabled);
}

class Music : public AudioTest {
 protected:
  MusicPlayer& Player() { return MusicPlayer::Require(); }
  // Lets the song end and the gap pass.
  void FinishSong() {
    auto source = Player().Source();
    // Jumping to the end leaves the player to notice it and wait out the 2 s gap; 2.1 s covers
    // both. The caller then steps frames for the next song to load.
    source->SetTime(source->Clip()->Length());
    StepSeconds(2.1);
  }
};

TEST_F(Music, NineSongsFromThreePlayEachThreeTimesOncePerCycleWithTwoSecondGaps) {
  AddAudio();
  ASSERT_TRUE(MusicPlayer::Initialized());
  Player().SetStateAndPlayNext(MusicPlayer::Playlist::Menu);
  Step(2);
  std::vector<std::string> played;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(MusicPlayer::IsPlaying());
    played.push_back(Player().CurrentSong());
    if (i == 0) {  // the gap: still silent just before 2 s, playing just after
      auto source = Player().Source();
      source->SetTime(source->Clip()->Length());
      StepSeconds(1.9);
      EXPECT_FALSE(source->IsPlaying());
      StepSeconds(0.2);
      Step(2);
      EXPECT_TRUE(source->IsPlaying());
      continue;
    }
    FinishSong();
    Step(2);
  }
  for (int cycle = 0; cycle < 3; ++cycle) {
    std::set<std::string> group(played.begin() + cycle * 3, played.begin() + cycle * 3 + 3);
    EXPECT_EQ(group.size(), 3u) << "cycle " << cycle;
  }
  // Three different songs per cycle could still come from a larger set; nine plays with a count of
  // 3 for each name prove there are just three.
  std::map<std::string, int> counts;
  for (auto& s : played) ++counts[s];
  for (auto& [song, n] : counts) EXPECT_EQ(n, 3) << song;
}

TEST_F(Music, RequestsWhileLoadingWaitForTheSong) {
  AddAudio();
  auto& player = Player();
  player.Stop();  // nothing loads yet: a plain stop
  MusicPlayer::Pause();  // while stopped: the next song starts paused
  player.SetStateAndPlayNext(MusicPlayer::Playlist::Race);
  // The pause asked for while stopped must survive the load: the state is Loading now and Paused,
  // not Playing, when the song lands.
  EXPECT_EQ(player.ActiveState(), State::Loading);
  Step(2);
  EXPECT_EQ(player.ActiveState(), State::Paused);
  EXPECT_TRUE(player.Source()->IsPaused());
  MusicPlayer::Resume();
  EXPECT_TRUE(MusicPlayer::IsPlaying());

  // Two songs asked for in one frame: only the later one plays.
  player.SetStateAndPlayNext(MusicPlayer::Playlist::Menu);
  player.SetStateAndPlayNext(MusicPlayer::Playlist::FTUE);
  Step(2);
  EXPECT_EQ(player.CurrentSong(), "sounds/music/tutorial");
  EXPECT_TRUE(player.Source()->IsPlaying());
  EXPECT_EQ(assets.References("sounds/music/tutorial"), 1);
}

TEST_F(Music, AStopDuringALoadThatNeverArrivesDoesNotSilenceTheNextPlaylist) {
  AddAudio();
  auto& player = Player();
  player.SetStateAndPlayNext(MusicPlayer::Playlist::Menu);
  player.Stop();
  // A stop during a load is kept as the deferred state and takes effect when the song arrives.
  EXPECT_EQ(player.DeferredState(), State::Stopped);
  Step(2);
  EXPECT_EQ(player.ActiveState(), State::Stopped);  // the stop held for that song

  // A song whose load fails leaves the player loading, and a stop then stays deferred.
  auto other = Object::Create("OtherMusic")->Add<MusicPlayer>(
      MusicPlayer::Songs{.menu = {"sounds/music/missing"}, .race = {"sounds/music/race_1"}});
  Step(2);
  other->SetStateAndPlayNext(MusicPlayer::Playlist::Menu);
  Step(2);
  EXPECT_EQ(other->ActiveState(), State::Loading);
  other->Stop();
  // The stop left over from the failed song must be dropped by this request; carried over, it
  // would stop race_1 on arrival.
  other->SetStateAndPlayNext(MusicPlayer::Playlist::Race);
  Step(2);
  EXPECT_EQ(other->ActiveState(), State::Playing);
  EXPECT_TRUE(other->Source()->IsPlaying());
}

class RenderedMixing : public AudioTest {
 protected:
  RenderedMixing() : AudioTest(SoundDevice::Loopback) {}
  // The first render is thrown away so that the measured one does not include output from before
  // the last change.
  float Listen(int channel = -1) {
    sound.RenderLoopback(1024);
    return Rms(sound.RenderLoopback(4410), channel);
  }
};

TEST_F(RenderedMixing, SoundsOffInARaceLeavesTheMusicPlaying) {
  ASSERT_TRUE(sound.Audible()) << sound.OutputName();
  AddAudio();
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RaceSnapshot(), 0);
  auto music = AudioSystem::CreateSource(Object::Create("Song"), mixer_group::SONGS, true);
  music->SetClip(AudioClip::Tone("test/song", 330, 5));
  music->SetVolume(1);
  music->Play();
  Step();
  float both = Listen();
  auto engine = AudioSystem::CreateSource(Object::Create("Engine"), mixer_group::PLAYER_ENGINE, true);
  engine->SetClip(AudioClip::Tone("test/engine", 110, 5));
  engine->SetVolume(1);
  engine->Play();
  Step();
  float withEngine = Listen();
  // The engine must add audible level here, or the comparison after the mute would prove nothing.
  EXPECT_GT(withEngine, both * 1.1f);

  Settings::SetSoundsEnabled(false);
  AudioSystem::OnToggleSfx();
  StepSeconds(0.3);
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "GameplayRaceSFXMuted");
  EXPECT_EQ(*GetMixer().Parameter(AudioSystem::EFFECTS_VOLUME), -80);
  EXPECT_NEAR(Listen(), both, both * 0.05f);  // the engine is gone, the music is not
  // Stopping the engine source must change nothing, as the muted mix had already removed it.
  engine->Stop();
  Step();
  EXPECT_NEAR(Listen(), both, both * 0.05f);
  // Rules out a pass on silence, where the loudness values would agree near 0.
  EXPECT_GT(both, 0.02f);
}

}  // namespace
}  // namespace dravik
