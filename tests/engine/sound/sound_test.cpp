/*
 * Tests the sound system by stepping a world and reading back state, and for a second fixture by
 * measuring rendered samples. The base fixture registers a SoundSystem with the world and builds a
 * small tree of mixer groups, so each Step() carries changes to sources, listener and groups into
 * the playing voices. With the silent device only times, gains and counts can be checked; with the
 * loopback device the tests pull samples and compare their loudness. Changes to a source or group
 * are therefore followed by a Step() before a loudness is taken. Clip decoding is tested apart
 * from any world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/time.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/engine_sound.h"
#include "engine/sound/sound_system.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

class Sound : public testing::WorldTest {
 protected:
  // Tests on this fixture get the silent device through the default argument; LoopbackSound passes
  // its own.
  explicit Sound(SoundDevice device = SoundDevice::Silent) : sound({.device = device}) {
    world.AddSystem(&sound);
    auto& mixer = sound.GetMixer();
    mixer.AddGroup("Music");
    mixer.AddGroup("Sfx");
    // Ui and Engine are children of Sfx, so their gain includes that of Sfx, while Music stands
    // apart.
    mixer.AddGroup("Ui", "Sfx");
    mixer.AddGroup("Engine", "Sfx");
  }
  // The world holds a pointer to the member, so it must be taken out here, before sound is
  // destroyed. The world belongs to the base class and outlives both.
  ~Sound() override { world.RemoveSystem(&sound); }

  Ref<AudioSource> Source(float seconds, bool loop = false) {
    auto src = Object::Create("Speaker")->Add<AudioSource>(AudioClip::Tone("test/tone", 440, seconds), "Sfx");
    src->SetLoop(loop);
    return src;
  }

  SoundSystem sound;
};

TEST_F(Sound, WithoutADeviceSourcesKeepStateAndTimeInRealSeconds) {
  EXPECT_FALSE(sound.Audible());
  Time::SetScale(0);  // sound ignores the time scale
  auto once = Source(1.0f);
  auto looped = Source(1.0f, true);
  auto delayed = Source(1.0f);
  once->Play();
  looped->Play();
  delayed->PlayDelayed(0.5f);
  // A source counts as playing while it still waits for its delay. After 0.75 s it has played 0.75
  // - 0.5 = 0.25 s.
  EXPECT_TRUE(delayed->IsPlaying());
  StepSeconds(0.75);
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_NEAR(once->Time(), 0.75, 0.02);
  EXPECT_NEAR(delayed->Time(), 0.25, 0.02);

  once->Pause();
  EXPECT_FALSE(once->IsPlaying());
  StepSeconds(0.5);
  EXPECT_NEAR(once->Time(), 0.75, 0.02);
  // A pause freezes the position at 0.75. Another half second would bring it to 1.25, beyond the 1
  // s clip, so the source ends while the looped one wraps.
  once->UnPause();
  StepSeconds(0.5);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_TRUE(looped->IsPlaying());
  EXPECT_NEAR(looped->Time(), 0.75, 0.03);  // 1.75 s wrapped

  looped->SetPitch(2);
  looped->SetTime(0.1f);
  StepSeconds(0.2);
  // Pitch scales how fast the clip is read: 0.1 + 0.2 * 2 = 0.5.
  EXPECT_NEAR(looped->Time(), 0.5, 0.03);
  Object::Destroy(looped->OwnerRef());
  Step();
  EXPECT_FALSE(delayed->IsPlaying());  // it started half a second late and has ended too
  EXPECT_EQ(sound.PlayingCount(), 0u);
}

TEST_F(Sound, OneShotsEndByThemselvesAndStopWithTheirSource) {
  auto src = Source(1.0f);
  src->PlayOneShot(AudioClip::Tone("test/blip", 880, 0.1f));
  src->PlayOneShot(AudioClip::Tone("test/long", 880, 5.0f));
  // One-shots are voices of their own that overlap on one source. The 0.1 s blip ends unaided, and
  // Stop() is what cuts the 5 s one short.
  EXPECT_EQ(sound.PlayingCount(), 2u);
  StepSeconds(0.2);
  EXPECT_EQ(sound.PlayingCount(), 1u);
  src->Stop();
  Step();
  EXPECT_EQ(sound.PlayingCount(), 0u);
}

TEST_F(Sound, GroupsMultiplyExposedParametersOverrideSnapshotsAndBlendsRunOnRealTime) {
  auto& mixer = sound.GetMixer();
  // -6.0206 dB is a factor of one half. Ui itself is at 0 dB, so its 0.5 comes wholly from its
  // parent.
  mixer.SetLevel("Sfx", -6.0206f);
  EXPECT_NEAR(mixer.Gain("Ui"), 0.5f, 1e-3);
  mixer.SetLevel("Sfx", 0);
  mixer.ExposeParameter("MusicVolume", "Music");
  mixer.AddSnapshot("Paused", {{"Music", -20}, {"Sfx", SILENT_DB}});
  // A snapshot that names no groups puts them at 0 dB, as the later switch to "Race" shows.
  mixer.AddSnapshot("Race", {});

  Time::SetScale(0);
  mixer.TransitionTo("Paused", 1.0f);
  StepSeconds(0.5);
  // The blend runs linearly in decibels: half of the way from 0 to -20 is -10. After 1.1 s it
  // rests exactly on the target, and SILENT_DB gives a gain of exactly 0.
  EXPECT_NEAR(mixer.Level("Music"), -10, 0.5);
  EXPECT_NEAR(mixer.Level("Sfx"), SILENT_DB / 2, 2);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(mixer.Level("Music"), -20);
  EXPECT_EQ(mixer.Gain("Ui"), 0.0f);
  EXPECT_EQ(mixer.CurrentSnapshot(), "Paused");

  // A set parameter hides the snapshot's level for its group until it is cleared; then the level
  // of the current snapshot, 0 from "Race", shows again.
  mixer.SetParameter("MusicVolume", -3);
  EXPECT_FLOAT_EQ(mixer.Level("Music"), -3);
  mixer.TransitionTo("Race", 0);
  EXPECT_FLOAT_EQ(mixer.Level("Music"), -3);
  EXPECT_FLOAT_EQ(mixer.Level("Sfx"), 0);
  mixer.ClearParameter("MusicVolume");
  EXPECT_FLOAT_EQ(mixer.Level("Music"), 0);

  EXPECT_THROW(mixer.SetParameter("Nope", 0), EngineError);
  EXPECT_THROW(mixer.TransitionTo("Nope", 1), EngineError);
  EXPECT_THROW(mixer.AddGroup("Child", "Nope"), EngineError);
}

TEST_F(Sound, SpatialSourcesRollOffLinearlyFromTheListener) {
  auto ear = Object::Create("Camera");
  ear->Add<AudioListener>();
  ear->SetPosition({10, 0, 0});
  auto src = Source(1.0f, true);
  src->SetSpatialBlend(1);
  src->SetDistances(2, 12);
  src->SetVolume(0.8f);
  src->Play();
  // Between 2 and 12 the gain falls in a straight line: (12 - 7) / (12 - 2) = 0.5, times the
  // volume 0.8 gives 0.4. A spatial blend of 0 ignores distance and leaves 0.8.
  src->Owner().SetPosition({10, 0, 7});  // 7 m away: half way through the roll-off
  Step();
  EXPECT_NEAR(src->HeardGain(), 0.4f, 1e-3);
  src->Owner().SetPosition({10, 0, 30});
  Step();
  EXPECT_EQ(src->HeardGain(), 0.0f);
  src->SetSpatialBlend(0);
  Step();
  EXPECT_NEAR(src->HeardGain(), 0.8f, 1e-4);
}

TEST_F(Sound, EngineSoundStateWithoutADevice) {
  auto car = Object::Create("Car");
  auto engine = car->Add<EngineSound>(EngineSoundSettings{.idleRpm = 1000, .maxRpm = 7000});
  engine->SetRpm(4000);
  // Revs are normalised between idle and maximum: (4000 - 1000) / (7000 - 1000) = 0.5.
  EXPECT_NEAR(engine->NormalizedRpm(), 0.5f, 1e-4);
  EXPECT_GT(engine->Pitch(), engine->Settings().minPitch);
  EXPECT_LT(engine->Pitch(), engine->Settings().maxPitch);
  EXPECT_NEAR(engine->LayerGain(1), 1.0f, 1e-4);  // the middle loop alone at half revs
  EXPECT_NEAR(engine->LayerGain(0), 0.0f, 1e-4);
  EXPECT_NEAR(engine->LayerPitch(1), 1.0f, 1e-4);

  engine->SetThrottle(1);
  float full = engine->Volume();
  engine->SetShifting(true);
  EXPECT_LT(engine->Volume(), full);

  engine->SetRevLimiter(true, 6500);
  engine->SetNormalizedRpm(1);
  EXPECT_TRUE(engine->Limiting());
  Time::SetScale(0);  // sound ignores the time scale
  // The limiter must do more than clamp at 6500: the lowest value seen has to dip below it, while
  // no step may rise above it.
  float lowest = 7000;
  for (int i = 0; i < 10; ++i) {
    Step();
    lowest = std::min(lowest, engine->Rpm());
    EXPECT_LE(engine->Rpm(), 6500);
  }
  EXPECT_LT(lowest, 6500);
  Time::SetScale(1);
  EXPECT_TRUE(engine->IsPlaying());
  EXPECT_EQ(sound.PlayingCount(), 3u);
  car->SetActive(false);
  Step();
  EXPECT_EQ(sound.PlayingCount(), 0u);

  // The pitch multiplier walks towards its target at one unit a second and rests within 1 % of it.
  engine->SetPitchMultiplier(1);
  engine->UpdatePitchMultiplier(1.019f, 1.0f / 45);
  EXPECT_FLOAT_EQ(engine->PitchMultiplier(), 1);
  engine->UpdatePitchMultiplier(1.2f, 1.0f / 45);
  EXPECT_FLOAT_EQ(engine->PitchMultiplier(), 1 + 1.0f / 45);
  EXPECT_FLOAT_EQ(engine->PitchMultiplierTarget(), 1.2f);
  // Twenty steps of 1/45 could cover 0.44, but only about 0.12 is needed, so this also shows that
  // the walk stops near 0.9 and does not run past it.
  for (int i = 0; i < 20; ++i) engine->UpdatePitchMultiplier(0.9f, 1.0f / 45);
  EXPECT_NEAR(engine->PitchMultiplier(), 0.9f, 0.02f);
}

// A 16-bit mono WAV file in memory.
std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, int rate) {
  // Bytes are written lowest first, as WAV requires, whatever the byte order of the machine.
  auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
  put32(b, 36 + data);
  tag("WAVE");
  tag("fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate * 2));
  put16(b, 2);
  put16(b, 16);
  tag("data");
  put32(b, data);
  for (auto s : samples) put16(b, static_cast<uint16_t>(s));
  return b;
}

TEST(AudioClips, DecodeFromMemoryAndNameTheAddressOnError) {
  auto clip = AudioClip::FromMemory("sfx/click", Wav(std::vector<int16_t>(8000, 16384), 8000));
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_NEAR(clip->Length(), 1.0f, 1e-4);
  // 16-bit samples are scaled to floats by 32768, so 16384 reads as 0.5.
  EXPECT_NEAR(clip->Samples()[10], 0.5f, 1e-3);

  auto message = [](auto&& f) {
    try {
      f();
    } catch (const SoundError& e) {
      return std::string(e.what());
    }
    // An empty string means nothing was thrown. It cannot contain the address, so the expectations
    // below fail in that case too.
    return std::string();
  };
  std::vector<uint8_t> junk(100, 7);
  EXPECT_NE(message([&] { AudioClip::FromMemory("music/broken", junk); }).find("music/broken"), std::string::npos);
  EXPECT_NE(message([] { AudioClip::FromFile("music/missing", "/nonexistent/x.ogg"); }).find("music/missing"),
            std::string::npos);
  EXPECT_NE(message([] { AudioClip::FromSamples("gen/empty", {}, 1, 44100); }).find("gen/empty"), std::string::npos);
}

class LoopbackSound : public Sound {
 protected:
  LoopbackSound() : Sound(SoundDevice::Loopback) {}
  static float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    // No samples count as silence, which avoids dividing by zero.
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
  }
  // The loudness of a tenth of a second, after the output has eased into its new gains.
  float Listen() {
    sound.RenderLoopback(1024);
    return Rms(sound.RenderLoopback(4410));
  }
};

TEST_F(LoopbackSound, AGeneratedToneIsHeardAndAMutedGroupIsNot) {
  ASSERT_TRUE(sound.Audible()) << sound.OutputName();
  EXPECT_LT(Listen(), 1e-4f);
  auto src = Source(1.0f, true);
  src->Play();
  Step();
  EXPECT_GT(Listen(), 0.05f);
  sound.GetMixer().SetLevel("Sfx", SILENT_DB);
  Step();
  EXPECT_LT(Listen(), 1e-3f);
  sound.GetMixer().SetLevel("Sfx", 0);
  src->Pause();
  Step();
  EXPECT_LT(Listen(), 1e-3f);
  src->UnPause();
  Step();
  EXPECT_GT(Listen(), 0.05f);
}

TEST_F(LoopbackSound, TheEngineSoundIsHeardNearAndNotBeyondItsHearingDistance) {
  auto ear = Object::Create("Camera");
  ear->Add<AudioListener>();
  auto car = Object::Create("Car");
  auto engine = car->Add<EngineSound>(EngineSoundSettings{.hearingDistance = 50});
  engine->SetNormalizedRpm(0.7f);
  engine->SetThrottle(1);
  Step();
  EXPECT_GT(Listen(), 0.02f);
  // With the listener at the origin, 80 is beyond the hearing distance of 50.
  car->SetPosition({0, 0, 80});
  Step();
  EXPECT_LT(Listen(), 1e-3f);
}

}  // namespace
}  // namespace dravik
